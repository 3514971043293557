#pragma once
// Helpers every page uses to reach the files of the theme on the page.

#include <string>
#include <string_view>

namespace kae::theme {

// The INI file of a desktop or form: the theme folder, the owner (the name of
// the file's root section: desktop0, form3, themebrowser) and ".ini". An
// existing file is found whatever the case of its name.
std::string objectFilePath(std::string_view themePath, std::string_view owner);

// Writes the theme format version into "taskbar" of desktop0.ini; every apply
// starts with it.
void stampThemeVersion(std::string_view themePath);

// Copies the theme folder `from` into `to`, every file byte for byte and
// every sub-folder, keeping their permission bits (a read-only medium's files
// become writable for the user). `to` is made; when it exists it must be
// empty. Throws UserError naming `to` when it holds files, FileError with the
// file and the reason when a copy fails (what was copied stays).
void copyThemeFolder(std::string_view from, std::string_view to);

}  // namespace kae::theme
