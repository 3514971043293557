// kae-theme menu from outside: the items of a menu or list file as the
// item grid shows them, and a clear error for a file that is not there.

#include <gtest/gtest.h>

#include "support/run_tool.h"
#include "support/temp_folder.h"

using kae::test::TempFolder;

TEST(KaeThemeMenu, PrintsTheRowsOfTheGrid) {
    TempFolder root;
    struct Case {
        const char* name;
        std::string bytes;
        std::string out;
    } const cases[] = {
        {"tools.mnu",
         "[menu]\r\nEditor=edit %a b%$icon$e.ico\r\nPlain\n\r\n[menusettings]\r\nfont=Arial\r\n[Sub]=\r\n\xe4=\xfc",
         "e.ico\tEditor\tedit \"a b\"\n\tPlain\t\n\t\t\n\t[Sub]\t\n\t\xe4\t\xfc\n"},
        {"empty.vlst", "[menu]\r\n", "\t\t\n"},
    };
    for (const Case& c : cases) {
        std::string path = root.write(c.name, c.bytes);
        kae::test::ToolRun run = kae::test::runKaeTheme(root, {"menu", path});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

TEST(KaeThemeMenu, RefusesAMissingFileAndBadArguments) {
    TempFolder root;
    kae::test::ToolRun run = kae::test::runKaeTheme(root, {"menu", root.folder() + "gone.mnu"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("gone.mnu"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    run = kae::test::runKaeTheme(root, {"menu"});
    EXPECT_EQ(run.status, 2);
}
