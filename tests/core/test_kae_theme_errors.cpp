// Every kae-theme command refused as a script meets it: the exit status its
// help documents, the cause on standard error, nothing on standard output and
// no file written.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/formats/png.h"
#include "support/picture_builder.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace kae {
namespace {

namespace fs = std::filesystem;

// One temporary folder serves the whole table, and each case runs the tool anew on it. Nothing is
// cleaned up between cases, so an output file left by one command also fails those after it; the
// first failure names the culprit.
TEST(KaeThemeErrors, FailingInvocationsSayWhyAndWriteNothing) {
    test::TempFolder root;
    // An editor's folder without the shell's built-in icons.
    fs::create_directories(root.file("program"));
    root.write("theme/desktop0.ini", "[desktop0]\r\ntype=0\r\n[shape_1]\r\ntype=16\r\n");
    // The eight signature bytes of a PNG followed by text, so the file can only be refused by
    // reading past its signature.
    root.write("theme/bad.png", "\x89PNG\r\n\x1a\nbroken");
    // A valid picture, so the convert cases that use it fail on their option or output name and
    // not on their input.
    const std::vector<uint8_t> png = formats::encodePng(test::patternImage(4, 3));
    // PNG data holds zero bytes, which would cut off a string built from a bare pointer; the
    // iterator range keeps the full length.
    root.write("theme/logo.png", std::string(png.begin(), png.end()));
    // root.folder() must end in a separator, as names are appended to it directly. theme has none
    // at its end, hence the slash in every path built from it.
    const std::string theme = root.folder() + "theme", ini = theme + "/desktop0.ini", out = root.folder() + "out.png";
    const std::string bmp = root.folder() + "out.bmp";

    // Status 2 goes with a malformed command line: an unknown command, kind or option, a missing
    // value or operand. Status 1 goes with a well-formed one whose value or file is refused. Some
    // cases hold two errors and fix which is reported: 16777216 is one above the largest colour,
    // 0xFFFFFF, and is named although none.vshape does not exist either.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    } const cases[] = {
        // An icon found nowhere is not a picture of the background alone.
        {{"icon", "home.ico", "32", out}, 1, "'home.ico' not drawn: Cannot open file"},
        {{"icon", "home.ico", "32", out, "--background", "#12345"}, 1, "--background takes a colour value in hexadecimal"},
        {{"icon", "home.ico", "32", out, "--background", "red"}, 1, "--background takes a colour value from 0"},
        {{"icon", "home.ico", "0", out}, 1, "the icon size 0 is not between 1 and 256"},
        {{"icon", "home.ico", "32", out, "--theme"}, 2, "--theme needs a value"},
        {{"icon", "home.ico", out}, 2, "usage: kae-theme icon REFERENCE SIZE OUT.png"},
        {{"render", "skin", theme + "/none.vshape", "8", "8", out, "--color", "16777216"}, 1,
         "--color takes a colour value from 0 to 16777215"},
        {{"render", "skin", theme + "/none.vshape", "8", "8", out}, 1, "none.vshape"},
        {{"render", "shape", theme, "desktop0", "shape_1", out, "--preview", "0xGG0000"}, 1,
         "--preview takes a colour value in hexadecimal"},
        {{"render", "clock", theme + "/none.vclock", "25:00:00", out}, 1, "the time must be HH:MM:SS"},
        {{"render", "clock", theme + "/none.vclock", "12:00:00", out, "--12"}, 2, "unknown option --12"},
        {{"render", "clock", theme + "/none.vclock", "12:00:00", out, "-1"}, 2,
         "usage: kae-theme render clock FILE.vclock"},
        {{"render", "frame", theme, out}, 2, "unknown kind 'frame'"},
        {{"convert", theme + "/bad.png", out}, 1, "bad.png"},
        {{"convert", theme + "/logo.png", bmp, "--bits", "16"}, 1, "--bits takes 24 or 32"},
        {{"convert", theme + "/logo.png", bmp, "--depth", "24"}, 2, "unknown option --depth"},
        {{"convert", theme + "/logo.png", root.folder() + "out.gif"}, 1, "the output must end in .png or .bmp"},
        {{"info", theme + "/bad.png"}, 1, "bad.png"},
        {{"info", theme + "/logo.png", "--jsn"}, 2, "unknown option --jsn"},
        {{"icons", theme + "/logo.png", "-j"}, 2, "unknown option -j"},
        {{"tree", theme, "--json", "-x"}, 2, "unknown option -x"},
        {{"tree", root.folder() + "none"}, 1, "No theme folder"},
        {{"check", root.folder() + "none"}, 1, "is not a folder"},
        {{"check", theme, "--quiet"}, 2, "unknown option --quiet"},
        {{"menu", theme + "/none.mnu"}, 1, "none.mnu"},
        {{"menu"}, 2, "usage: kae-theme menu FILE"},
        {{"ini", "set", ini, "shape_1", "x"}, 2, "usage: kae-theme ini"},
        {{"ini", "set", ini, "shape_1", "x", "--force"}, 2, "unknown option --force"},
        {{"ini", "getint", ini, "shape_1", "x", "none"}, 1, "'none' is not a valid integer value"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"help", "frobnicate"}, 2, "no command 'frobnicate'"},
    };
    // Taken after the setup and before the first run, since the ini cases are given this very
    // file.
    const std::string iniBefore = root.read("theme/desktop0.ini");
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        // Lives until the end of the iteration, so each failed expectation below prints the
        // command it belongs to.
        SCOPED_TRACE(line);
        // Both variables lead into the temporary folder, to the empty program folder and to a wine
        // folder the test never creates. Icons installed on the machine running the test could
        // otherwise turn up and make the home.ico cases succeed.
        test::ToolRun run = test::runKaeTheme(
            root, c.args, {"VARNISK_PROGRAM_DIR=" + root.folder() + "program", "WINEPREFIX=" + root.folder() + "wine"});
        EXPECT_EQ(run.status, c.status) << run.err;
        // says is only a fragment of the message, so the wording around it may change without
        // touching the table.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(bmp));
    }
    EXPECT_EQ(root.read("theme/desktop0.ini"), iniBefore);
}

// Each value is set and then read back by a second run. -5 passes as a value by itself, while
// -left needs the -- before it. In the last case the first -- ends the options and the second is
// the value stored.
TEST(KaeThemeErrors, NumbersAndOperandsAfterDoubleDashAreNoOptions) {
    test::TempFolder root;
    const std::string ini = root.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string value;
    } const cases[] = {
        {{"ini", "set", ini, "desktop0", "x", "-5"}, "-5"},
        {{"ini", "set", ini, "desktop0", "x", "--", "-left"}, "-left"},
        {{"ini", "set", ini, "desktop0", "x", "--", "--"}, "--"},
    };
    // The cases share one file and one key, so each must replace the value of the case before; a
    // set that did nothing would show up as the old value.
    for (const Case& c : cases) {
        test::ToolRun set = test::runKaeTheme(root, c.args);
        // Asserted, not expected: after a failed set the get below would only report a stale or
        // absent value.
        ASSERT_EQ(set.status, 0) << set.err;
        test::ToolRun get = test::runKaeTheme(root, {"ini", "get", ini, "desktop0", "x"});
        EXPECT_EQ(get.out, c.value + "\n");
    }
}

}  // namespace
}  // namespace kae
