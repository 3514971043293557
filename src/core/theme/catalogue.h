#pragma once
// The catalogue of object kinds and theme-wide elements. Every object is one
// INI section named by a kind prefix and a number; its integer key `type`
// gives its kind. The tree image of a node is what the whole editor uses as
// the node's kind.

#include <optional>
#include <span>
#include <string_view>

namespace kae::theme {

// Tree images. The numbers are those of the shell's image list; themes and
// the shell's own messages do not see them, but every dispatch tests them.
namespace image {
inline constexpr int Form = 1;
inline constexpr int Button = 2;  // also the hot-key node of the theme-wide tree
inline constexpr int Picture = 3;
inline constexpr int Text = 4;
inline constexpr int Shape = 5;
inline constexpr int TextButtonOnly = 6;  // type 2: listed, no page
inline constexpr int Html = 7;
inline constexpr int Panel = 8;
inline constexpr int MenuFile = 9;
inline constexpr int InputBox = 10;
inline constexpr int Taskbar = 11;
inline constexpr int Tray = 12;
inline constexpr int Clock = 13;
inline constexpr int Script = 14;
inline constexpr int Sounds = 15;
inline constexpr int Desktop = 17;
inline constexpr int Program = 18;
inline constexpr int MainMenu = 25;
inline constexpr int AboutTheme = 26;
inline constexpr int ThemeList = 27;
inline constexpr int Flash = 31;
inline constexpr int Plugin = 32;
inline constexpr int List = 33;
inline constexpr int Timer = 34;
inline constexpr int Calendar = 35;
inline constexpr int AnalogClock = 36;
}  // namespace image

// The numbering groups of the object selector: objects of the first group are
// counted 1, 2, 3 ...; those of the second group 1001, 1002, ...
enum class SelectorGroup { None, First, Second };

struct ObjectKind {
    std::optional<int> typeCode;  // none for timers, menu files and scripts
    std::string_view kind;
    std::string_view sectionPrefix;  // "button_"; desktops and forms have no underscore
    int image;
    SelectorGroup group;
    std::string_view page;  // notebook page; empty for none
};

// The kind of a section's `type` code (a missing `type` counts as 1), or null
// for codes that are not objects of a desktop or form.
const ObjectKind* objectKindOfType(int typeCode);
// The tree image of an object child node for a `type` code, or nullopt when
// a section of that type adds no node (roots, theme-wide sections, unknown codes).
std::optional<int> childImageOfType(int typeCode);
SelectorGroup selectorGroupOfType(int typeCode);

struct ThemeWideElement {
    std::optional<int> typeCode;
    std::string_view element;
    std::string_view section;  // in desktop0.ini; empty for registry and file elements
    int image;
    std::string_view page;
    std::string_view currentElement;  // what the page loader sets
};
std::span<const ThemeWideElement> themeWideElements();

// The 23 pages of the property notebook, found by name without regard to case.
std::span<const std::string_view> notebookPages();

// The theme format version written by every apply.
inline constexpr int kThemeVersion = 3003;
// Themes below this taskbar version use the older taskbar keys.
inline constexpr int kNewTaskbarVersion = 2801;

}  // namespace kae::theme
