#pragma once
// The theme's main menu and the look of menus: which menu file the main menu
// is (the built-in default, none, a file shared by all themes beside the
// editor, or a file of the theme), the built-in default main menu, the item
// height that suits an icon size, the sidebar picture files and where the
// menu preview draws its parts.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/menu_file.h"

namespace kae::theme {

// The texts of the main-menu box that are not file names.
inline constexpr std::string_view kLoadDefaultMenu = "load defaultmenu";
inline constexpr std::string_view kNoMenu = "no menu";
// The prefix of a menu file of the theme folder.
inline constexpr std::string_view kThemeMenuPrefix = "themepath\\";
// The file the default main menu is saved as, beside the editor.
inline constexpr std::string_view kDefaultMainMenuFile = "mainmenu.mnu";
// The keys of the main-menu choice in desktop0.ini.
inline constexpr std::string_view kMenuChoiceSection = "menu";
inline constexpr std::string_view kMenuChoiceType = "9999";
// The appearance section, and its type.
inline constexpr std::string_view kMenuSettingsSection = "menusettings";
inline constexpr std::string_view kMenuSettingsType = "23";

// The 53 items of the built-in main menu: the menu, then its submenus
// "[submenu1]" and "[varset]".
const std::vector<MenuItem>& defaultMainMenu();

// What the box's text stands for.
struct MenuChoice {
    enum class Kind { Default, None, Shared, Theme, Other };
    Kind kind = Kind::Default;
    std::string fileName;  // Shared and Theme: the file's name in its folder
};
MenuChoice parseMenuChoice(std::string_view boxText);

// The box's text for a stored `localmenu` (not "no menu") and the registry's
// shared menu (`sharedMenu`, empty when absent): a name holding ".mnu" is the
// theme's file, another text is taken as it is, and empty means the shared
// menu, or the default without one.
std::string menuChoiceText(std::string_view localMenu, std::string_view sharedMenu);
// The `localmenu` to store for the box's text: the theme file's name, empty
// for a shared file, else the text itself ("no menu").
std::string localMenuValue(std::string_view boxText);

// True when a menu file name stays in its folder: not empty, no '/' or '\',
// and not "." or "..".
bool isPlainMenuFileName(std::string_view name);

// The icon sizes, by the index stored in `iconsize`.
inline constexpr std::array<int, 7> kMenuIconSizes = {16, 32, 48, 64, 72, 96, 128};
// The item height for an icon size (index into kMenuIconSizes): `height`
// when it suits the size, else the size's own height.
int itemHeightForIconSize(int sizeIndex, int height);

// Sidebar pictures: number 1 top, 2 tile, 3 bottom, 4 and 5 kept as they are.
inline constexpr int kSidebarPictureCount = 5;
// "mainmenu" for the main menu; a custom menu's file name less its last four
// characters (its extension).
std::string sidebarPictureBase(std::string_view menuFileName);
std::string sidebarPictureFile(std::string_view base, int number);

// Where the 160 x 260 preview of two menu items draws its parts.
struct MenuPreviewLayout {
    static constexpr int kWidth = 160, kHeight = 260;
    int stripWidth = 0;      // the sidebar strip at (2, 2); 0 without a tile picture
    int textLeft = 2;        // left edge of the text area, before the icons
    int bandTop = 0, bandBottom = 0;  // the selected item's band, textLeft .. 159
    int iconSize = 0;        // 0 with icons off
    int iconX = 0, iconY[2] = {};
    int textX = 0, textY[2] = {};
    int lineY[2] = {};       // colour 3 and colour 4 lines, textLeft .. 159
};
MenuPreviewLayout menuPreviewLayout(int tileWidth, int itemHeight, bool showIcons, int iconSizeIndex, int fontHeight);

}  // namespace kae::theme
