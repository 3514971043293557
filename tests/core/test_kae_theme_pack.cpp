// kae-theme pack and unpack from outside: the check stops a pack with
// errors unless forced, what was packed and left out is listed, and an
// unpack refuses with the reason and exit status 1.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using kae::test::TempFolder;

// Packs a small theme into an archive and unpacks it again, checking the lists printed, the exit
// status and what is on disk. The pack test runs the same theme refused, forced and as JSON. The
// unpack test first needs a good archive, then tries the same target twice and finally a file that
// is no archive.
TEST(KaeThemePack, TheCheckComesFirst) {
    TempFolder root;
    root.write("blue/desktop0.ini", "[desktop0]\r\ntype=0\r\nwallpaper=gone.jpg\r\n");
    root.write("blue/old.bmp", "BM");
    // Tabs separate severity, file, section, key and message. The same line must appear whether
    // the pack is refused or forced.
    const std::string error = "error\tdesktop0.ini\tdesktop0\twallpaper\tfile 'gone.jpg' not found\n";

    kae::test::ToolRun refused = kae::test::runKaeTheme(root, {"pack", root.folder() + "blue", root.folder() + "b.zip"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, error);
    EXPECT_NE(refused.err.find("nothing was packed (--force packs it anyway)"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(root.path() / "b.zip"));

    kae::test::ToolRun forced =
        kae::test::runKaeTheme(root, {"pack", root.folder() + "blue", root.folder() + "b.zip", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    // Packed names begin with the theme's folder, as in the archive, while unused ones are
    // relative to it. old.bmp is left out because nothing in the INI file refers to it.
    EXPECT_EQ(forced.out, error + "packed\tblue/desktop0.ini\nunused\told.bmp\n");
    EXPECT_TRUE(fs::exists(root.path() / "b.zip"));

    // The options stand before the folders here, and b.zip is still there from the forced run, so
    // neither may stop the pack.
    kae::test::ToolRun json =
        kae::test::runKaeTheme(root, {"pack", "--json", "--force", root.folder() + "blue", root.folder() + "b.zip"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"packed\": [\"blue/desktop0.ini\"],\n \"unused\": [\"old.bmp\"]}"), std::string::npos)
        << json.out;
}

TEST(KaeThemePack, UnpackMakesTheFolderOrRefusesWithTheReason) {
    TempFolder root;
    root.write("blue/desktop0.ini", "[desktop0]\r\ntype=0\r\n");
    ASSERT_EQ(kae::test::runKaeTheme(root, {"pack", root.folder() + "blue", root.folder() + "b.zip"}).status, 0);
    fs::create_directory(root.path() / "themes");

    kae::test::ToolRun made = kae::test::runKaeTheme(root, {"unpack", root.folder() + "b.zip", root.folder() + "themes"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, root.folder() + "themes/blue/\n");
    EXPECT_EQ(root.read("themes/blue/desktop0.ini"), root.read("blue/desktop0.ini"));

    kae::test::ToolRun again = kae::test::runKaeTheme(root, {"unpack", root.folder() + "b.zip", root.folder() + "themes"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("themes/blue' exists already"), std::string::npos) << again.err;

    // Begins with the signature of a zip end record, so looking at the first bytes is not enough
    // to reject it.
    root.write("junk.zip", "PK\x05\x06 not really");
    kae::test::ToolRun junk = kae::test::runKaeTheme(root, {"unpack", root.folder() + "junk.zip", root.folder() + "themes"});
    EXPECT_EQ(junk.status, 1);
    EXPECT_NE(junk.err.find("kae-theme unpack: junk.zip: not a zip archive"), std::string::npos) << junk.err;
    // Only blue is left in themes: neither refused unpack added an entry beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path() / "themes"), fs::directory_iterator()), 1);
}
