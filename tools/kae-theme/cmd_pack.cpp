// kae-theme pack THEME OUT.zip [--json] [--force]: the theme check, then an
// archive of exactly the files the theme uses, listing what was left out.
// kae-theme unpack ARCHIVE FOLDER: a theme archive unpacked safely into a
// new folder of FOLDER.

#include <cstdio>
#include <filesystem>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/theme_jail.h"
#include "core/files/theme_folder.h"
#include "core/theme/theme_pack.h"

namespace kae::tool {

namespace {

std::string jsonList(const std::vector<std::string>& names) {
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + jsonString(names[i]);
    return out + "]";
}

}  // namespace

int runPack(const Args& given) {
    const ParsedArgs parsed(given, {{"--json", false}, {"--force", false}});
    const Args& args = parsed.operands();
    const bool json = parsed.has("--json");
    const bool force = parsed.has("--force");
    if (args.size() != 2) throw UsageError("");
    const std::string cwd = std::filesystem::current_path().string();
    const std::string themePath = theme::normaliseFolderPath(args[0], cwd);
    if (!std::filesystem::is_directory(themePath)) throw UserError("'" + args[0] + "' is not a folder");

    const std::vector<theme::Finding> findings = theme::checkTheme(themePath, checkFolders(themePath));
    if (theme::hasErrors(findings) && !force) {
        std::fputs(json ? ("{\"findings\": " + findingsJson(findings) + "}\n").c_str() : findingsText(findings).c_str(),
                   stdout);
        std::fprintf(stderr, "kae-theme pack: the theme has errors (listed above); nothing was packed "
                             "(--force packs it anyway)\n");
        return 1;
    }
    const theme::ThemeFileUse files = theme::themeFileUse(themePath);
    {
        // The archive's folder is the write root: a link there that leads out is refused.
        const ini::ChosenFileFolder chosenFolder(args[1]);
        ini::replaceFileAtomically(args[1], theme::packTheme(themePath, files));
    }

    const std::string folder = std::filesystem::path(themePath).parent_path().filename().string();
    std::vector<std::string> packed;
    for (const std::string& name : files.used) packed.push_back(folder + "/" + name);
    if (json) {
        std::printf("{\"findings\": %s,\n \"packed\": %s,\n \"unused\": %s}\n", findingsJson(findings).c_str(),
                    jsonList(packed).c_str(), jsonList(files.unused).c_str());
    } else {
        std::string out = findingsText(findings);
        for (const std::string& name : packed) out += "packed\t" + name + "\n";
        for (const std::string& name : files.unused) out += "unused\t" + name + "\n";
        std::fputs(out.c_str(), stdout);
    }
    return 0;
}

int runUnpack(const Args& given) {
    const ParsedArgs parsed(given, {});
    const Args& args = parsed.operands();
    if (args.size() != 2) throw UsageError("");
    std::printf("%s\n", theme::unpackThemeArchive(args[0], args[1]).c_str());
    return 0;
}

}  // namespace kae::tool
