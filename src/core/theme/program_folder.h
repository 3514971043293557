#pragma once
// The editor's own folder: languages, plug-in templates, icons, the default
// clock face, the command menu and the shared main-menu files. Files are read
// from the user's overlay first, then from the installed data folder; shared
// files the editor writes go into the overlay, never into the installed folder.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/editor_state.h"

namespace kae::theme {

struct ProgramFolders {
    std::string installed;  // ending in '/'
    std::string overlay;    // ending in '/'; the same as installed when overridden
};

// The folders of a running editor (its overlay is its installed folder when
// none is known).
ProgramFolders editorFolders(const EditorState& state);

using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnvironment(const char* name);

// VARNISK_PROGRAM_DIR overrides both folders. Otherwise the overlay is
// $XDG_DATA_HOME/varnisk/ (~/.local/share/varnisk/), and the installed folder
// is data/ beside the executable in a build tree, else ../share/varnisk/.
ProgramFolders findProgramFolders(const std::string& executableDir, const Environment& env = processEnvironment);

// A file of the editor's folder (relative name, '/' or '\' between folders):
// the overlay's copy when there is one, else the installed one.
std::optional<std::string> findProgramFile(const ProgramFolders& folders, const std::string& relativeName);

// Where a shared file of the editor's folder is written: the overlay's
// copy, with the overlay and every folder of `relativeName` made first (on a
// fresh account none of them exists yet). Throws FileError naming the
// folder when one cannot be made.
std::string writableProgramFile(const ProgramFolders& folders, const std::string& relativeName);

// The files of a sub-folder of both folders whose lower-cased names contain
// `part`, overlay first, each name once (names compared without case),
// sorted without case.
std::vector<std::string> listProgramFiles(const ProgramFolders& folders, const std::string& subFolder,
                                          const std::string& part);

// The lists start-up fills from the editor's folder:
// the "load default menu" choices: every .mnu of the editor's folder, then
// every .mnu of the theme except mainmenu.mnu as "themepath\" + its name;
std::vector<std::string> defaultMenuChoices(const ProgramFolders& folders, const std::string& themePath);
// the plug-ins for the New menus: plugins/*.ini less ".ini";
std::vector<std::string> pluginChoices(const ProgramFolders& folders);
// the interface languages: languages/*.lng less ".lng", and "English (default)"
// (the English texts with the shared main menu mainmenu.mnu), sorted.
std::vector<std::string> languageChoices(const ProgramFolders& folders);

// Wine's Windows and System folders, used to find icons that themes made on
// Windows name ("shell32.dll,4"); empty when there is no Wine prefix.
struct WindowsFolders {
    std::string windowsDir;
    std::string systemDir;
};
WindowsFolders findWindowsFolders(const Environment& env = processEnvironment);

}  // namespace kae::theme
