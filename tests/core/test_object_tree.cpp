// The object tree as the editor builds it: order, kinds, selection.

#include <gtest/gtest.h>

#include "core/theme/catalogue.h"
#include "core/theme/object_tree.h"
#include "support/temp_folder.h"

using namespace kae::theme;
using kae::test::TempFolder;

namespace {

// Writes a node as depth, image number and text, so a whole tree compares with one list: "1 2
// button_7" is an object one level below a root, with image 2.
std::vector<std::string> texts(const ObjectTree& tree) {
    std::vector<std::string> out;
    for (const TreeNode& n : tree.nodes) out.push_back(std::to_string(n.depth) + " " + std::to_string(n.image) + " " + n.text);
    return out;
}

// Takes the selector by value, so the change buildObjectTree makes to it through its reference is
// lost here. A test that checks the selector afterwards has to call buildObjectTree itself.
ObjectTree build(const TempFolder& theme, const std::string& currentFile, int selector) {
    return buildObjectTree(theme.folder(), currentFile, selector);
}

}  // namespace

TEST(ObjectTree, ListsEveryKindInItsOrder) {
    TempFolder theme;
    // Less regular input is mixed in: button_7 has no type and still shows as a button, [taskbar]
    // gets no node, and "type= 27 " with its spaces counts as 27. The two clocks do not stay under
    // their desktop but become roots at the end.
    theme.write("desktop0.ini",
                "[desktop0]\r\ntype=0\r\n[button_7]\r\nx=1\r\n[picture_1]\r\ntype=3\r\n[taskbar]\r\ntype=11\r\n"
                "[shape_1]\r\ntype=16\r\n[calendar_1]\r\ntype=30\r\n[html_1]\r\ntype=17\r\n[flash_1]\r\ntype=28\r\n"
                "[text_1]\r\ntype=18\r\n[inputbox_1]\r\ntype=19\r\n[themelist_1]\r\ntype=24\r\n[list_1]\r\ntype=26\r\n"
                "[odd]\r\ntype=2\r\n[aclock_1]\r\ntype=27\r\n[aclock_2]\r\ntype= 27 \r\n");
    // The node is called form1 after the header, not Form1 after the file name.
    theme.write("Form1.INI", "[form1]\r\ntype=10\r\n[button_1]\r\n");
    theme.write("themebrowser.ini", "[themebrowser]\r\ntype=10\r\n[themelist_1]\r\ntype=24\r\n");
    theme.write("timers.ini", "[timer_1]\r\ninterval=5\r\n[timer_2]\r\n");
    theme.write("b.vscr", "");
    theme.write("A.mnu", "[menu]\r\n");
    // Gets no node, unlike A.mnu.
    theme.write("MainMenu.MNU", "[menu]\r\n");
    theme.write("clockplug.ini", "[plugin]\r\ntype=25\r\n");
    // Without type=25 the [plugin] section alone does not make a plug-in, so this file gets no
    // node.
    theme.write("notplug.ini", "[plugin]\r\nname=x\r\n");

    ObjectTree tree = build(theme, "desktop0.ini", 0);
    std::vector<std::string> expected{
        "0 17 desktop0", "1 2 button_7", "1 3 picture_1", "1 5 shape_1", "1 35 calendar_1", "1 7 html_1",
        "1 31 flash_1", "1 4 text_1", "1 10 inputbox_1", "1 27 themelist_1", "1 33 list_1", "1 6 odd",
        "0 1 form1", "1 2 button_1", "0 1 themebrowser", "1 27 themelist_1",
        // menu files, scripts and plug-ins in folder order (names without case)
        "0 9 A.mnu", "0 14 b.vscr", "0 32 clockplug",
        "0 34 timer_1", "0 34 timer_2", "0 36 aclock_1", "0 36 aclock_2"};
    EXPECT_EQ(texts(tree), expected);
    EXPECT_EQ(tree.selected, 0);
    // Both the html and the flash object count as html views, each named by owner and section, in
    // the order of the tree.
    EXPECT_EQ(tree.htmlViews, (std::vector<std::string>{"desktop0.html_1", "desktop0.flash_1"}));
}

TEST(ObjectTree, DesktopsSortAsTextWithoutCase) {
    TempFolder theme;
    // The last three names do not consist of desktop or form and a number alone. Their contents
    // would do for a root, yet they must not appear.
    for (const char* name : {"desktop0.ini", "desktop1.ini", "Desktop10.ini", "desktop2.ini", "form2.ini", "form10.ini",
                             "desktop1 copy.ini", "desktop.ini", "form2b.ini"}) {
        std::string base = std::string(name).substr(0, std::string(name).size() - 4);
        theme.write(name, "[" + base + "]\r\ntype=" + (base[0] == 'f' ? "10" : "0") + "\r\n");
    }
    ObjectTree tree = build(theme, "desktop0.ini", 0);
    std::vector<std::string> roots;
    for (const TreeNode& n : tree.nodes) roots.push_back(n.text);
    // Compared as text, Desktop10 comes before desktop2 and form10 before form2, because 1 sorts
    // before 2.
    EXPECT_EQ(roots, (std::vector<std::string>{"desktop0", "desktop1", "Desktop10", "desktop2", "form10", "form2"}));
}

