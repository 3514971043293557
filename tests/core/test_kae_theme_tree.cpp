// kae-theme tree from outside, as a script reads it: both trees in order,
// with image numbers, depths and the selected nodes, in the language of the
// settings.

#include <gtest/gtest.h>

#include "support/run_tool.h"
#include "support/temp_folder.h"

using kae::test::TempFolder;

namespace {

// A theme, a program folder with an English language file, and a way to run the tool on them. The
// temporary folder belongs to the struct, so the files last as long as the TreeTheme object does.
struct TreeTheme {
    TempFolder root;
    TreeTheme() {
        // The tray is expected in the theme-wide tree and not among the objects, and the analog
        // clock as a top-level node after the timer instead of below desktop0. button_1 has no
        // type line and must still be listed.
        root.write("theme/desktop0.ini",
                   "[desktop0]\r\ntype=0\r\n[button_1]\r\n[picture_1]\r\ntype=3\r\n[tray]\r\ntype=12\r\n"
                   "[aclock_1]\r\ntype=27\r\n");
        // Written with a capital, but the tree shows it as form2.
        root.write("theme/Form2.ini", "[form2]\r\ntype=10\r\n[text_1]\r\ntype=18\r\n");
        root.write("theme/notes.mnu", "[menu]\r\n");
        // The file gets no node of its own; its section timer_1 does.
        root.write("theme/timers.ini", "[timer_1]\r\ninterval=5\r\n");
        // The theme-wide names come from three sections: Hot keys from [labels], About from
        // [buttons] and the others from [objects].
        root.write("program/languages/English.lng",
                   "[objects]\r\nprogram=Program\r\ntheme=Theme\r\ntray=Tray\r\ntaskbar=Taskbar\r\nclock=Clock\r\n"
                   "mainmenu=Main menu\r\nsound=Sounds\r\n[labels]\r\nhotkey=Hot keys\r\n[buttons]\r\nabout=About\r\n");
    }
    // Takes the arguments by value, because the command and the theme folder are put in front of
    // them.
    kae::test::ToolRun tree(std::vector<std::string> args) {
        args.insert(args.begin(), {"tree", root.folder() + "theme"});
        // Points the tool at the program folder and registry file inside the temporary folder, so
        // that the settings of the machine running the test play no part. No registry file is
        // written, and the English names are expected.
        return kae::test::runKaeTheme(root, args,
                                      {"VARNISK_PROGRAM_DIR=" + root.folder() + "program",
                                       "VARNISK_REGISTRY=" + root.folder() + "registry.reg"});
    }
};

// The theme-wide tree with nothing selected. Each node line holds depth, image number and name,
// and a selected node would end in " *".
const char kThemeWide[] =
    "theme-wide\n0 18 Program\n0 8 Theme\n0 12 Tray\n0 11 Taskbar\n0 13 Clock\n0 25 Main menu\n"
    "0 15 Sounds\n0 2 Hot keys\n0 26 About\n";

}  // namespace

TEST(KaeThemeTree, PrintsBothTreesWithTheirSelection) {
    TreeTheme theme;
    // The selection is given as file, group and object; no numbers at all must select desktop0.
    struct Case {
        std::vector<std::string> args;
        std::string objects;
        std::string themeWide;
    };
    const Case cases[] = {
        {{},
         "object\n0 17 desktop0 *\n1 2 button_1\n1 3 picture_1\n0 1 form2\n1 4 text_1\n0 9 notes.mnu\n"
         "0 34 timer_1\n0 36 aclock_1\n",
         kThemeWide},
        {{"1002", "1", "0"},  // form2, its first object of the first group
         "object\n0 17 desktop0\n1 2 button_1\n1 3 picture_1\n0 1 form2\n1 4 text_1 *\n0 9 notes.mnu\n"
         "0 34 timer_1\n0 36 aclock_1\n",
         kThemeWide},
        {{"0", "0", "3"},  // the tray's page: its theme-wide node
         "object\n0 17 desktop0 *\n1 2 button_1\n1 3 picture_1\n0 1 form2\n1 4 text_1\n0 9 notes.mnu\n"
         "0 34 timer_1\n0 36 aclock_1\n",
         "theme-wide\n0 18 Program\n0 8 Theme\n0 12 Tray *\n0 11 Taskbar\n0 13 Clock\n0 25 Main menu\n"
         "0 15 Sounds\n0 2 Hot keys\n0 26 About\n"},
        {{"0", "0", "1000"},  // the first analog clock
         "object\n0 17 desktop0\n1 2 button_1\n1 3 picture_1\n0 1 form2\n1 4 text_1\n0 9 notes.mnu\n"
         "0 34 timer_1\n0 36 aclock_1 *\n",
         kThemeWide},
    };
    // The two trees are compared as one text, so the object tree has to come first with nothing
    // between them. Selecting the tray marks a node in both trees, while selecting the clock takes
    // the mark away from desktop0.
    for (const Case& c : cases) {
        kae::test::ToolRun run = theme.tree(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.objects + c.themeWide);
    }
}

TEST(KaeThemeTree, RefusesBadArguments) {
    TreeTheme theme;
    kae::test::ToolRun run = theme.tree({"x", "0", "0"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("'x' is not a valid integer value"), std::string::npos) << run.err;
    // Called directly, because tree() would put the existing theme folder in front.
    run = kae::test::runKaeTheme(theme.root, {"tree", theme.root.folder() + "missing"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("No theme folder"), std::string::npos) << run.err;
}
