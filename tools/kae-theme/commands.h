#pragma once
// Subcommands of kae-theme. Each takes the arguments after its own name,
// prints its result to standard output and returns the exit status.
// Errors go to standard error with a non-zero status.

#include <string>
#include <vector>

namespace kae::tool {

using Args = std::vector<std::string>;

int runIni(const Args& args);    // ini get|getint|set|erase|delkey|sections|keys
int runTree(const Args& args);   // tree THEME [DESKTOP SELECTOR MODE]

}  // namespace kae::tool
