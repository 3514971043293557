#pragma once
// The rules of start-up that need no window: which theme and file the editor
// edits, what the start mode opens, and the trees it builds first.

#include <optional>
#include <string>

#include "core/theme/command_line.h"
#include "core/theme/editor_state.h"
#include "core/theme/object_tree.h"

namespace kae::theme {

struct StartPlan {
    bool askForTheme = false;    // no theme given and no default: show the open dialog
    std::string page = "none";   // page set before the first build
    bool compact = false;        // start in the compact layout
    bool hideTreeSizeButton = false;
    bool hideTrees = false;      // only the start page is edited
    bool readWindowSettings = false;  // kaesize and xy_show decide the layout
    int createKind = -1;         // see StartModeAction::createKind
};

// Fills themePath, desktopNumber, objectSelector, startMode, currentFile,
// currentElement and themeIconLibrary of `state` from the command line, or
// from `defaultPath` when the command line names no theme. `workingDir`
// makes relative folders absolute.
StartPlan planStart(const CommandLine& commandLine, const std::string& defaultPath, const std::string& workingDir,
                    EditorState& state);

// The same for a folder the user chose in the open dialog (taken as it is:
// it is a real path, so '#' is not turned into a space).
StartPlan planStartFromChosenFolder(const std::string& folder, const std::string& workingDir, EditorState& state);

// Builds both trees for the state's theme and file, with `activePage` as the
// page shown; updates objectSelector as every build does.
Trees buildTreesForState(EditorState& state, const std::string& activePage, const ThemeWideTexts& texts);

}  // namespace kae::theme
