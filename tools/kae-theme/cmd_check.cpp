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
#include "core/files/theme_folder.h"

namespace kae::tool {

namespace {

// A field of the line form holds no tab or line break: they would split it.
std::string field(std::string text) {
    // Each such character becomes one space, so the length stays the same: "a<TAB>b" is printed as
    // "a b".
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

namespace {

// One finding as a JSON object, and as a line of the text output.
std::string findingJson(const theme::Finding& f) {
    return "{\"severity\": " + jsonString(theme::severityName(f.severity)) + ", \"file\": " + jsonString(f.file) +
           ", \"section\": " + jsonString(f.section) + ", \"key\": " + jsonString(f.key) +
           ", \"message\": " + jsonString(f.message) + "}";
}

std::string findingLine(const theme::Finding& f) {
    return std::string(theme::severityName(f.severity)) + "\t" + field(f.file) + "\t" + field(f.section) + "\t" +
           field(f.key) + "\t" + field(f.message) + "\n";
}

}  // namespace

std::string findingsJson(const std::vector<theme::Finding>& findings) {
    std::string out = "[";
    for (size_t i = 0; i < findings.size(); ++i) out += (i ? ",\n " : "\n ") + findingJson(findings[i]);
    return out + (findings.empty() ? "]" : "\n]");
}

std::string findingsText(const std::vector<theme::Finding>& findings) {
    std::string out;
    for (const theme::Finding& f : findings) out += findingLine(f);
    return out;
}

int runCheck(const Args& given) {
    const ParsedArgs parsed(given, {{"--json", false}});
    const Args& args = parsed.operands();
    const bool json = parsed.has("--json");
    if (args.size() != 1) throw UsageError("");
    std::string cwd = std::filesystem::current_path().string();
    std::string themePath = theme::normaliseFolderPath(args[0], cwd);
    if (!std::filesystem::is_directory(themePath)) throw UserError("'" + args[0] + "' is not a folder");

    // Each finding is printed as the check passes it on: a theme of millions
    // of findings is never held at once.
    bool errors = false;
    size_t count = 0;
    if (json) std::fputs("[", stdout);
    theme::checkTheme(themePath, checkFolders(themePath), [&](theme::Finding&& f) {
        errors = errors || f.severity == theme::Severity::Error;
        const std::string out = json ? (count ? ",\n " : "\n ") + findingJson(f) : findingLine(f);
        std::fputs(out.c_str(), stdout);
        ++count;
    });
    if (json) std::fputs(count ? "\n]\n" : "]\n", stdout);
    return errors ? 1 : 0;
}

}  // namespace kae::tool
