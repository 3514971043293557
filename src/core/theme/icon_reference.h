#pragma once
// Icon references: the `icon` key of a button, the icon column of a menu and
// the text behind "$icon$" in a menu command. A reference names an .ico file,
// or a module (.exe, .dll, .icl) and the number of one of its group icons:
// "shell32.dll,4", "icons.icl,12", "my.ico".

#include <cstdint>
#include <string>
#include <string_view>

namespace kae {
struct EditorState;
}

namespace kae::theme {

struct IconReference {
    std::string path;
    uint16_t number = 0;  // counts the module's group icons from 0
};

// Splits "module,number" only when the text has a comma, does not end in a
// folder separator, has its first '.' before its first ',' and names a module
// (".icl", ".dll" or ".exe" anywhere, without regard to case); otherwise the
// whole text is the path ("my,icon.ico" is one path). The number is taken as
// an unsigned 16-bit value, so -1 becomes 65535 (a group no module has).
// Throws UserError "'%s' is not a valid integer value" for a number that is
// not an integer.
IconReference parseIconReference(std::string_view text);

// Where bare icon names are looked for. Folders end in '/'; an empty folder
// is not searched (no Wine prefix: no Windows and System folders).
struct IconSearchFolders {
    std::string themePath;
    std::string programPath;  // the installed data folder
    std::string overlayPath;  // the user's overlay of it, searched first
    std::string windowsDir;
    std::string systemDir;
};
IconSearchFolders iconSearchFolders(const EditorState& state);

// The shell's executable, whose icons serve as the built-in icon set.
std::string builtInIconModule(const IconSearchFolders& folders);

// Whether a path names a folder (ends in '\' or '/'); a folder draws nothing.
bool namesFolder(std::string_view path);

// The file a reference's path means. A path with a folder part is used as it
// stands ('\' taken as '/', letter case found on disk; a relative one counts
// from the theme folder, "C:\..." from the Wine prefix's drive). A bare name
// is looked up in the theme folder, the editor's icons\ folder, the editor's
// folder, the Windows folder and the System folder, first match wins, else it
// becomes the shell's executable. When `replaceMissing`, a path that names no
// existing file (and no folder) becomes the shell's executable as well.
std::string resolveIconPath(std::string_view path, const IconSearchFolders& folders, bool replaceMissing = true);

}  // namespace kae::theme
