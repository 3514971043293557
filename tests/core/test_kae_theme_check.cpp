// kae-theme check from outside: the line and JSON forms, the exit status by
// severity, and clear refusals.

#include <gtest/gtest.h>

#include "support/run_tool.h"
#include "support/temp_folder.h"

using kae::test::TempFolder;

TEST(KaeThemeCheck, PrintsOneFindingALineAndExitsByTheWorst) {
    struct Case {
        const char* what;
        std::string desktop;
        // The exit status follows the worst finding: a warning alone still gives 0, an error gives
        // 1. Findings go to standard output in both cases.
        int status;
        // Five fields separated by tabs: severity, file, section, key and message. The tab inside
        // the value x=1\tcm is therefore printed as a space, or the line would gain a sixth field.
        std::string out;
    } const cases[] = {
        {"clean", "[desktop0]\r\ntype=0\r\n", 0, ""},
        {"a warning only", "[desktop0]\r\ntype=0\r\ncolour=5\r\n", 0,
         "warning\tdesktop0.ini\tdesktop0\tcolour\tunknown key\n"},
        {"an error and a warning", "[desktop0]\r\ntype=0\r\n[picture_1]\r\ntype=3\r\nx=1\tcm\r\npict=a\r\n", 1,
         "error\tdesktop0.ini\tpicture_1\tx\t'1 cm' is not an integer: the shell reads another value in its place\n"
         "warning\tdesktop0.ini\tpicture_1\tpict\tunknown key\n"},
    };
    for (const Case& c : cases) {
        TempFolder root;
        root.write("desktop0.ini", c.desktop);
        kae::test::ToolRun run = kae::test::runKaeTheme(root, {"check", root.folder()});
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.what;
    }
}

TEST(KaeThemeCheck, GivesTheSameAsJson) {
    TempFolder root;
    root.write("desktop0.ini", "[desktop0]\r\ntype=0\r\nwallpaper=\"gone \\ \"\"\r\n");
    kae::test::ToolRun run = kae::test::runKaeTheme(root, {"check", "--json", root.folder()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "[\n {\"severity\": \"error\", \"file\": \"desktop0.ini\", \"section\": \"desktop0\", \"key\": "
              "\"wallpaper\", \"message\": \"file 'gone \\\\ \\\"' not found\"}\n]\n");
    root.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n");
    // The option is accepted after the folder as well as before it. Without findings the output is
    // still a valid, empty array.
    run = kae::test::runKaeTheme(root, {"check", root.folder(), "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[]\n");
}

TEST(KaeThemeCheck, RefusesWhatIsNoThemeFolder) {
    TempFolder root;
    kae::test::ToolRun run = kae::test::runKaeTheme(root, {"check", root.folder() + "gone"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not a folder"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"check", "a", "b"}}) {
        // Too few or too many arguments give status 2, which a script can tell from the 1 of a
        // folder that does not exist.
        run = kae::test::runKaeTheme(root, args);
        EXPECT_EQ(run.status, 2);
    }
}

TEST(KaeThemeCheck, TheSampleThemeChecksClean) {
    TempFolder root;
    kae::test::ToolRun run = kae::test::runKaeTheme(root, {"check", KAE_SOURCE_DIR "/examples/sample"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Status 0 would also allow warnings, so the empty output is what proves there are none.
    EXPECT_EQ(run.out, "");
}