TEST(ObjectTree, SelectorChoosesByGroup) {
    TempFolder theme;
    theme.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n[button_1]\r\n");
    theme.write("desktop1.ini",
                "[desktop1]\r\ntype=0\r\n[button_1]\r\ntype=1\r\n[picture_1]\r\ntype=3\r\n[text_1]\r\ntype=18\r\n"
                "[list_1]\r\ntype=26\r\n");
    // Node indexes: 0 desktop0, 1 button_1, 2 desktop1, 3 button_1, 4 picture_1, 5 text_1, 6 list_1
    struct Case { std::string file; int selector; int selected; int selectorAfter; };
    // The selector counts within the current file, in two groups. 1 and 2 are the first and second
    // of picture_1 and text_1; 1001 and 1002 are button_1 and list_1. The round values 1000 and
    // 2000 mean the root, and the selector is then set back to 0.
    const Case cases[] = {
        {"desktop1.ini", 0, 2, 0},      {"desktop1.ini", 1000, 2, 0}, {"desktop1.ini", 2000, 2, 0},
        {"desktop1.ini", 1, 4, 1},      {"desktop1.ini", 2, 5, 2},    {"desktop1.ini", 1001, 3, 1001},
        {"desktop1.ini", 1002, 6, 1002}, {"DESKTOP1.INI", 2, 5, 2},
        {"desktop1.ini", 3, 0, 3},      // no third object of the first group: the first node
        {"form7.ini", 0, 0, 0},         // a file that does not exist: the first node
    };
    for (const Case& c : cases) {
        // A copy, because the call may change it and the cases are constant.
        int selector = c.selector;
        ObjectTree tree = buildObjectTree(theme.folder(), c.file, selector);
        EXPECT_EQ(tree.selected, c.selected) << c.file << " " << c.selector;
        EXPECT_EQ(selector, c.selectorAfter) << c.file << " " << c.selector;
    }
}

TEST(ObjectTree, ObjectsOfAFileWithoutRootAreNotHungOnAnotherFile) {
    TempFolder theme;
    theme.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n");
    // There is no [desktop1] header. The tree is a flat list in which an object belongs to the
    // root before it, so listing button_1 would make it look like an object of desktop0.
    theme.write("desktop1.ini", "[button_1]\r\ntype=1\r\n");
    ObjectTree tree = build(theme, "desktop0.ini", 0);
    ASSERT_EQ(tree.nodes.size(), 1u);
    EXPECT_EQ(tree.nodes[0].text, "desktop0");
}

TEST(ObjectTree, EmptyFolderSelectsNothing) {
    TempFolder theme;
    // The fallback to the first node needs a node; without one the answer is -1.
    EXPECT_EQ(build(theme, "desktop0.ini", 0).selected, -1);
}

TEST(ObjectTree, ReloadTargetFollowsThePage) {
    TempFolder theme;
    theme.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n[aclock_1]\r\ntype=27\r\n[aclock_2]\r\ntype=27\r\n");
    int selector = 0;
    ObjectTree tree = buildObjectTree(theme.folder(), "desktop0.ini", selector);
    struct Case { const char* page; const char* element; int mode; int themeWide; int object; bool load; };
    // An index of -1 means that the page points to no node of that kind. For clocks the mode
    // counts from 1000: 1000 is aclock_1 in row 1, behind the desktop in row 0, and 1001 is
    // aclock_2 in row 2. 1005 lies past the two clocks and gives -1.
    const Case cases[] = {
        {"syspad", "", 2, 1, -1, false},     {"menu", "mainmenu", 7, 5, -1, false},
        {"taskbar", "taskbar", 4, 3, -1, false}, {"taskbar", "systray", 3, 2, -1, false},
        {"clock", "", 5, 4, -1, false},      {"sound", "", 8, 6, -1, false},
        {"program", "", 6, 0, -1, false},    {"abouttheme", "", 9, 8, -1, false},
        {"hotkeys", "", 26, 7, -1, false},   {"aclock", "", 1000, -1, 1, false},
        {"aclock", "", 1001, -1, 2, false},  {"aclock", "", 1005, -1, -1, false},
        {"none", "", 0, -1, -1, true},       {"Button", "", 0, -1, -1, true},
    };
    for (const Case& c : cases) {
        ReloadTarget t = reloadTargetForPage(c.page, c.element, c.mode, tree);
        EXPECT_EQ(t.themeWideIndex, c.themeWide) << c.page;
        EXPECT_EQ(t.objectIndex, c.object) << c.page << c.mode;
        EXPECT_EQ(t.loadObject, c.load) << c.page;
    }
}

TEST(ObjectTree, ThemeWideNodesUseTheirObjectNames) {
    // The lookup puts the number it is asked for into the text, so the result shows which number
    // each node's name came from.
    ThemeWideTexts names = themeWideTexts([](int n) { return "name" + std::to_string(n); });
    ThemeWideTree tree = buildThemeWideTree(names);
    std::vector<std::string> got;
    for (const TreeNode& n : tree.nodes) got.push_back(std::to_string(n.image) + " " + n.text);
    EXPECT_EQ(got, (std::vector<std::string>{"18 name14", "8 name15", "12 name12", "11 name11", "13 name13",
                                             "25 name23", "15 name22", "2 name26", "26 name27"}));
}
