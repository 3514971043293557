// kae-theme for scripts: --json output of tree, info and icons, and the help
// of each command.

#include <gtest/gtest.h>

#include "core/formats/png.h"
#include "support/picture_builder.h"
#include "support/run_tool.h"

using kae::test::runKaeTheme;

// Checks what scripts rely on: the JSON forms of info, tree and icons, and the help texts. info
// and icons print one short object, which is compared whole. The tree is longer, so it is searched
// for the fragments that matter. The help tests look at how a text begins and which phrases it
// contains, leaving its wording free.
TEST(KaeThemeJson, InfoTreeAndIconsAsJson) {
    kae::test::ScratchFolder scratch;
    const std::string png = scratch.file("logo.png").string();
    kae::test::writeBytes(png, kae::formats::encodePng(kae::test::patternImage(3, 2)));
    kae::test::ToolRun info = runKaeTheme(scratch, {"info", png, "--json"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, "{\"format\": \"png\", \"width\": 3, \"height\": 2, \"colortype\": 6}\n");

    // Section names in a code page are not UTF-8: each such byte is the character of its number.
    const std::string theme = scratch.file("theme").string();
    std::filesystem::create_directories(theme);
    scratch.write("theme/desktop0.ini", "[desktop0]\r\ntype=0\r\n[b\xE4\"\\]\r\ntype=1\r\n");
    kae::test::ToolRun tree = runKaeTheme(scratch, {"tree", theme, "--json"});
    EXPECT_EQ(tree.status, 0) << tree.err;
    EXPECT_NE(tree.out.find("{\"depth\": 0, \"image\": 17, \"text\": \"desktop0\", \"selected\": true}"),
              std::string::npos)
        << tree.out;
    // The byte 0xE4 becomes the character U+00E4, which is C3 A4 in UTF-8, while the quote and the
    // backslash of the section name each get a backslash before them.
    EXPECT_NE(tree.out.find("\"text\": \"b\xC3\xA4\\\"\\\\\""), std::string::npos) << tree.out;
    // rfind from position 0 can only match at the start, so this means "begins with".
    EXPECT_EQ(tree.out.rfind("{\n  \"object\": [", 0), 0u);

    // An ICO by hand: six bytes of header with a count of one, then the first half of the entry,
    // giving 16 by 16, no colour count, one plane and 32 bits.
    std::vector<uint8_t> ico{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    std::vector<uint8_t> image = kae::formats::encodePng(kae::test::patternImage(16, 16));
    // The entry ends with the image's size and offset, lowest byte first. The offset is 22, the 6
    // bytes of header plus 16 of the entry, so the image must follow directly.
    for (uint32_t v : {uint32_t(image.size()), 22u})
        for (int i = 0; i < 4; ++i) ico.push_back(uint8_t(v >> (8 * i)));
    ico.insert(ico.end(), image.begin(), image.end());
    kae::test::writeBytes(scratch.file("a.ico"), ico);
    kae::test::ToolRun icons = runKaeTheme(scratch, {"icons", scratch.file("a.ico").string(), "--json"});
    EXPECT_EQ(icons.status, 0) << icons.err;
    EXPECT_EQ(icons.out, "{\"kind\": \"ico\", \"entries\": [{\"width\": 16, \"height\": 16, \"colors\": 0, \"bits\": 32, "
                         "\"bytes\": " + std::to_string(image.size()) + ", \"id\": 0}]}\n");
}

TEST(KaeThemeJson, EveryCommandTellsItsArguments) {
    kae::test::ScratchFolder scratch;
    for (const char* command : {"ini", "tree", "icons", "icon", "info", "convert", "render", "menu", "check"}) {
        // Both ways of asking must print the help to standard output and succeed.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{command, "--help"}, std::vector<std::string>{"help", command}}) {
            kae::test::ToolRun run = runKaeTheme(scratch, args);
            EXPECT_EQ(run.status, 0) << command;
            EXPECT_EQ(run.out.rfind(std::string("usage: kae-theme ") + command, 0), 0u) << run.out;
            // The usage prefix alone is about 20 characters, so this asks for a real explanation
            // after it.
            EXPECT_GT(run.out.size(), 80u) << command;
        }
    }
}

TEST(KaeThemeJson, TheListOfCommandsShowsEveryFormAndOption) {
    kae::test::ScratchFolder scratch;
    kae::test::ToolRun run = runKaeTheme(scratch, {"--help"});
    ASSERT_EQ(run.status, 0);
    // The entries ending in a line break also prove that no further option follows on that line.
    for (const char* line : {"  info FILE [--json]\n", "  icons FILE [--json]\n", "  tree THEME [DESKTOP SELECTOR MODE] [--json]\n",
                             "  check THEME [--json]\n", "  render skin ", "  render shape ", "  render clock ",
                             "  render desktop ", "[--background COLOUR]", "0x00BBGGRR", "#RRGGBB", "exit status:",
                             "  3  render desktop"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
}
