/*
 * Turns the text of an icon reference into a path and a group number, and such a path into a file
 * on disk. parseIconReference splits the text without looking at the disk; resolveIconPath sends a
 * path with a folder part through locatePath and looks up a bare name folder by folder. A bare
 * name without a match ends at builtInIconModule, as does a missing file when replaceMissing is
 * set.
 */
#include "core/theme/icon_reference.h"

#include <optional>

#include "core/error.h"
#include "core/theme/command_line.h"
#include "core/theme/editor_state.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::theme {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasFolderPart(std::string_view path) {
    if (path.find_first_of("\\/") != std::string_view::npos) return true;
    return path.size() >= 2 && path[1] == ':';  // "c:name"
}

std::optional<std::string> findRegularFile(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::nullopt;
    std::optional<std::string> found = resolveFile(folder, name);
    if (found && fileExists(*found)) return found;
    return std::nullopt;
}

// The Wine folder that stands for a drive letter: drive_c for C:, else the
// prefix's dosdevices entry. Empty without a Wine prefix.
std::string driveFolder(char letter, const IconSearchFolders& folders) {
    // "/p/drive_c/windows/" leaves the prefix "/p/", so D: becomes "/p/dosdevices/d:/".
    const std::string windowsTail = "drive_c/windows/";
    if (!endsWithIgnoringCase(folders.windowsDir, windowsTail)) return {};
    std::string prefix = folders.windowsDir.substr(0, folders.windowsDir.size() - windowsTail.size());
    // Setting 0x20 lower-cases a letter; locatePath passes nothing but letters.
    char lower = char(letter | 0x20);
    if (lower == 'c') return prefix + "drive_c/";
    return prefix + "dosdevices/" + lower + ":/";
}

// A path with a folder part, located on disk (letter case found, '\' as '/').
std::string locatePath(std::string_view path, const IconSearchFolders& folders) {
    std::string text;
    for (char c : path) text += c == '\\' ? '/' : c;
    std::string base;
    std::string rest = text;
    if (text.size() >= 2 && text[1] == ':' && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z')) {
        base = driveFolder(text[0], folders);
        if (base.empty()) return text;  // a Windows drive and no Wine: nothing to find
        // The slashes after the colon are skipped, so "c:name" and "c:\name" both count from the
        // drive's root; "c:" alone leaves an empty rest.
        size_t start = text.find_first_not_of('/', 2);
        rest = start == std::string::npos ? std::string() : text.substr(start);
    } else if (!text.empty() && text.front() == '/') {
        base.assign(1, '/');  // (not = "/": a false -Wrestrict of GCC 12)
    } else {
        base = folders.themePath;
    }
    if (std::optional<std::string> found = resolveFile(base, rest, true)) return *found;
    // For an absolute path `rest` still has its leading slash, so joining it to the base would
    // double it.
    return base == "/" ? text : base + rest;
}

}  // namespace

IconReference parseIconReference(std::string_view text) {
    IconReference ref;
    size_t comma = text.find(',');
    size_t dot = text.find('.');
    std::string lower = toLowerAscii(text);
    bool namesModule = lower.find(".icl") != std::string::npos || lower.find(".dll") != std::string::npos ||
                       lower.find(".exe") != std::string::npos;
    // "icons.icl,12" has its dot at 5 and its comma at 9, so it splits into "icons.icl" and 12.
    if (comma == std::string_view::npos || namesFolder(text) || dot == std::string_view::npos ||
        dot > comma || !namesModule) {
        ref.path = std::string(text);
        return ref;
    }
    std::string_view numberText = text.substr(comma + 1);
    std::optional<int> number = parseFieldInteger(numberText);
    if (!number) throw UserError(notAnIntegerMessage(numberText));
    ref.path = std::string(text.substr(0, comma));
    ref.number = uint16_t(uint32_t(*number));  // unsigned 16 bits: -1 becomes 65535
    return ref;
}

IconSearchFolders iconSearchFolders(const EditorState& state) {
    return {state.themePath, state.programPath, state.overlayPath, state.windowsDir, state.systemDir};
}

std::string builtInIconModule(const IconSearchFolders& folders) {
    // An overlay equal to the program folder would only repeat the search below.
    if (folders.overlayPath != folders.programPath)
        if (auto found = findRegularFile(folders.overlayPath, "varnisk.exe")) return *found;
    if (auto found = findRegularFile(folders.programPath, "varnisk.exe")) return *found;
    // Returned without the file having been found, so the result may name a missing file.
    return folders.programPath + "varnisk.exe";
}

bool namesFolder(std::string_view path) { return !path.empty() && isSeparator(path.back()); }

std::string resolveIconPath(std::string_view path, const IconSearchFolders& folders, bool replaceMissing) {
    std::string resolved;
    if (hasFolderPart(path)) {
        // Leaves before the replaceMissing test, so a folder comes back unchanged, backslashes
        // included.
        if (namesFolder(path)) return std::string(path);
        resolved = locatePath(path, folders);
    } else {
        std::optional<std::string> found;
        auto search = [&](const std::string& folder) {
            // Once a folder has a match the later calls do nothing, so the order of the calls is
            // the precedence.
            if (!found) found = findRegularFile(folder, path);
        };
        search(folders.themePath);
        // The editor's own folders: the user's overlay before the installed copy.
        bool overlay = !folders.overlayPath.empty() && folders.overlayPath != folders.programPath;
        if (overlay) search(folders.overlayPath + "icons/");
        // An empty program folder has to stay empty to be skipped; with "icons/" added it would
        // name a folder relative to the working directory.
        search(folders.programPath.empty() ? std::string() : folders.programPath + "icons/");
        if (overlay) search(folders.overlayPath);
        search(folders.programPath);
        search(folders.windowsDir);
        search(folders.systemDir);
        // A bare name falls back to the module even when replaceMissing is false.
        resolved = found ? *found : builtInIconModule(folders);
    }
    if (replaceMissing && !fileExists(resolved)) return builtInIconModule(folders);
    return resolved;
}

}  // namespace kae::theme
