// The main-menu choice, the default main menu, the icon-size heights and
// the preview layout.

#include <gtest/gtest.h>

#include "core/theme/main_menu.h"

using namespace kae::theme;

// A non-empty local name wins over the shared one and gets the themepath prefix with its letter
// case kept. The text "no menu" passes through without a prefix, an empty local name falls back to
// the shared name as it is, and two empty names give the default menu.
TEST(MainMenu, TheStoredChoiceGivesTheBoxText) {
    struct Case {
        const char* local;
        const char* shared;
        const char* box;
    } cases[] = {
        {"own.mnu", "mainmenu.mnu", "themepath\\own.mnu"},
        {"OWN.MNU", "", "themepath\\OWN.MNU"},
        {"no menu", "", "no menu"},
        {"", "shared.mnu", "shared.mnu"},
        {"", "", "load defaultmenu"},
    };
    for (const Case& c : cases) EXPECT_EQ(menuChoiceText(c.local, c.shared), c.box) << c.local;
}

TEST(MainMenu, TheBoxTextGivesTheStoredLocalMenu) {
    EXPECT_EQ(localMenuValue("themepath\\own.mnu"), "own.mnu");
    EXPECT_EQ(localMenuValue("mainmenu.mnu"), "");
    EXPECT_EQ(localMenuValue("no menu"), "no menu");
    EXPECT_EQ(parseMenuChoice("themepath\\own.mnu").kind, MenuChoice::Kind::Theme);
    EXPECT_EQ(parseMenuChoice("load defaultmenu").kind, MenuChoice::Kind::Default);
    EXPECT_EQ(parseMenuChoice("menu").kind, MenuChoice::Kind::Other);
}

// Two dots are refused as a whole name but allowed inside one, as in "a..mnu"; either kind of
// slash is refused.
TEST(MainMenu, ANameThatLeavesItsFolderIsRefused) {
    for (const char* bad : {"", ".", "..", "../a.mnu", "a/b.mnu", "a\\b.mnu"}) EXPECT_FALSE(isPlainMenuFileName(bad)) << bad;
    for (const char* good : {"a.mnu", "a..mnu", "main menu.mnu"}) EXPECT_TRUE(isPlainMenuFileName(good)) << good;
}

TEST(MainMenu, TheDefaultMenuHas53RowsWithItsSubmenus) {
    const auto& items = defaultMainMenu();
    ASSERT_EQ(items.size(), 53u);
    EXPECT_EQ(items[0], (MenuItem{"", "Applications", "submenu programs"}));
    EXPECT_EQ(items[20], (MenuItem{"", "[submenu1]", ""}));
    EXPECT_EQ(items[35], (MenuItem{"", "[varset]", ""}));
    EXPECT_EQ(items[52], (MenuItem{"", "Display Properties", "control.exe desk.cpl"}));
}

// A height outside the size's range is replaced, not clamped to the nearest limit: for size 0, 24
// stays but 25 becomes 20.
TEST(MainMenu, AnIconSizeKeepsOnlyAHeightThatSuitsIt) {
    struct Case {
        int size, height, result;
    } cases[] = {{0, 20, 20}, {0, 24, 24}, {0, 25, 20}, {1, 34, 34}, {1, 48, 34}, {2, 34, 50},
                 {2, 63, 63}, {3, 72, 66}, {4, 95, 95}, {5, 20, 98}, {6, 500, 500}, {6, 127, 130}};
    for (const Case& c : cases) EXPECT_EQ(itemHeightForIconSize(c.size, c.height), c.result) << c.size << " " << c.height;
}

// With no strip, the text is centred at (34 - 14) / 2 = 10, and the band fills the second row, 36
// to 70.
TEST(MainMenu, PicturesAndPreviewLayout) {
    EXPECT_EQ(sidebarPictureFile(sidebarPictureBase("tools.mnu"), 1), "tools1.bmp");
    MenuPreviewLayout plain = menuPreviewLayout(0, 34, true, 1, 14);
    EXPECT_EQ(plain.textLeft, 2);
    EXPECT_EQ(plain.bandTop, 36);
    EXPECT_EQ(plain.bandBottom, 70);
    EXPECT_EQ(plain.iconX, 6);
    EXPECT_EQ(plain.iconY[0], 3);  // (34 - 32) / 2 + 2
    EXPECT_EQ(plain.iconY[1], 37);
    EXPECT_EQ(plain.textX, 42);
    EXPECT_EQ(plain.textY[0], 10);
    EXPECT_EQ(plain.lineY[0], 72);
    EXPECT_EQ(plain.lineY[1], 73);
    // A strip of 21 moves the left edge from 2 to 23. Without icons the text starts 8 past that
    // edge, and the halved 11 is 25 - 14.
    MenuPreviewLayout strip = menuPreviewLayout(21, 25, false, 1, 14);
    EXPECT_EQ(strip.textLeft, 23);
    EXPECT_EQ(strip.iconSize, 0);
    EXPECT_EQ(strip.textX, 31);
    EXPECT_EQ(strip.textY[0], 6);  // 11 / 2 rounds to the even 6
}
