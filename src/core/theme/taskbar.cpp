/*
 * Keeps what differs between the taskbar and the system tray in two constant records, and applies
 * the load and save rules that depend on them. Callers pick a record with taskbarElement and pass
 * it on, so the rules branch on its fields. The size rules work on plain values and need no
 * record.
 */
#include "core/theme/taskbar.h"

#include "core/ini/ini_syntax.h"
#include "core/theme/catalogue.h"
#include "core/theme/command_line.h"
#include "core/theme/page_values.h"

namespace kae::theme {

namespace {

// The values are positional, and the hint default comes before the text default, the reverse of
// TextAndHint: false, true here means text without hint.
const TaskbarElement kTaskbar{false, "taskbar", "taskbar", 11, 0, false, true,
                              "t_task.btn3", "t_task4.bmp", "t_task5.bmp", "shwtb", "Show Taskbar"};
const TaskbarElement kTray{true, "tray", "systray", 12, 300, true, false,
                           "t_tray.btn3", "t_tray4.bmp", "t_tray5.bmp", "shwtr", "Show System Tray"};

TextAndHint fromTextOrHint(bool textOrHint) { return {!textOrHint, textOrHint}; }

}  // namespace

const TaskbarElement& taskbarElement(bool tray) { return tray ? kTray : kTaskbar; }

TextAndHint readTextAndHint(const ini::IniFile& file, const TaskbarElement& element) {
    const char* section = element.section;
    // A missing section has the defaults of the newer keys, as every key does.
    bool legacy = file.hasSection(section) &&
                  (element.tray ? !file.hasKey(section, "showtext")
                                : file.readInteger(section, "tversion", 0) < kNewTaskbarVersion);
    // A stored 1 gives the hint without the text, 0 the text without the hint. When the key is
    // absent the taskbar counts as 1 and the tray as 0.
    if (legacy) return fromTextOrHint(file.readBool(section, "textorhint", !element.tray));
    return {file.readBool(section, "showtext", element.defaultShowText),
            file.readBool(section, "showhint", element.defaultShowHint)};
}

// The sizes are stored texts: numbers by the INI reader's rule.
std::optional<std::string> raisedField(const std::string& text, int floor) {
    std::optional<int> value = ini::parseStoredInteger(ini::trimBlanks(text));
    if (!value || *value >= floor) return std::nullopt;
    return std::to_string(floor);
}

ElementSizes raiseElementSizes(ElementSizes sizes, int pictureWidth, int pictureHeight) {
    if (sizes.elementWidth < pictureWidth) sizes.elementWidth = pictureWidth;
    if (sizes.elementHeight < pictureHeight) sizes.elementHeight = pictureHeight;
    // Must follow the two raises above, because the raised element sizes are the floors here:
    // picture width 40, element 32 and object "36" end as element 40 and object "40".
    for (auto [text, floor] : {std::pair{&sizes.objectWidth, sizes.elementWidth},
                               std::pair{&sizes.objectHeight, sizes.elementHeight}}) {
        // raisedField gives nullopt both for a size that is large enough and for a text that is no
        // number, so the second case is caught here to be reported.
        if (!ini::parseStoredInteger(ini::trimBlanks(*text))) {
            sizes.problems.push_back(notAnIntegerMessage(*text));
            continue;
        }
        if (auto raised = raisedField(*text, floor)) *text = *raised;
    }
    return sizes;
}

int storedOrientation(const TaskbarElement& element, int chosen) {
    if (element.tray) return chosen != 0 ? 1 : 0;
    return chosen;
}

}  // namespace kae::theme
