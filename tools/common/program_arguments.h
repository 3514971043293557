#pragma once
// The command line of the project's small programs (kae-editor-icons,
// kae-sample-theme): --help and -h print the usage, --version the version,
// "--" ends the options, the flags a program knows are taken, and any other
// argument starting with '-' is refused with the usage and exit status 2.

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/version.h"

namespace kae::tool {

struct ProgramArguments {
    std::vector<std::string> operands;
    std::set<std::string> flags;  // the known flags given
    std::optional<int> exitNow;   // set when the program ends here (help, version, a wrong argument)
};

// Prints "PROGRAM: MESSAGE" and the usage on standard error; returns 2.
inline int usageError(const char* program, const char* usage, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", program, message.c_str(), usage);
    return 2;
}

inline ProgramArguments parseProgramArguments(int argc, char** argv, const char* program, const char* usage,
                                              std::initializer_list<const char*> knownFlags) {
    ProgramArguments parsed;
    bool optionsEnded = false;
    for (int i = 1; i < argc && !parsed.exitNow; ++i) {
        const std::string a = argv[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            parsed.operands.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            parsed.exitNow = 0;
        } else if (a == "--version") {
            std::printf("%s %s\n", program, kae::versionText());
            parsed.exitNow = 0;
        } else {
            bool known = false;
            for (const char* flag : knownFlags) known = known || a == flag;
            if (known) parsed.flags.insert(a);
            else parsed.exitNow = usageError(program, usage, "unknown option " + a);
        }
    }
    return parsed;
}

}  // namespace kae::tool
