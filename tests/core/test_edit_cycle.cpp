// The tables of the edit cycle: loaders by image, writers by page, and what
// the shell is told.

#include <gtest/gtest.h>

#include "core/theme/edit_cycle.h"

using namespace kae::theme;

// The image number alone does not decide: 2 gives the hotkeys page for a theme-wide node and
// Button otherwise. Theme-wide rows name an element, the others leave it empty. Images may share a
// page, as 1 and 17 do for Form.
TEST(EditCycle, LoaderByImage) {
    struct Case { int image; bool themeWide; const char* page; const char* element; bool object; };
    // Without the theme-wide flag, plugin, menu, script and aclock still stay off the object
    // loader. Image 6 has no page but does use it, so an empty page does not mean that there is no
    // loader.
    const Case cases[] = {
        {8, true, "syspad", "syspad", false},   {25, true, "menu", "mainmenu", false},
        {11, true, "taskbar", "taskbar", false}, {12, true, "taskbar", "systray", false},
        {13, true, "clock", "clock", false},     {18, true, "program", "program", false},
        {15, true, "sound", "sounds", false},    {26, true, "abouttheme", "abouttheme", false},
        {2, true, "hotkeys", "hotkeys", false},  {2, false, "Button", "", true},
        {32, false, "plugin", "", false},        {9, false, "menu", "", false},
        {14, false, "script", "", false},        {36, false, "aclock", "", false},
        {17, false, "Form", "", true},           {1, false, "Form", "", true},
        {3, false, "Picture", "", true},         {5, false, "Shape", "", true},
        {4, false, "Text", "", true},            {34, false, "Timer", "", true},
        {7, false, "Html", "", true},            {31, false, "Html", "", true},
        {33, false, "List", "", true},           {27, false, "themelist", "", true},
        {10, false, "Runbox", "", true},         {35, false, "calendar", "", true},
        {6, false, "", "", true},
    };
    for (const Case& c : cases) {
        LoaderChoice l = loaderForNode(c.image, c.themeWide);
        EXPECT_EQ(l.page, c.page) << c.image;
        EXPECT_EQ(l.element, c.element) << c.image;
        EXPECT_EQ(l.objectLoader, c.object) << c.image;
    }
}

// The page name is not enough to pick the route: menu with a grid leaves all four flags false,
// while the main menu raises the reload level and is theme-wide. On the taskbar page systray
// raises the level and taskbar does not.
TEST(EditCycle, WriterByPageFirstMatchWins) {
    struct Case { const char* page; const char* element; bool grid; bool ask, raise, reset, themeWide; };
    // In this table only hotkeys resets the level and only script asks before writing. A page
    // without a rule of its own, such as none, still raises the level.
    const Case cases[] = {
        {"hotkeys", "", false, false, false, true, false},
        {"abouttheme", "", false, false, false, false, false},
        {"menu", "x.mnu", true, false, false, false, false},     // a menu file
        {"menu", "mainmenu", false, false, true, false, true},   // the main-menu settings
        {"script", "a.vscr", false, true, false, false, false},
        {"clock", "clock", false, false, false, false, true},
        {"taskbar", "taskbar", false, false, false, false, true},
        {"taskbar", "systray", false, false, true, false, true},  // the tray goes on below
        {"syspad", "", false, false, false, false, true},
        {"program", "", false, false, true, false, true},
        {"Button", "button_1", false, false, true, false, false},
        {"button", "button_1", false, false, true, false, false},  // names without case
        {"Timer", "timer_1", false, false, true, false, true},
        {"aclock", "aclock_1", false, false, true, false, true},
        {"plugin", "p", false, false, true, false, true},
        {"none", "", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        ApplyRoute r = applyRoute(c.page, c.element, c.grid);
        EXPECT_EQ(r.askBeforeWriting, c.ask) << c.page << " " << c.element;
        EXPECT_EQ(r.raisesReloadLevel, c.raise) << c.page << " " << c.element;
        EXPECT_EQ(r.resetsReloadLevel, c.reset) << c.page;
        EXPECT_EQ(r.themeWide, c.themeWide) << c.page << " " << c.element;
    }
}

// Level 2 replaces the whole list with 4, whatever the flag says. Below that the list is built in
// order: 10 if the flag is set, then 1 if the level is 1.
TEST(EditCycle, Notifications) {
    using V = std::vector<int>;
    EXPECT_EQ(closeNotifications(false, 0), V{});
    EXPECT_EQ(closeNotifications(false, 1), V{1});
    // The extra parentheses are needed: the preprocessor would take the comma inside the braces as
    // one between macro arguments.
    EXPECT_EQ(closeNotifications(true, 1), (V{10, 1}));
    EXPECT_EQ(closeNotifications(true, 0), V{10});
    EXPECT_EQ(closeNotifications(true, 2), V{4});
    EXPECT_EQ(closeNotifications(false, 2), V{4});
    EXPECT_EQ(redrawNotification(true), 2);
    EXPECT_EQ(redrawNotification(false), 1);
    EXPECT_EQ(pageHeader("Button", "button_3"), "   Button:  \"button_3\"");
    EXPECT_EQ(menuFileHeader("Custom Menu", "tools.mnu"), "   Custom Menu: tools.mnu");
}
