/*
 * Locates the editor's data folders and finds, lists and prepares files in them. A ProgramFolders
 * pair, made from the editor state or from the environment, is handed to the other functions,
 * which look in the overlay before the installed folder. The lists of menus, plug-ins and
 * languages are all built on listProgramFiles and differ in what they strip or add. The Wine
 * lookup stands apart and uses only the environment.
 */
#include "core/theme/program_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/error.h"
#include "core/files/theme_folder.h"

namespace fs = std::filesystem;

namespace kae::theme {

namespace {
// Callers append names directly to the result, so the slash has to be there. An empty path becomes
// "/", the root.
std::string asFolder(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}
bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}
}  // namespace

ProgramFolders editorFolders(const EditorState& state) {
    return {state.programPath, state.overlayPath.empty() ? state.programPath : state.overlayPath};
}

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty XDG_DATA_HOME falls through to HOME
    // instead of becoming "/" in asFolder.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

ProgramFolders findProgramFolders(const std::string& executableDir, const Environment& env) {
    if (auto dir = env("VARNISK_PROGRAM_DIR")) {
        std::string folder = normaliseFolderPath(*dir, fs::current_path().string());
        // With both members equal, writableProgramFile writes into this same folder and
        // listProgramFiles reads it once.
        return {folder, folder};
    }
    ProgramFolders folders;
    std::string besideExe = asFolder(executableDir) + "data";
    if (isDirectory(besideExe))
        folders.installed = asFolder(besideExe);
    else
        folders.installed = asFolder(fs::path(executableDir).parent_path().string()) + "share/varnisk/";
    // The folder is only named here and may not exist yet; writableProgramFile creates it at the
    // first write.
    if (auto xdg = env("XDG_DATA_HOME"))
        folders.overlay = asFolder(*xdg) + "varnisk/";
    else if (auto home = env("HOME"))
        folders.overlay = asFolder(*home) + ".local/share/varnisk/";
    else
        folders.overlay = folders.installed;
    return folders;
}

std::optional<std::string> findProgramFile(const ProgramFolders& folders, const std::string& relativeName) {
    if (auto found = resolveFile(folders.overlay, relativeName)) return found;
    return resolveFile(folders.installed, relativeName);
}

std::string writableProgramFile(const ProgramFolders& folders, const std::string& relativeName) {
    std::string name = relativeName;
    // A backslash is an ordinary character in a POSIX path, so "plugins\a.ini" would otherwise
    // become one file name in the overlay itself.
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path path = fs::path(folders.overlay) / name;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // The second test covers a parent that exists but is no directory when create_directories
    // reports no error; the message then has no error text to quote.
    if (error || !isDirectory(path.parent_path().string()))
        throw FileError("cannot create the folder " + path.parent_path().string() + " for " + path.string() + ": " +
                        (error ? error.message() : "a file of that name is in the way"));
    return path.string();
}

std::vector<std::string> listProgramFiles(const ProgramFolders& folders, const std::string& subFolder,
                                          const std::string& part) {
    std::vector<std::string> names;
    auto collect = [&](const std::string& root) {
        std::string folder = subFolder.empty() ? root : (resolveFile(root, subFolder).value_or(root + subFolder));
        for (const std::string& name : listFiles(asFolder(folder))) {
            if (!containsIgnoringCase(name, part)) continue;
            // The first spelling found stays. With "Clock.ini" in the overlay and "clock.ini"
            // installed, the list shows only "Clock.ini", the copy that findProgramFile prefers.
            bool known = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& n) { return equalsIgnoringCase(n, name); });
            if (!known) names.push_back(name);
        }
    };
    collect(folders.overlay);
    if (folders.installed != folders.overlay) collect(folders.installed);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });
    return names;
}

namespace {
std::vector<std::string> withoutLast(std::vector<std::string> names, size_t count) {
    // A name no longer than the suffix becomes empty, because the subtraction would wrap around in
    // size_t. The callers pass 4, the length of ".ini" and ".lng".
    for (std::string& name : names) name = name.size() > count ? name.substr(0, name.size() - count) : std::string();
    return names;
}
}  // namespace

std::vector<std::string> defaultMenuChoices(const ProgramFolders& folders, const std::string& themePath) {
    std::vector<std::string> choices = listProgramFiles(folders, "", ".mnu");
    // The theme's files follow the sorted program files in the order listFiles gives them. The
    // prefix tells them apart from a program file of the same name.
    for (const std::string& name : listFiles(themePath))
        if (containsIgnoringCase(name, ".mnu") && !equalsIgnoringCase(name, "mainmenu.mnu"))
            choices.push_back("themepath\\" + name);
    return choices;
}

std::vector<std::string> pluginChoices(const ProgramFolders& folders) {
    return withoutLast(listProgramFiles(folders, "plugins", ".ini"), 4);
}

std::vector<std::string> languageChoices(const ProgramFolders& folders) {
    std::vector<std::string> names = withoutLast(listProgramFiles(folders, "languages", ".lng"), 4);
    // The English texts with the editor's own main menu, mainmenu.mnu.
    const std::string englishDefault = "English (default)";
    // Finds the first name that does not sort below the default entry: between "Dutch" and
    // "French" it stops at "French" and inserts before it. The end test must come first, as the
    // end iterator cannot be dereferenced.
    auto at = std::find_if(names.begin(), names.end(),
                           [&](const std::string& name) { return !lessIgnoringCase(name, englishDefault); });
    if (at == names.end() || !equalsIgnoringCase(*at, englishDefault)) names.insert(at, englishDefault);
    return names;
}

WindowsFolders findWindowsFolders(const Environment& env) {
    std::string prefix;
    if (auto wine = env("WINEPREFIX")) prefix = asFolder(*wine);
    else if (auto home = env("HOME")) prefix = asFolder(*home) + ".wine/";
    if (prefix.empty()) return {};
    std::string windows = prefix + "drive_c/windows/";
    // Only the Windows folder is checked; the System folder's path is derived from it without a
    // look at the disk.
    if (!isDirectory(windows)) return {};
    return {windows, windows + "system32/"};
}

}  // namespace kae::theme
