#pragma once
// Runs the built kae-theme (or another of the project's programs) as a black
// box, the way scripts use it.

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kae::test {

struct ToolRun {
    int status = -1;  // the exit status, -1 when it did not exit normally
    std::string out, err;
};

// Runs `program` with `args`; its output goes through files of `scratch`.
// `environment` holds NAME=VALUE entries that replace those of this process.
ToolRun runProgram(const std::string& program, const TempFolder& scratch, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {});

// The same for the built kae-theme.
ToolRun runKaeTheme(const TempFolder& scratch, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment = {});

}  // namespace kae::test
