// kae-theme info on shape skins and kae-theme render, run as a user would
// run them: the pictures it writes are the core's drawing, and a damaged
// skin writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/formats/png.h"
#include "core/formats/vshape.h"
#include "core/graphics/shape_preview.h"
#include "core/graphics/shape_skin.h"
#include "support/picture_builder.h"
#include "support/run_tool.h"
#include "support/shape_skin_builder.h"

using namespace kae;
using test::ToolRun;

namespace {

// Gives the nine pieces different sizes, so that a swapped row or column shows up: the width 2 + i
// % 3 follows the column and the height 3 + i / 3 the row. Index 5 gives 4 by 4, which info lists
// as piece6=4x4.
std::array<Image, 9> pieces() {
    std::array<Image, 9> all;
    // The third argument reaches 25 * 8 = 200 at the last piece, so the cast to uint8_t loses
    // nothing.
    for (int i = 0; i < 9; ++i) all[size_t(i)] = test::skinPiece(2 + i % 3, 3 + i / 3, uint8_t(25 * i));
    return all;
}

Image readPng(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = test::readBytes(path);
    return formats::decodePng(bytes.data(), bytes.size(), path.string());
}

}  // namespace

// Packs the same pieces once as PNG and once as BMP and expects the same size list from both; the
// two outputs differ in the pieces= line alone. The upper-case name of the second file must not
// keep it from being reported as a vshape.
TEST(KaeThemeShapes, InfoListsThePieces) {
    test::ScratchFolder folder;
    std::array<Image, 9> all = pieces();
    // Index 4 is the middle piece. The placeholder takes the place of a 3 x 4 piece, so piece5 is
    // listed as 1x1.
    all[4] = test::placeholderPiece();
    test::writeBytes(folder.file("frame.vshape"), test::makeShapeSkin(all, test::PieceFile::PngRgb));
    test::writeBytes(folder.file("OLD.VSHAPE"), test::makeShapeSkin(all, test::PieceFile::Bmp24));
    const std::string sizes =
        "piece1=2x3\npiece2=3x3\npiece3=4x3\npiece4=2x4\npiece5=1x1\npiece6=4x4\npiece7=2x5\npiece8=3x5\npiece9=4x5\n";
    ToolRun png = test::runKaeTheme(folder, {"info", folder.file("frame.vshape").string()});
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.out, "format=vshape\npieces=png\n" + sizes);
    ToolRun bmp = test::runKaeTheme(folder, {"info", folder.file("OLD.VSHAPE").string()});
    EXPECT_EQ(bmp.status, 0) << bmp.err;
    EXPECT_EQ(bmp.out, "format=vshape\npieces=bmp\n" + sizes);
}

