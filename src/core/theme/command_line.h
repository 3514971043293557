#pragma once
// The editor's command line: theme folder, desktop number, object selector,
// start mode. The shell writes '#' for every space of the folder and always
// passes all four.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kae::theme {

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string themeArgument;  // empty when none was given
    int desktopNumber = 0;
    int objectSelector = 0;
    int startMode = 0;
};

// Throws UserError "'%s' is not a valid integer value" when argument 2 to 4
// is not an integer, and a usage error when a theme is given without them.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);


// The file the editor edits for a desktop number: desktopN.ini for 0 to 999,
// form(N-1000).ini from 1000, themebrowser.ini for exactly 2000.
std::string currentFileForDesktop(int desktopNumber);

// What a start mode asks for.
struct StartModeAction {
    bool known = false;        // false: treated as mode 0
    bool compact = false;      // compact layout, tree-size button hidden
    bool hideTrees = false;    // modes 2 to 9 and 26: only the one page is edited
    std::string page;          // page to show first; empty for the object's own page
    std::string element;       // currentElement the page starts with
    // What is created after the build: a kind of the New menu (0 desktop, 1
    // button, 2 text button, 3 picture, 10 form, 16 shape, 17 html, 18 text
    // block, 19 input box), or 20 a custom menu and 21 a script; -1 none.
    int createKind = -1;
    bool clearSelector = false;
    bool analogClock = false;  // 1000 and above
};
StartModeAction startModeAction(int startMode);

// Whether the trees are built when the window is first shown (creation modes
// built them already at start).
bool buildsTreesWhenShown(int startMode);

}  // namespace kae::theme
