// kae-theme check THEME [--json]: every problem of a theme folder, one a
// line as SEVERITY<TAB>FILE<TAB>SECTION<TAB>KEY<TAB>MESSAGE; exit 1 when
// one of them is an error.

#include <cstdio>
#include <filesystem>
#include <string>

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

theme::IconSearchFolders checkFolders(const std::string& themePath) {
    std::string exeDir = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    theme::ProgramFolders program = theme::findProgramFolders(exeDir);
    theme::WindowsFolders windows = theme::findWindowsFolders();
    return {themePath, program.installed, program.overlay, windows.windowsDir, windows.systemDir};
}

std::string findingsJson(const std::vector<theme::Finding>& findings) {
    std::string out = "[";
    for (size_t i = 0; i < findings.size(); ++i) {
        const theme::Finding& f = findings[i];
        out += i ? ",\n " : "\n ";
        out += "{\"severity\": " + jsonString(theme::severityName(f.severity)) + ", \"file\": " + jsonString(f.file) +
               ", \"section\": " + jsonString(f.section) + ", \"key\": " + jsonString(f.key) +
               ", \"message\": " + jsonString(f.message) + "}";
    }
    return out + (findings.empty() ? "]" : "\n]");
}

std::string findingsText(const std::vector<theme::Finding>& findings) {
    std::string out;
    for (const theme::Finding& f : findings)
        out += std::string(theme::severityName(f.severity)) + "\t" + field(f.file) + "\t" + field(f.section) + "\t" +
               field(f.key) + "\t" + field(f.message) + "\n";
    return out;
}

int runCheck(const Args& given) {
    Args args = given;
    bool json = takeJsonFlag(args);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: kae-theme check THEME [--json]\n");
        return 2;
    }
    std::string cwd = std::filesystem::current_path().string();
    std::string themePath = theme::normaliseFolderPath(args[0], cwd);
    if (!std::filesystem::is_directory(themePath)) throw UserError("'" + args[0] + "' is not a folder");

    std::vector<theme::Finding> findings = theme::checkTheme(themePath, checkFolders(themePath));
    std::fputs(json ? (findingsJson(findings) + "\n").c_str() : findingsText(findings).c_str(), stdout);
    return theme::hasErrors(findings) ? 1 : 0;
}

}  // namespace kae::tool