// The skin onto the preview colour at the size asked for, as a 24-bit PNG;
// the shape colour is silver and the preview colour black unless given.
TEST(KaeThemeShapes, RenderSkinDrawsTheSkinAtItsSize) {
    test::ScratchFolder folder;
    std::array<Image, 9> all = pieces();
    all[4] = test::placeholderPiece();
    // The same bytes go to the tool through the file and to the core's decoder below, so both
    // sides draw from one skin.
    std::vector<uint8_t> bytes = test::makeShapeSkin(all, test::PieceFile::PngRgb);
    test::writeBytes(folder.file("frame.vshape"), bytes);
    formats::ShapeSkin skin = formats::decodeShapeSkin(bytes.data(), bytes.size(), "frame.vshape");

    // The options of a run next to the colours they should lead to. Colours are numbers with red
    // in the lowest byte: 255 is red, 12632256 (0xC0C0C0) silver, 16711935 (0xFF00FF) magenta.
    struct Case {
        std::vector<std::string> options;
        uint32_t colour, preview;
    };
    // The first case passes no options and so pins the defaults; the second sets both colours.
    for (const Case& c : {Case{{}, 12632256, 0}, Case{{"--color", "255", "--preview", "16711935"}, 255, 16711935}}) {
        std::vector<std::string> args = {"render", "skin", folder.file("frame.vshape").string(), "37", "23",
                                         folder.file("out.png").string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ToolRun run = test::runKaeTheme(folder, args);
        // Must stop here on failure: in the second round out.png still holds the first round's
        // picture, which would be compared instead.
        ASSERT_EQ(run.status, 0) << run.err;
        Image written = readPng(folder.file("out.png"));
        EXPECT_EQ(written.pngColorType, PngColorType::Rgb);
        // The canvas starts out filled with the preview colour and the skin is drawn over it,
        // which is what the tool's picture has to match pixel by pixel.
        Image wanted(37, 23, rgbaFromColorRef(c.preview));
        graphics::drawShapeSkin(skin, wanted, 0, 0, 37, 23, c.colour, c.preview);
        EXPECT_EQ(written.width, 37);
        EXPECT_EQ(written.height, 23);
        EXPECT_EQ(written.pixels, wanted.pixels);
        // (18, 11) is the centre of 37 x 23. This check does not lean on drawShapeSkin, so it
        // would also notice a mistake shared by the tool and the expected picture.
        EXPECT_EQ(written.at(18, 11), rgbaFromColorRef(c.colour)) << "the middle is the shape colour";
    }
}

// A shape section as the page previews it: its box, its border, full width
// taking the box's width, a skin as its wallpaper.
TEST(KaeThemeShapes, RenderShapeDrawsThePagesPreview) {
    test::ScratchFolder theme;
    // Stored in lower case while shape_2 asks for Frame.vshape, so the name has to be found
    // without regard to case.
    test::writeBytes(theme.file("frame.vshape"), test::makeShapeSkin(pieces(), test::PieceFile::PngRgba));
    theme.write("desktop0.ini",
                "[desktop0]\r\ntype=0\r\n[shape_1]\r\ntype=16\r\nwidth=30\r\nheight=20\r\ncolor=255\r\n"
                "border width=2\r\nborder color=65280\r\nborder color 2=16711680\r\n"
                "[shape_2]\r\ntype=16\r\nwidth=10\r\nheight=8\r\nalign=17\r\npicture=Frame.vshape\r\n"
                "border width=150\r\n");
    std::string out = theme.file("shape.png").string();

    // The desktop is named without its .ini ending, followed by the section and the output file.
    // With no --box the picture takes the shape's own 30 x 20.
    ToolRun own = test::runKaeTheme(theme, {"render", "shape", theme.path().string(), "desktop0", "shape_1", out});
    ASSERT_EQ(own.status, 0) << own.err;
    Image picture = readPng(out);
    EXPECT_EQ(picture.width, 30);
    EXPECT_EQ(picture.height, 20);
    // The first border colour, 65280, is green and runs along the top row into the right corner at
    // (29, 0). One pixel lower, at (29, 1), the right side already shows the second colour,
    // 16711680, which is blue. The centre shows the fill.
    EXPECT_EQ(picture.at(0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(picture.at(29, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(picture.at(29, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(picture.at(15, 10), (Rgba{255, 0, 0, 255}));

    ToolRun boxed = test::runKaeTheme(
        theme, {"render", "shape", theme.folder(), "desktop0", "shape_2", out, "--box", "60x40", "--preview", "8421504"});
    // Both runs write to the same file, so a failed second run must end the test before the first
    // picture is read again.
    ASSERT_EQ(boxed.status, 0) << boxed.err;
    // Reads the section through the core as well, to draw the expected picture with the same box
    // and preview colour as on the command line.
    ini::IniFile file(theme.folder() + "desktop0.ini");
    graphics::ShapeLook look = graphics::readShapeLook(file, "shape_2");
    EXPECT_TRUE(look.fullWidth);
    // The section says 150, yet the look comes back with no border.
    EXPECT_EQ(look.borderWidth, 0);
    EXPECT_EQ(readPng(out).pixels, graphics::drawShapePreview(look, 60, 40, theme.folder(), 8421504).pixels);
    Image wide = readPng(out);
    // The shape is 8 high and sits at the top of the box, so row 9 is outside it. Column 59 is the
    // last of the 60, far beyond the section's own width of 10.
    EXPECT_EQ(wide.at(10, 9), (Rgba{128, 128, 128, 255})) << "below the shape: the preview colour";
    EXPECT_NE(wide.at(59, 0), (Rgba{128, 128, 128, 255})) << "full width: the skin's top-right corner at the box's edge";
}

// A damaged skin, a missing section and arguments that are no sizes give a
// message on standard error, a non-zero status and no picture.
TEST(KaeThemeShapes, FailuresWriteNothing) {
    test::ScratchFolder theme;
    std::vector<uint8_t> bytes = test::makeShapeSkin(pieces(), test::PieceFile::PngRgb);
    // Cuts the end off the skin. Rendering it directly and rendering shape_1, which uses it as its
    // picture, must both name the file.
    bytes.resize(bytes.size() - 25);
    test::writeBytes(theme.file("cut.vshape"), bytes);
    theme.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n[shape_1]\r\ntype=16\r\npicture=cut.vshape\r\n"
                                "[shape_2]\r\ntype=16\r\nwidth=wide\r\n");
    // No case may create this file, so one check for its absence serves the whole table without
    // cleaning up in between.
    std::string out = theme.file("out.png").string();
    std::string skin = theme.file("cut.vshape").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The cases with a bad size or colour also name the damaged skin, but the message about the
    // argument is the one expected. The same holds for the bad --box with shape_1.
    const Case cases[] = {
        {{"render", "skin", skin, "20", "20", out}, "cut.vshape"},
        {{"render", "shape", theme.folder(), "desktop0", "shape_1", out}, "cut.vshape: "},
        {{"render", "shape", theme.folder(), "desktop0", "shape_2", out}, "'wide' is not a valid integer value"},
        {{"render", "shape", theme.folder(), "desktop0", "shape_9", out}, "no section [shape_9]"},
        {{"render", "shape", theme.folder(), "form4", "shape_1", out}, "form4.ini: no such file"},
        {{"render", "skin", skin, "0", "20", out}, "the picture size 0 x 20 is not valid"},
        {{"render", "skin", skin, "20", "x", out}, "'x' is not a valid integer value"},
        {{"render", "skin", skin, "20", "20", out, "--color", "-1"}, "--color takes a colour value"},
        {{"render", "shape", theme.folder(), "desktop0", "shape_1", out, "--box", "20"}, "--box takes WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        ToolRun run = test::runKaeTheme(theme, c.args);
        EXPECT_NE(run.status, 0) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.says;
    }
}
