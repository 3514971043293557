/*
 * Checks the text side of theme commands: splitting and joining compound commands, naming files
 * relative to the theme folder, reading a menu file into nested entries, and filling dynamic lists
 * from the object tree. The tests hand literal text or nodes to free functions and compare what
 * comes back, so they share no state and can run in any order. The menu test builds on the quoting
 * rule checked just before it, since the commands it reads have their percent signs turned into
 * quotes too.
 */
#include <gtest/gtest.h>

#include "core/theme/catalogue.h"
#include "core/theme/commands.h"

using namespace kae::theme;

TEST(CompoundCommand, SplitsAtAmpersandAndSemicolonAndJoinsWithAmpersand) {
    std::vector<std::string> lines = splitCompoundCommand("showdesktop&run a.exe;quit");
    EXPECT_EQ(lines, (std::vector<std::string>{"showdesktop", "run a.exe", "quit"}));
    EXPECT_EQ(joinCommandLines(lines), "showdesktop&run a.exe&quit");
}

TEST(CompoundCommand, EmptyLinesAreLeftOutWhenJoining) {
    EXPECT_EQ(joinCommandLines({"", "a", "", "", "b", ""}), "a&b");
    EXPECT_EQ(joinCommandLines({"", ""}), "");
    // Splitting an empty text gives one empty line, not an empty list.
    EXPECT_EQ(splitCompoundCommand(""), std::vector<std::string>{""});
    EXPECT_EQ(joinCommandLines(splitCompoundCommand("&a;;b&")), "a&b");
}

TEST(ThemeRelativeName, BareFullOrQuoted) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/home/u/theme/start.mnu", "start.mnu"},
        {"/HOME/U/Theme/start.mnu", "start.mnu"},          // the folder compares without case
        {"/home/u/other/start.mnu", "/home/u/other/start.mnu"},
        {"/home/u/theme/my menu.mnu", "\"/home/u/theme/my menu.mnu\""},
        {"/home/u/my files/a.mnu", "\"/home/u/my files/a.mnu\""},
        {"/home/u/theme/sub/", "/home/u/theme/sub/"},       // a folder is named by its path
        {"/home/u/theme/", ""},                             // the theme folder itself
    };
    for (const Case& c : cases) EXPECT_EQ(themeRelativeName(c.path, "/home/u/theme/"), c.expected) << c.path;
}

TEST(CommandMenu, OnlyTheLastPartOfATopLevelValueTurnsPercentSignsIntoQuotes) {
    // The part "run %a b%" lies before the last '&' and keeps its signs; the last part "open %c%"
    // becomes open "c". The parts are joined again with ';' here, not with '&'.
    EXPECT_EQ(topLevelMenuCommand("run %a b%&open %c%"), "run %a b%;open \"c\"");
    EXPECT_EQ(topLevelMenuCommand("a;;b&"), "a;b");
    EXPECT_EQ(topLevelMenuCommand("%x%"), "\"x\"");
}

TEST(CommandMenu, ColumnsSeparatorsSubmenusIconsAndDynamicLists) {
    const char* file =
        "[menu]\r\n"
        "Desktop=showdesktop$icon$desk.ico\r\n"
        "-=\r\n"
        "|=\r\n"
        "Run=run %x y%\r\n"
        "Windows=[windows]\r\n"
        "; a comment\r\n"
        "Self=[menu]\r\n"
        "[windows]\r\n"
        "Show=showform\r\n"
        "Top=showtopform\r\n"
        "Deeper=[deep]\r\n"
        "Open=open %a%$icon$b.ico\r\n"
        "[deep]\r\n"
        "Start=startplugin <pluginname>\r\n";
    std::vector<CommandMenuEntry> menu = readCommandMenu(file);
    // Seven lines stand under [menu] but five entries come out: the comment is dropped, and "|="
    // makes no entry of its own but sets columnBreak on the Run entry after it.
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].command, "showdesktop");
    EXPECT_EQ(menu[0].icon, "desk.ico");
    EXPECT_EQ(menu[0].imageIndex, -1);
    EXPECT_TRUE(menu[1].separator);
    EXPECT_TRUE(menu[2].columnBreak);
    EXPECT_EQ(menu[2].command, "run \"x y\"");
    const CommandMenuEntry& windows = menu[3];
    ASSERT_TRUE(windows.submenu);
    ASSERT_EQ(windows.entries.size(), 4u);
    EXPECT_EQ(windows.entries[0].dynamic, DynamicList::ShowForm);
    EXPECT_EQ(windows.entries[1].dynamic, DynamicList::ShowTopForm);
    EXPECT_EQ(windows.entries[0].imageIndex, 100);
    ASSERT_EQ(windows.entries[2].entries.size(), 1u);
    EXPECT_EQ(windows.entries[2].entries[0].dynamic, DynamicList::StartPlugin);
    EXPECT_EQ(windows.entries[3].command, "open \"a\"");
    EXPECT_EQ(windows.entries[3].icon, "b.ico");
    EXPECT_TRUE(menu[4].submenu);  // a section naming itself opens empty instead of looping
    EXPECT_TRUE(menu[4].entries.empty());
}

TEST(CommandMenu, DynamicListsFromTheTree) {
    std::vector<TreeNode> nodes = {
        {0, image::Desktop, "desktop0"}, {1, image::Button, "b1"}, {0, image::Form, "form1"},
        {0, image::Form, "form2"},       {0, image::Plugin, "weather"}, {0, image::AnalogClock, "aclock1"},
    };
    // ShowForm counts the desktop along with the two forms and gives 3; ShowWindow below leaves
    // the desktop out and gives 2.
    std::vector<DynamicEntry> show = dynamicEntries(DynamicList::ShowForm, nodes);
    ASSERT_EQ(show.size(), 3u);
    EXPECT_EQ(show[0].command, "showform desktop0");
    std::vector<DynamicEntry> window = dynamicEntries(DynamicList::ShowWindow, nodes);
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[1].caption, "showwindow form2");
    EXPECT_EQ(window[1].command, "showwindow form2 1");
    EXPECT_EQ(dynamicEntries(DynamicList::ShowTopForm, nodes).size(), 2u);
    std::vector<DynamicEntry> close = dynamicEntries(DynamicList::ClosePlugin, nodes);
    // The analog clock is closed like a plugin, so it is listed next to weather.
    ASSERT_EQ(close.size(), 2u);
    EXPECT_EQ(close[1].command, "closeplugin aclock1");
}

TEST(SectionLines, KeepsRepeatedNamesAndLinesWithoutValue) {
    // The section name matches without case, so [Plugin] is taken. Reading stops at the next
    // header, and the later [plugin] with z=9 adds nothing: type, two "-" and bare make four.
    std::vector<SectionLine> lines = sectionLines("[a]\nx=1\n[Plugin]\ntype=25\n-=\n-=\nbare\n[plugin]\nz=9\n", "plugin");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].name, "type");
    EXPECT_EQ(lines[2].name, "-");
    EXPECT_FALSE(lines[3].hasValue);
    EXPECT_EQ(lines[3].name, "bare");
}
