#pragma once
// Helpers every page uses to reach the files of the theme on the page.

#include <string>
#include <string_view>

#include "core/files/theme_jail.h"
#include "core/theme/editor_state.h"

namespace kae::theme {

// The folders the editor writes in while it lives: the theme folder (as the
// state names it at each write, so that opening another theme or "Save theme
// as" moves it), the editor's own folder and its overlay (language menus),
// and the folder of the settings file. Nothing else is ever written.
class EditorWriteRoots {
public:
    explicit EditorWriteRoots(const EditorState& state);

private:
    ini::WriteRoot settings_, program_, overlay_, theme_;
};

// The INI file of a desktop or form: the theme folder, the owner (the name of
// the file's root section: desktop0, form3, themebrowser) and ".ini". An
// existing file is found whatever the case of its name.
std::string objectFilePath(std::string_view themePath, std::string_view owner);

// The file an object names after its section (a calendar's
// "desktop0.calendar_1.vcal", a clock's "aclock_1.vclock", a list's
// "desktop0.list_1.vlst", a button's "desktop0_button_1.vbtn"): `fileName`,
// made of the section's name, in the theme folder. A section name holding
// '/' or '\' would put the file in another folder, outside the theme with
// ".." parts: UserError naming the file, which is then neither read nor written.
std::string sectionFilePath(std::string_view themePath, std::string_view section, std::string_view fileName);
void checkSectionFileName(std::string_view section, std::string_view fileName);

// Writes the theme format version into "taskbar" of desktop0.ini; every apply
// starts with it.
void stampThemeVersion(std::string_view themePath);

// Copies the theme folder `from` into `to`, every file byte for byte and
// every sub-folder, keeping their permission bits (a read-only medium's files
// become writable for the user). A link that stays inside the theme is
// copied as a link (an absolute one made relative, so that it points into
// the copy); a link that leaves it stops the copy (OutsideWriteError naming
// it); FIFOs, devices and sockets are left behind. The copy is made in a
// temporary folder beside `to` and renamed into place, so that a failure
// leaves nothing. `to` must be missing or an empty folder: UserError naming
// it otherwise; FileError with the file and the system's reason when a step fails.
void copyThemeFolder(std::string_view from, std::string_view to);

}  // namespace kae::theme
