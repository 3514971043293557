// The command line and the start-up rules.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/theme/command_line.h"
#include "core/theme/program_folder.h"
#include "core/theme/startup.h"
#include "core/files/theme_folder.h"
#include "support/temp_folder.h"

using namespace kae::theme;

// Checks the path from program arguments to the state an editor starts with. parseCommandLine
// turns the argument list into a CommandLine, and planStart combines that with a default path and
// a working folder. It answers with a StartPlan and also fills the EditorState passed to it, so
// the tests look at both results. The remaining tests cover the rules for file names, folder paths
// and program folders, with real temporary folders wherever the answer depends on which files
// exist.
TEST(CommandLine, FourArgumentsOrNone) {
    // The order is theme, desktop number, object selector, mode. The theme argument is kept as
    // typed here; its '#' is turned into a space later, by normaliseFolderPath.
    CommandLine line = parseCommandLine({"/t/my#theme", "1003", "0", "0"});
    EXPECT_EQ(line.themeArgument, "/t/my#theme");
    EXPECT_EQ(line.desktopNumber, 1003);
    EXPECT_TRUE(parseCommandLine({}).themeArgument.empty());
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_TRUE(parseCommandLine({"--version"}).version);
}

TEST(CommandLine, BadArgumentsGiveTheIntegerMessage) {
    try {
        parseCommandLine({"/t", "x1", "0", "0"});
        // Reached only when nothing was thrown; without it the test would pass on a parser that
        // accepts "x1".
        FAIL();
    } catch (const kae::UserError& e) {
        EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
    }
    // A lone argument is refused unless it is an option such as --help. In the next line the count
    // is right, but 99999999999 is above 2147483647, the largest 32-bit int.
    EXPECT_THROW(parseCommandLine({"/t"}), kae::UserError);
    EXPECT_THROW(parseCommandLine({"/t", "0", "0", "99999999999"}), kae::UserError);
}

// Numbers below 1000 name a desktop file, and from 1000 on the form number is n - 1000, so 1003
// gives form3.ini. 2000 is the one exception among these rows: 2001 goes on with form1001.ini as
// if it were not there.
TEST(CommandLine, CurrentFileOfADesktopNumber) {
    const std::pair<int, const char*> cases[] = {
        {0, "desktop0.ini"}, {999, "desktop999.ini"}, {1000, "form0.ini"}, {1003, "form3.ini"},
        {2000, "themebrowser.ini"}, {2001, "form1001.ini"}};
    for (auto [n, file] : cases) EXPECT_EQ(currentFileForDesktop(n), file);
}

// A relative path is joined to the second argument, backslashes become slashes, and "." and ".."
// are resolved: in "/t/./a/../b" the "a" is cancelled by "..", which leaves "/t/b/". Letter case
// is kept.
TEST(CommandLine, FolderPathIsAbsoluteWithOneSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/t/my#theme", "/t/my theme/"}, {"/t/a//", "/t/a/"}, {"rel/x", "/work/rel/x/"},
        {"/t/a\\b\\", "/t/a/b/"}, {"/T/Case", "/T/Case/"}, {"/t/./a/../b", "/t/b/"}};
    for (auto [in, out] : cases) EXPECT_EQ(normaliseFolderPath(in, "/work"), out) << in;
}

TEST(StartPlan, ModesOfTheTable) {
    kae::test::TempFolder theme;
    // planStart looks at the mode only if the folder has this file; without it every row would
    // come out like mode 0.
    theme.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n");
    struct Case { int mode; const char* page; const char* element; bool compact; bool hideTrees; bool windowSettings; int create; int selector; };
    // Each row is passed selector 5. Modes 10 and 25 reset it to 0, while 23 also creates an
    // object but keeps the 5. The unlisted mode 42 behaves like mode 0.
    const Case cases[] = {
        {0, "none", "", false, false, true, -1, 5},
        {1, "none", "", true, false, false, -1, 5},
        {2, "syspad", "", true, true, false, -1, 5},
        {3, "taskbar", "systray", true, true, false, -1, 5},
        {4, "taskbar", "taskbar", true, true, false, -1, 5},
        {7, "menu", "mainmenu", true, true, false, -1, 5},
        {26, "hotkeys", "", true, true, false, -1, 5},
        {10, "none", "", false, false, false, 10, 0},
        {23, "none", "", false, false, false, 1, 5},
        {25, "none", "", false, false, false, 3, 0},
        {1000, "aclock", "", false, false, false, -1, 5},
        {42, "none", "", false, false, true, -1, 5},
    };
    for (const Case& c : cases) {
        // A fresh state for each row, because planStart writes into it and a value left by the
        // previous mode could hide a missing assignment.
        kae::EditorState state;
        StartPlan plan = planStart(parseCommandLine({theme.folder(), "0", "5", std::to_string(c.mode)}), "", "/", state);
        EXPECT_EQ(plan.page, c.page) << c.mode;
        EXPECT_EQ(state.currentElement, c.element) << c.mode;
        EXPECT_EQ(plan.compact, c.compact) << c.mode;
        EXPECT_EQ(plan.hideTreeSizeButton, c.compact) << c.mode;
        EXPECT_EQ(plan.hideTrees, c.hideTrees) << c.mode;
        EXPECT_EQ(plan.readWindowSettings, c.windowSettings) << c.mode;
        EXPECT_EQ(plan.createKind, c.create) << c.mode;
        EXPECT_EQ(state.objectSelector, c.selector) << c.mode;
    }
}

