/*
 * Turns the raw argument list into a CommandLine and holds the tables that give its numbers a
 * meaning. The desktop number picks the file to edit through currentFileForDesktop, and
 * startModeAction expands the start mode into a layout, a first page and an object to create.
 * Nothing is kept between calls. The ranges tested in buildsTreesWhenShown have to stay in step
 * with the cases of startModeAction.
 */
#include "core/theme/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/error.h"
#include "core/theme/page_values.h"

namespace kae::theme {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::vector<std::string> positional;
    for (const std::string& arg : arguments) {
        if (arg == "--help" || arg == "-h") line.help = true;
        else if (arg == "--version") line.version = true;
        else positional.push_back(arg);
    }
    // Leaves before the count is checked, so "--help" works beside any number of other arguments
    // and an empty list gives the defaults.
    if (line.help || line.version || positional.empty()) return line;
    if (positional.size() != 4)
        throw UserError("Expected four arguments: THEME-FOLDER DESKTOP SELECTOR MODE");
    auto integer = [](const std::string& text) {
        std::optional<int> value = parseFieldInteger(text);
        if (!value) throw UserError(notAnIntegerMessage(text));
        return *value;
    };
    line.themeArgument = positional[0];
    line.desktopNumber = integer(positional[1]);
    line.objectSelector = integer(positional[2]);
    line.startMode = integer(positional[3]);
    return line;
}

std::string currentFileForDesktop(int desktopNumber) {
    // Tested first, because the next rule would turn 2000 into form1000.ini. 1003 gives form3.ini,
    // 999 still desktop999.ini.
    if (desktopNumber == 2000) return "themebrowser.ini";
    if (desktopNumber > 999) return "form" + std::to_string(desktopNumber - 1000) + ".ini";
    return "desktop" + std::to_string(desktopNumber) + ".ini";
}

StartModeAction startModeAction(int mode) {
    StartModeAction a;
    a.known = true;
    auto compactPage = [&](const char* page, const char* element) {
        a.compact = true;
        a.hideTrees = true;
        a.page = page;
        a.element = element;
    };
    switch (mode) {
    case 0: break;
    case 1: a.compact = true; break;
    case 2: compactPage("syspad", ""); break;
    case 3: compactPage("taskbar", "systray"); break;
    case 4: compactPage("taskbar", "taskbar"); break;
    case 5: compactPage("clock", ""); break;
    case 6: compactPage("program", ""); break;
    case 7: compactPage("menu", "mainmenu"); break;
    case 8: compactPage("sound", ""); break;
    case 9: compactPage("abouttheme", ""); break;
    case 26: compactPage("hotkeys", ""); break;
    case 10: a.createKind = 10; a.clearSelector = true; break;
    case 16: a.createKind = 16; break;
    case 17: a.createKind = 17; break;
    case 18: a.createKind = 18; break;
    case 19: a.createKind = 19; break;
    case 20: a.createKind = 20; a.clearSelector = true; break;  // custom menu
    case 21: a.createKind = 21; a.clearSelector = true; break;  // script
    // Kind 0 is a real kind, so a test for "nothing to create" must compare with -1, not with
    // zero.
    case 22: a.createKind = 0; a.clearSelector = true; break;   // desktop
    case 23: a.createKind = 1; break;
    case 24: a.createKind = 2; break;                            // text button
    case 25: a.createKind = 3; a.clearSelector = true; break;   // picture
    default:
        if (mode >= 1000) {
            a.page = "aclock";
            a.analogClock = true;
        } else {
            a.known = false;
        }
    }
    return a;
}

// The creation modes 10 to 25 give false; modes 0 to 9, 26 and those from 1000 give true.
bool buildsTreesWhenShown(int startMode) { return startMode < 10 || startMode > 998 || startMode == 26; }

}  // namespace kae::theme
