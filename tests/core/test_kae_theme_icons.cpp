// kae-theme icons and kae-theme icon, driven from outside as a script would:
// output, exit status and the PNG written.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "support/icon_builder.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace kae {
namespace {

using Outcome = test::ToolRun;

// Runs the icons and icon commands as a child process and checks exit status, both output streams
// and the picture written. Each test builds its input files in its own temporary folder, calls
// run() and compares the result. The fixture first stores a module with a blue icon where run()
// tells the tool the program folder is, so an icon reference that resolves nowhere else still has
// something to draw.
class KaeThemeIcons : public ::testing::Test {
protected:
    test::TempFolder root;

    // The fallback check in the drawing test expects this path and the blue of this module, so
    // both must stay in step with it.
    void SetUp() override { root.write("program/varnisk.exe", test::asText(builtInModule())); }

    // The module has one group, so index 0 draws blue and index 5 of the same file has nothing to
    // draw. The last test relies on both.
    static std::vector<uint8_t> builtInModule() {
        test::ModuleRecipe recipe;
        recipe.addSolidGroup(test::numbered(1), 1, {16, 32}, {0, 0, 255, 255});
        return test::makePe(recipe, false);
    }

    // Runs the tool with the editor's folder and Wine prefix inside the temporary folder.
    Outcome run(std::vector<std::string> args) {
        // All three variables point below the temporary folder, so the result does not depend on
        // what the user's machine has installed. root.folder() ends in a slash, hence the plain
        // concatenation.
        return test::runKaeTheme(root, args,
                                 {"VARNISK_PROGRAM_DIR=" + root.folder() + "program", "WINEPREFIX=" + root.folder() + "wine",
                                  "VARNISK_REGISTRY=" + root.folder() + "registry.reg"});
    }
};

TEST_F(KaeThemeIcons, ListsTheImagesOfAnIco) {
    std::vector<uint8_t> small = test::solidIconImage(16, 16, 4, {255, 0, 0, 255});
    std::vector<uint8_t> png = test::pngIconImage(256, 256, {0, 255, 0, 255});
    std::string ico = root.write("a.ico", test::asText(test::makeIco(
                                              {test::icoImage(small, 16, 16, 4), test::icoImage(png, 256, 256, 32)})));
    Outcome o = run({"icons", ico});
    EXPECT_EQ(o.status, 0) << o.err;
    // An ICO directory keeps a side in one byte, so 256 is stored and printed as 0. The 4-bit
    // image reports 16 colours (2 to the power 4) and the 32-bit one 0. The last column is the
    // position in the file.
    EXPECT_EQ(o.out, "ico 2\n  16 16 16 4 " + std::to_string(small.size()) + " 0\n  0 0 0 32 " +
                         std::to_string(png.size()) + " 1\n");
}

TEST_F(KaeThemeIcons, ListsTheGroupsOfModulesInStoredOrder) {
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(test::named("MAINICON"), 1, {16, 32});
    recipe.addSolidGroup(test::numbered(3), 3, {48});
    recipe.groups[1].entries[0].byteSize = 0;  // printed as stored
    // The byte counts are a 40-byte header, four bytes a pixel and a mask padded to four bytes a
    // row: 40 + 1024 + 64 = 1128 for 16 pixels, 40 + 4096 + 128 = 4264 for 32. Image ids run on
    // across the groups, so the second group starts at 3.
    std::string expected = "group 0 MAINICON 2\n  16 16 0 32 1128 1\n  32 32 0 32 4264 2\n"
                           "group 1 #3 1\n  48 48 0 32 0 3\n";
    // One recipe goes into three kinds of module, and one expected text serves them all: the
    // container must not show in the listing.
    for (const auto& [name, bytes] : {std::pair{"m.dll", test::makePe(recipe, false)},
                                      std::pair{"m64.exe", test::makePe(recipe, true)},
                                      std::pair{"lib.icl", test::makeNe(recipe)}}) {
        Outcome o = run({"icons", root.write(name, test::asText(bytes))});
        EXPECT_EQ(o.status, 0) << name << ": " << o.err;
        EXPECT_EQ(o.out, expected) << name;
    }
}

TEST_F(KaeThemeIcons, ErrorsGoToStandardErrorWithAFailingStatus) {
    std::string junk = root.write("junk.dll", "not a module at all");
    // The length is given because the literal holds zero bytes. The header announces five images
    // and the file ends right after it.
    std::string cut = root.write("cut.ico", std::string("\0\0\1\0\5\0", 6));
    for (const auto& args : {std::vector<std::string>{"icons", junk}, std::vector<std::string>{"icons", cut},
                             std::vector<std::string>{"icons", root.folder() + "missing.ico"},
                             std::vector<std::string>{"icon", "a.ico", "big", root.folder() + "o.png"},
                             std::vector<std::string>{"icon", "a.dll,x", "16", root.folder() + "o.png"}}) {
        Outcome o = run(args);
        EXPECT_NE(o.status, 0) << args[1];
        EXPECT_TRUE(o.out.empty()) << args[1];
        EXPECT_FALSE(o.err.empty()) << args[1];
    }
}

TEST_F(KaeThemeIcons, DrawsAReferenceOntoThePreviewColour) {
    test::IconPixels recipe;
    recipe.width = recipe.height = 32;
    // Half red, half transparent: the corner at 0,0 then tests the icon and the corner at 31,31
    // the background showing through.
    recipe.pixel = [](int x, int) { return x < 16 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0}; };
    // Stored as Star.ico but asked for as star.ico: the lookup must ignore case and report the
    // name as stored.
    root.write("theme/Star.ico", test::asText(test::makeIco({test::icoImage(test::makeIconImage(recipe), 32, 32, 32)})));
    std::string out = root.folder() + "star.png";

    Outcome o = run({"icon", "star.ico", "32", out, "--theme", root.folder() + "theme", "--background", "0x336699"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, root.folder() + "theme/Star.ico 0\n");
    std::vector<uint8_t> bytes = formats::readFile(out);
    Image png = formats::decodePng(bytes.data(), bytes.size(), out);
    ASSERT_EQ(png.width, 32);
    EXPECT_EQ(png.at(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(png.at(31, 31), (Rgba{0x33, 0x66, 0x99, 255}));

    // Found nowhere: the shell's built-in icons, drawn on black.
    o = run({"icon", "gone.ico", "24", out});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, root.folder() + "program/varnisk.exe 0\n");
    bytes = formats::readFile(out);
    png = formats::decodePng(bytes.data(), bytes.size(), out);
    EXPECT_EQ(png.at(12, 12), (Rgba{0, 0, 255, 255}));

    // The theme's decimal colour 0x00BBGGRR is the same colour as the hex RGB form.
    o = run({"icon", "star.ico", "32", out, "--theme", root.folder() + "theme", "--background", "10053171"});
    ASSERT_EQ(o.status, 0) << o.err;
    bytes = formats::readFile(out);
    EXPECT_EQ(formats::decodePng(bytes.data(), bytes.size(), out).at(31, 31), (Rgba{0x33, 0x66, 0x99, 255}));
    // Without this the picture of the previous run would still be there and the last check would
    // fail.
    std::filesystem::remove(out);

    // Nothing to draw: an error that names the cause, and no picture.
    o = run({"icon", "varnisk.exe,5", "16", out});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("'varnisk.exe,5' not drawn"), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace kae