TEST(StartPlan, FolderWithoutDesktop0IgnoresTheMode) {
    kae::test::TempFolder theme;
    kae::EditorState state;
    // Mode 3 would open the compact taskbar page. Here it is dropped, yet the desktop number still
    // counts: 1003 selects form3.ini.
    StartPlan plan = planStart(parseCommandLine({theme.folder(), "1003", "0", "3"}), "", "/", state);
    EXPECT_EQ(plan.page, "none");
    EXPECT_FALSE(plan.compact);
    EXPECT_TRUE(plan.readWindowSettings);
    EXPECT_EQ(state.currentFile, "form3.ini");
    EXPECT_EQ(state.themeIconLibrary, state.themePath + "icons32.icl");
}

TEST(StartPlan, DefaultPathOrAsk) {
    kae::EditorState state;
    EXPECT_TRUE(planStart(CommandLine{}, "", "/", state).askForTheme);
    // The default path is used when the command line names no theme, and it is normalised too: the
    // closing backslash becomes the single slash.
    StartPlan plan = planStart(CommandLine{}, "/themes/x\\", "/", state);
    EXPECT_FALSE(plan.askForTheme);
    EXPECT_EQ(state.themePath, "/themes/x/");
    EXPECT_EQ(state.currentFile, "desktop0.ini");
    planStartFromChosenFolder("/themes/a#b", "/", state);
    EXPECT_EQ(state.themePath, "/themes/a#b/");  // a real folder keeps its '#'
}

TEST(ProgramFolders, OverlayFirstAndTheListsOfStart) {
    kae::test::TempFolder root;
    root.write("installed/languages/English.lng", "");
    root.write("installed/languages/German.lng", "");
    root.write("installed/plugins/Weather.ini", "");
    root.write("installed/standard.mnu", "");
    // Differs from the installed German.lng only in case, so it takes that file's place: the list
    // shows one entry, in the overlay's spelling.
    root.write("overlay/languages/german.LNG", "overlay");
    root.write("overlay/languages/Dutch.lng", "");
    root.write("theme/own.mnu", "");
    root.write("theme/MainMenu.mnu", "");
    kae::theme::ProgramFolders folders{root.folder() + "installed/", root.folder() + "overlay/"};
    EXPECT_EQ(kae::theme::languageChoices(folders), (std::vector<std::string>{"Dutch", "English", "English (default)", "german"}));
    EXPECT_EQ(kae::theme::pluginChoices(folders), std::vector<std::string>{"Weather"});
    // Menus from the theme folder get the prefix "themepath\", which tells them from the installed
    // ones. MainMenu.mnu is left out of the choices.
    EXPECT_EQ(kae::theme::defaultMenuChoices(folders, root.folder() + "theme/"),
              (std::vector<std::string>{"standard.mnu", "themepath\\own.mnu"}));
    EXPECT_EQ(kae::theme::findProgramFile(folders, "languages/GERMAN.lng"), root.folder() + "overlay/languages/german.LNG");

    // The environment is passed in as a function, so the test sets one variable without touching
    // the real process environment.
    auto env = [&](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "VARNISK_PROGRAM_DIR") return root.folder() + "installed";
        return std::nullopt;
    };
    kae::theme::ProgramFolders overridden = kae::theme::findProgramFolders("/usr/bin", env);
    EXPECT_EQ(overridden.installed, root.folder() + "installed/");
    // With the override set, both folders are the same and no separate overlay is searched.
    EXPECT_EQ(overridden.overlay, overridden.installed);
}
