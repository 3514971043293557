/*
 * Holds the fixed tables of object kinds, theme-wide elements and notebook pages, and answers
 * questions about a type code. objectKindOfType searches the kinds table, while childImageOfType
 * and selectorGroupOfType use switches of their own. A new kind may therefore need an entry in the
 * table and in both switches, with the same image and group in each.
 */
#include "core/theme/catalogue.h"

#include <array>

namespace kae::theme {

namespace {
using G = SelectorGroup;

// Rows without a type code cannot be found by objectKindOfType, because an empty optional never
// equals a number. Each code stands on one row only, so the order does not affect that search.
const std::array kObjectKinds{
    ObjectKind{0, "desktop", "desktop", image::Desktop, G::None, "Form"},
    ObjectKind{10, "form", "form", image::Form, G::None, "Form"},
    ObjectKind{1, "button", "button_", image::Button, G::Second, "Button"},
    ObjectKind{2, "text button (listed only)", "", image::TextButtonOnly, G::First, ""},
    ObjectKind{3, "picture", "picture_", image::Picture, G::First, "Picture"},
    ObjectKind{16, "shape", "shape_", image::Shape, G::First, "Shape"},
    ObjectKind{18, "text block", "text_", image::Text, G::First, "Text"},
    ObjectKind{17, "html view", "html_", image::Html, G::First, "Html"},
    ObjectKind{28, "flash view", "flash_", image::Flash, G::First, "Html"},
    ObjectKind{19, "input box", "inputbox_", image::InputBox, G::First, "Runbox"},
    ObjectKind{24, "theme list", "themelist_", image::ThemeList, G::Second, "themelist"},
    ObjectKind{26, "list", "list_", image::List, G::Second, "List"},
    ObjectKind{30, "calendar", "calendar_", image::Calendar, G::First, "calendar"},
    ObjectKind{27, "analog clock", "aclock_", image::AnalogClock, G::None, "aclock"},
    ObjectKind{std::nullopt, "timer", "timer_", image::Timer, G::None, "Timer"},
    ObjectKind{std::nullopt, "custom menu file", "", image::MenuFile, G::None, "menu"},
    ObjectKind{std::nullopt, "script file", "", image::Script, G::None, "script"},
    ObjectKind{25, "plug-in", "", image::Plugin, G::None, "plugin"},
};

// Neither the section nor the image identifies a row: "theme" and the main menu image each appear
// twice. These codes are absent from kObjectKinds, so objectKindOfType(11) gives null.
const std::array kThemeWide{
    ThemeWideElement{11, "taskbar", "taskbar", image::Taskbar, "taskbar", "taskbar"},
    ThemeWideElement{12, "system tray", "tray", image::Tray, "taskbar", "systray"},
    ThemeWideElement{13, "digital clock", "clock", image::Clock, "clock", "clock"},
    ThemeWideElement{15, "panel and theme-wide options", "theme", image::Panel, "syspad", "syspad"},
    ThemeWideElement{9999, "main menu choice", "menu", image::MainMenu, "menu", "mainmenu"},
    ThemeWideElement{23, "main menu settings", "menusettings", image::MainMenu, "menu", "mainmenu"},
    ThemeWideElement{std::nullopt, "program settings", "", image::Program, "program", "program"},
    ThemeWideElement{std::nullopt, "sounds", "", image::Sounds, "sound", "sounds"},
    ThemeWideElement{std::nullopt, "hot keys", "", image::Button, "hotkeys", "hotkeys"},
    ThemeWideElement{std::nullopt, "about the theme", "theme", image::AboutTheme, "abouttheme", "abouttheme"},
};

// Every page named in the two tables above is listed here. The size is written out, so when adding
// a name raise it too; a size larger than the list would leave empty names at the end without an
// error.
const std::array<std::string_view, 23> kPages{
    "Button", "Text", "Form", "Shape", "syspad", "Html", "Picture", "Runbox",
    "taskbar", "clock", "menu", "script", "none", "program", "themelist", "plugin",
    "List", "Timer", "hotkeys", "abouttheme", "sound", "calendar", "aclock",
};
}  // namespace

// The spans view static arrays, so they stay valid and callers own nothing.
std::span<const ThemeWideElement> themeWideElements() { return kThemeWide; }
std::span<const std::string_view> notebookPages() { return kPages; }

// The pointer leads into the static table and must not be freed. Type 18, for example, gives the
// "text block" row.
const ObjectKind* objectKindOfType(int typeCode) {
    for (const ObjectKind& k : kObjectKinds)
        if (k.typeCode == typeCode) return &k;
    return nullptr;
}

// Types 0, 10, 25 and 27 have a row with an image in kObjectKinds but give nullopt here, so a
// table lookup could not simply replace this switch.
std::optional<int> childImageOfType(int typeCode) {
    switch (typeCode) {
    case 1: return image::Button;
    case 2: return image::TextButtonOnly;
    case 3: return image::Picture;
    case 16: return image::Shape;
    case 30: return image::Calendar;
    case 17: return image::Html;
    case 28: return image::Flash;
    case 18: return image::Text;
    case 19: return image::InputBox;
    case 24: return image::ThemeList;
    case 26: return image::List;
    default: return std::nullopt;
    }
}

// The cases agree with the group column of kObjectKinds and must change together with it. Type 24
// gives Second; 27, like any unknown code, gives None.
SelectorGroup selectorGroupOfType(int typeCode) {
    switch (typeCode) {
    case 2: case 3: case 16: case 30: case 17: case 28: case 18: case 19: return SelectorGroup::First;
    case 1: case 24: case 26: return SelectorGroup::Second;
    default: return SelectorGroup::None;
    }
}

}  // namespace kae::theme
