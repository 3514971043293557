// kae-theme render desktop run as a theme's build would run it: the PNG is
// the canvas's own composition, scaled; bad arguments write nothing; a
// damaged picture is left out and named.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/graphics/desktop_render.h"
#include "support/picture_builder.h"
#include "support/run_tool.h"

using namespace kae;
using test::ToolRun;

namespace {

// Checks render desktop against the library's own drawing of the same theme. writeTheme() lays out
// the theme, the tool renders it to a PNG, and readPng() loads that for a pixel by pixel
// comparison with the composed and scaled image. The second test covers a damaged picture, which
// still gives a result, and bad arguments, which must give none. Both tests delete the output
// between runs, so a file found there comes from the latest one.
Image readPng(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = test::readBytes(path);
    return formats::decodePng(bytes.data(), bytes.size(), path.string());
}

// The desktop combines a wallpaper, a shape, an html box and a taskbar, so the comparison covers
// several kinds of item. The taskbar starts at 40 and is 8 high, which puts it on the bottom edge
// of the 64x48 screen used below.
void writeTheme(const test::ScratchFolder& theme) {
    std::vector<uint8_t> wall = formats::encodeBmp(test::patternImage(7, 5, true));
    // Built from iterators because the BMP holds zero bytes, where a C string would end.
    theme.write("wall.bmp", std::string(wall.begin(), wall.end()));
    theme.write("desktop0.ini", "[desktop0]\ntype=0\ncolor=4210752\nwallpaper=wall.bmp\nwallpaper style=1\n"
                                "wallpaper eff=5\n[shape_1]\ntype=16\nx=3\ny=4\nwidth=20\nheight=9\ncolor=255\n"
                                "[html_1]\ntype=17\nx=30\ny=2\nwidth=12\nheight=12\n"
                                "[taskbar]\ntype=11\ny=40\nwidth=64\nheight=8\n");
    theme.write("form3.ini", "[form3]\ntype=10\nwidthf=16\nheightf=12\ncolor=65280\n");
}

}  // namespace

TEST(KaeThemeRenderDesktop, WritesTheCanvasCompositionScaled) {
    test::ScratchFolder theme;
    writeTheme(theme);
    graphics::DesktopRenderer renderer(theme.folder());
    struct Case {
        std::vector<std::string> options;
        std::string file;
        theme::CanvasSize screen;
        // Has to repeat the number given to --scale, or 1 where the option is absent, since the
        // expected picture is scaled by it.
        int scale;
    } const cases[] = {
        {{"--screen", "64x48"}, "desktop0", {64, 48}, 1},
        {{"--screen", "64x48", "--scale", "3"}, "desktop0", {64, 48}, 3},
        {{"--scale", "2"}, "form3", {1024, 768}, 2},  // a form has its own size
    };
    for (const Case& c : cases) {
        std::string out = theme.file("out.png").string();
        // Forms are selected by 1000 plus their number, so 1003 stands for form3.ini and 0 for
        // desktop0.ini.
        std::vector<std::string> args = {"render", "desktop", theme.path().string(),
                                         c.file == "form3" ? "1003" : "0", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ToolRun run = test::runKaeTheme(theme, args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        Image written = readPng(out);
        // Scaling comes after composing, so 64x48 at scale 3 must equal the finished 192x144
        // enlargement, not items drawn at three times their size.
        Image wanted = graphics::scaleUp(graphics::composeDesktop(renderer.draw(c.file, c.screen)), c.scale);
        EXPECT_EQ(written.pngColorType, PngColorType::Rgb);
        // A differing size ends the test here, before the pixels are compared.
        ASSERT_EQ(written.width, wanted.width) << c.file;
        ASSERT_EQ(written.height, wanted.height);
        EXPECT_EQ(written.pixels, wanted.pixels) << c.file << " x" << c.scale;
        std::filesystem::remove(out);
    }
}

TEST(KaeThemeRenderDesktop, NamesWhatItLeavesOutAndRefusesBadArguments) {
    test::ScratchFolder theme;
    writeTheme(theme);
    // The signature is a valid one and the rest is not, so the file passes for a PNG and fails
    // only when decoded.
    theme.write("bad.png", "\x89PNG\r\n\x1a\nbroken");
    theme.write("desktop4.ini", "[desktop4]\ntype=0\nwallpaper=bad.png\n"
                                "[picture_1]\ntype=3\nx=1\ny=1\nwidth=5\nheight=5\npicture=bad.png\n");
    std::string out = theme.file("out.png").string();
    // Drawn in part: the picture is written, each part left out named once,
    // and a status of its own.
    ToolRun damaged = test::runKaeTheme(theme, {"render", "desktop", theme.path().string(), "4", out});
    // Status 3 lets a build tell a picture drawn in part from a complete one and from a failure.
    EXPECT_EQ(damaged.status, 3) << damaged.err;
    const std::string lines[] = {"left out: [desktop4]: bad.png", "left out: [picture_1]: bad.png"};
    for (const std::string& line : lines) {
        size_t at = damaged.err.find(line);
        EXPECT_NE(at, std::string::npos) << damaged.err;
        // The wallpaper and the picture item use the same damaged file, and each must be reported
        // once. If the first search found nothing, at + 1 wraps to 0 and this simply searches the
        // whole text again.
        EXPECT_EQ(damaged.err.find(line, at + 1), std::string::npos) << "named twice: " << damaged.err;
    }
    EXPECT_TRUE(std::filesystem::exists(out));
    std::filesystem::remove(out);

    struct Case {
        // These follow the theme folder on the command line. Scale 16 is within the allowed range
        // but is refused because the resulting picture would be too large, whereas 0 fails the
        // range itself. The last row leaves out the output path.
        std::vector<std::string> args;
        std::string says;
    } const cases[] = {
        {{"7", out}, "desktop7.ini: no such file"},
        {{"x", out}, "'x' is not a valid integer value"},
        {{"0", out, "--scale", "0"}, "--scale takes 1 to 16"},
        {{"0", out, "--scale", "16"}, "choose a smaller --scale"},
        {{"0", out, "--screen", "64"}, "--screen takes WIDTHxHEIGHT"},
        {{"0", out, "--screen", "0x5"}, "--screen takes 1 to 16384 a side"},
        {{"0", out, "--frame"}, "unknown option --frame"},
        {{"0", out, "-s"}, "unknown option -s"},
        {{"0"}, "usage: kae-theme render desktop"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", "desktop", theme.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = test::runKaeTheme(theme, args);
        EXPECT_NE(run.status, 0) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.says;
    }
}
