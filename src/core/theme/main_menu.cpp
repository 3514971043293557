/*
 * Translates between the text of the main-menu box, the stored menu choice and a menu file's name,
 * and works out the sizes menus are drawn with. parseMenuChoice sorts the box's text into a kind;
 * localMenuValue builds on it to get the text to store, and menuChoiceText goes the other way,
 * from the stored text and the shared menu back to the box. The built-in menu is a constant list,
 * and the other functions are plain calculations on their arguments. Nothing here reads or writes
 * a file.
 */
#include "core/theme/main_menu.h"

#include <algorithm>

#include "core/image/rounding.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {

// Both texts are compared as lower-case copies, so "MAIN.MNU" holds ".mnu"; a match anywhere in
// the text counts, not just one at its end.
bool containsNoCase(std::string_view text, std::string_view part) {
    return toLowerAscii(std::string(text)).find(toLowerAscii(std::string(part))) != std::string::npos;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<MenuItem>& defaultMainMenu() {
    static const std::vector<MenuItem> items = [] {
        // Each row is a caption and a command. A command in brackets names the submenu whose rows
        // follow the row with that same caption, so change both texts together and keep a
        // submenu's rows right after its caption row.
        const char* const rows[][2] = {
            {"Applications", "submenu programs"}, {"Tasklist", "submenu tasks"},
            {"Minimize All", "showdesktop"},      {"-", ""},
            {"Find files ...", "findfile"},       {"Run ...", "run"},
            {"-", ""},                            {"Themes", "submenu themes"},
            {"System Folders", "[submenu1]"},     {"Help", "submenu help"},
            {"Documents", "submenu documents"},   {"QuickLaunch", "submenu quicklaunch"},
            {"Settings", "[varset]"},             {"-", ""},
            {"New", "submenu new"},               {"-", ""},
            {"Properties", "kae"},                {"-", ""},
            {"Shutdown", "shutdown"},             {"Quit", "quit"},
            {"[submenu1]", ""},                   {"Explorer", "explorer.exe"},
            {"-", ""},                            {"My Computer", "mycomputer"},
            {"My Documents", "mydoc"},            {"My Pictures", "mypic"},
            {"Desktop", "desktop"},               {"Programs", "programs"},
            {"Recent Documents", "documents"},    {"Control Panel", "controlpanel"},
            {"Network", "network"},               {"Dial Up", "dialup"},
            {"Printers", "printers"},             {"Fonts", "fonts"},
            {"Recycle Bin", "recycle"},           {"[varset]", ""},
            {"Object Editor", "kae"},             {"-", ""},
            {"Control Panel", "submenu controlpanel"}, {"-", ""},
            {"Taskbar", "settings taskbar"},      {"System Tray", "settings tray"},
            {"Clock", "settings clock"},          {"Theme", "settings theme"},
            {"Program", "settings program"},      {"Sound", "settings sound"},
            {"Main Menu", "settings mainmenu"},   {"HotKeys", "settings hotkeys"},
            {"-", ""},                            {"Shell Switcher", "shellswitcher"},
            {"Start Varnisk with Windows", "autostart"}, {"-", ""},
            {"Display Properties", "control.exe desk.cpl"},
        };
        std::vector<MenuItem> list;
        for (const auto& row : rows) list.push_back({"", row[0], row[1]});
        return list;
    }();
    return items;
}

// The two fixed texts must match exactly, letter case included. The theme prefix is tried before
// the plain ".mnu" test, because a theme file's text holds ".mnu" too and would otherwise count as
// shared.
MenuChoice parseMenuChoice(std::string_view boxText) {
    if (boxText == kLoadDefaultMenu) return {MenuChoice::Kind::Default, {}};
    if (boxText == kNoMenu) return {MenuChoice::Kind::None, {}};
    if (size_t at = boxText.find(kThemeMenuPrefix); at != std::string_view::npos && containsNoCase(boxText, ".mnu"))
        return {MenuChoice::Kind::Theme, std::string(boxText.substr(std::min(boxText.size(), kThemeMenuPrefix.size())))};
    if (containsNoCase(boxText, ".mnu")) return {MenuChoice::Kind::Shared, std::string(boxText)};
    return {MenuChoice::Kind::Other, {}};
}

// The local menu wins over the shared one. A stored "my.mnu" becomes "themepath\my.mnu", which
// parseMenuChoice reads back as the theme's file my.mnu.
std::string menuChoiceText(std::string_view localMenu, std::string_view sharedMenu) {
    if (localMenu.empty()) return sharedMenu.empty() ? std::string(kLoadDefaultMenu) : std::string(sharedMenu);
    if (containsNoCase(localMenu, ".mnu")) return std::string(kThemeMenuPrefix) + std::string(localMenu);
    return std::string(localMenu);
}

std::string localMenuValue(std::string_view boxText) {
    MenuChoice choice = parseMenuChoice(boxText);
    switch (choice.kind) {
    case MenuChoice::Kind::Theme: return choice.fileName;
    // An empty value makes menuChoiceText fall back on the shared menu, which it is given
    // separately.
    case MenuChoice::Kind::Shared: return {};
    default: return std::string(boxText);
    }
}

bool isPlainMenuFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

int itemHeightForIconSize(int sizeIndex, int height) {
    // The lowest height each size keeps, and the height it takes otherwise;
    // a height is kept up to the next size's lowest.
    struct Range {
        int lowest, highest, otherwise;
    };
    // Entry i belongs to kMenuIconSizes[i]. For index 2 (48 pixels) a height of 55 is kept, while
    // 40 and 64 both become 50.
    static constexpr Range ranges[] = {{0, 24, 20},    {32, 47, 34},  {48, 63, 50},       {64, 71, 66},
                                       {72, 95, 74},  {96, 127, 98}, {128, 2147483647, 130}};
    const Range& range = ranges[std::clamp(sizeIndex, 0, int(std::size(ranges)) - 1)];
    // The smallest size has no lower limit here: 10 is kept, and 25 becomes 20.
    if (sizeIndex == 0) return height < 25 ? height : range.otherwise;
    return height >= range.lowest && height <= range.highest ? height : range.otherwise;
}

// The last four characters are cut off unseen: "games.mnu" gives "games", and a name of four
// characters or fewer gives an empty base.
std::string sidebarPictureBase(std::string_view menuFileName) {
    return std::string(menuFileName.substr(0, menuFileName.size() > 4 ? menuFileName.size() - 4 : 0));
}

std::string sidebarPictureFile(std::string_view base, int number) {
    return std::string(base) + std::to_string(number) + ".bmp";
}

// The second item lies one item height below the first. With a tile width of 20, item height 34,
// icon index 1 (32 pixels) and font height 16, the text area starts at 22, the icons at x 26 and y
// 3 and 37, the texts at x 62 and y 9 and 43; the band runs from 36 to 70 and the lines lie at 72
// and 73.
MenuPreviewLayout menuPreviewLayout(int tileWidth, int itemHeight, bool showIcons, int iconSizeIndex, int fontHeight) {
    MenuPreviewLayout layout;
    const int h = itemHeight;
    layout.stripWidth = std::max(0, tileWidth);
    layout.textLeft = layout.stripWidth > 0 ? layout.stripWidth + 2 : 2;
    layout.bandTop = h + 2;
    layout.bandBottom = 2 * h + 2;
    // With icons off the size is 0 and the same formulas hold, so the text moves left to textLeft
    // + 8.
    const int a = showIcons ? kMenuIconSizes[size_t(std::clamp(iconSizeIndex, 0, 6))] : 0;
    layout.iconSize = a;
    layout.iconX = layout.textLeft + 4;
    layout.iconY[0] = int(divideRoundHalfEven(h - a, 2)) + 2;
    layout.iconY[1] = layout.iconY[0] + h;
    layout.textX = layout.textLeft + a + 8;
    layout.textY[0] = int(divideRoundHalfEven(h - fontHeight, 2));
    layout.textY[1] = layout.textY[0] + h;
    layout.lineY[0] = 2 * h + 4;
    layout.lineY[1] = 2 * h + 5;
    return layout;
}

}  // namespace kae::theme
