// kae-theme check THEME [--json]: every problem of a theme folder, one a
// line as SEVERITY<TAB>FILE<TAB>SECTION<TAB>KEY<TAB>MESSAGE; exit 1 when
// one of them is an error.

#include <cstdio>
#include <filesystem>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "core/error.h"
#include "core/theme/icon_reference.h"
#include "core/theme/program_folder.h"
#include "core/theme/theme_check.h"
#include "core/theme/theme_folder.h"

namespace kae::tool {

namespace {

// A field of the line form holds no tab or line break: they would split it.
std::string field(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

int runCheck(const Args& given) {
    const ParsedArgs parsed(given, {{"--json", false}});
    const Args& args = parsed.operands();
    const bool json = parsed.has("--json");
    if (args.size() != 1) throw UsageError("");
    std::string cwd = std::filesystem::current_path().string();
    std::string themePath = theme::normaliseFolderPath(args[0], cwd);
    if (!std::filesystem::is_directory(themePath)) throw UserError("'" + args[0] + "' is not a folder");

    std::string exeDir = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    theme::ProgramFolders program = theme::findProgramFolders(exeDir);
    theme::WindowsFolders windows = theme::findWindowsFolders();
    theme::IconSearchFolders folders{themePath, program.installed, program.overlay, windows.windowsDir,
                                     windows.systemDir};

    // Each finding is printed as the check passes it on: a theme of millions
    // of findings is never held at once.
    bool errors = false;
    size_t count = 0;
    if (json) std::fputs("[", stdout);
    theme::checkTheme(themePath, folders, [&](theme::Finding&& f) {
        errors = errors || f.severity == theme::Severity::Error;
        if (json) {
            std::string out = count ? ",\n " : "\n ";
            out += "{\"severity\": " + jsonString(theme::severityName(f.severity)) + ", \"file\": " +
                   jsonString(f.file) + ", \"section\": " + jsonString(f.section) + ", \"key\": " + jsonString(f.key) +
                   ", \"message\": " + jsonString(f.message) + "}";
            std::fputs(out.c_str(), stdout);
        } else {
            std::printf("%s\t%s\t%s\t%s\t%s\n", std::string(theme::severityName(f.severity)).c_str(),
                        field(f.file).c_str(), field(f.section).c_str(), field(f.key).c_str(),
                        field(f.message).c_str());
        }
        ++count;
    });
    if (json) std::fputs(count ? "\n]\n" : "]\n", stdout);
    return errors ? 1 : 0;
}

}  // namespace kae::tool
