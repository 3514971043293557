// kae-theme info and convert, run as a user would run them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/image/empty_picture.h"
#include "support/picture_builder.h"
#include "support/run_tool.h"

using namespace kae;

namespace {

using test::ToolRun;

// Runs info and convert on small files made with the library's own encoders or the test builders.
// The info tests compare the whole output, so a renamed, missing or reordered field fails them.
// Damaged input must give a failing status, no output and an error with the file's name. The
// convert test chains runs, each reading what an earlier one wrote, and then checks that refused
// conversions leave no file and do not write through a link.
ToolRun runTool(const test::ScratchFolder& folder, const std::vector<std::string>& args) {
    return test::runKaeTheme(folder, args);
}

}  // namespace

TEST(KaeThemeInfo, ButtonFileFieldsOneALine) {
    test::ScratchFolder folder;
    formats::ButtonFile file;
    file.header.width = 90;
    file.header.height = 30;
    // Each colour fills a different byte (0xFF, 0xFF00, 0xFF0000), so swapped fields or swapped
    // channels show up in the output.
    file.header.fontColors = {255, 65280, 16711680};
    file.header.shadowColor = 8421504;
    file.header.iconSizes = {16, 24, 32};
    file.header.showIcon = 1;
    file.header.textFlags = 3;
    file.header.iconX = 4;
    // Negative positions are valid and must print with their sign, not as large unsigned numbers.
    file.header.iconY = -1;
    file.header.textX = -5;
    file.header.textY = 7;
    file.header.fontSize = 9;
    file.header.fontStyle = 1;
    file.header.fontName = "Tahoma";
    // Only the first state has a real picture. The other two are empty pictures, which the output
    // lists as 1x1.
    file.states = {test::patternImage(90, 30), graphics::emptyPicture(0), graphics::emptyPicture(0)};
    std::string path = folder.file("desktop0_button_1.vbtn").string();
    formats::writeButtonFile(path, file);

    ToolRun run = runTool(folder, {"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "format=vbtn\nwidth=90\nheight=30\nfontcolor1=255\nfontcolor2=65280\nfontcolor3=16711680\n"
              "shadow=8421504\niconsize1=16\niconsize2=24\niconsize3=32\nshowicon=1\ntextflags=3\n"
              "iconx=4\nicony=-1\ntextx=-5\ntexty=7\nfontsize=9\nfontstyle=1\nfontname=Tahoma\n"
              "state1=90x30\nstate2=1x1\nstate3=1x1\n");
}

TEST(KaeThemeInfo, PicturesAndStrips) {
    test::ScratchFolder folder;
    test::writeBytes(folder.file("strip.btn3"), formats::encodeBmp(test::patternImage(100, 20)));
    test::writeBytes(folder.file("odd.bmp"), formats::encodeBmp(test::patternImage(101, 3), formats::BmpDepth::Bits32));
    test::writeBytes(folder.file("alpha.png"), formats::encodePng(test::patternImage(8, 6)));
    // The upper-case suffix must not change the reported format. Without an alpha channel the
    // colour type is 2, against 6 for the file above.
    test::writeBytes(folder.file("plain.PNG"), formats::encodePng(test::patternImage(8, 6), formats::PngChannels::Rgb));
    test::JpegSpec grey;
    grey.width = 12;
    grey.height = 10;
    grey.components = 1;
    test::writeBytes(folder.file("grey.jpg"), test::makeJpeg(grey));
    struct Case {
        const char* file;
        const char* expected;
    };
    // A strip holds three states side by side, and a state's width is a third rounded to the
    // nearest pixel: 100 / 3 = 33.3 gives 33, while 101 / 3 = 33.7 gives 34. Three times 34 is
    // 102, one more than the strip has, so the rounded widths need not add up to the whole.
    const Case cases[] = {
        {"strip.btn3", "format=btn3\nwidth=100\nheight=20\nbits=24\nstate1=33x20\nstate2=33x20\nstate3=33x20\n"},
        {"odd.bmp", "format=bmp\nwidth=101\nheight=3\nbits=32\nstate1=34x3\nstate2=34x3\nstate3=34x3\n"},
        {"alpha.png", "format=png\nwidth=8\nheight=6\ncolortype=6\n"},
        {"plain.PNG", "format=png\nwidth=8\nheight=6\ncolortype=2\n"},
        {"grey.jpg", "format=jpeg\nwidth=12\nheight=10\nbits=8\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = runTool(folder, {"info", folder.file(c.file).string()});
        EXPECT_EQ(run.status, 0) << c.file << ": " << run.err;
        EXPECT_EQ(run.out, c.expected) << c.file;
    }
}

TEST(KaeThemeInfo, DamagedFilesFailWithTheErrorOnStandardError) {
    test::ScratchFolder folder;
    formats::ButtonFile file;
    file.states = {test::patternImage(4, 4), test::patternImage(4, 4), test::patternImage(4, 4)};
    std::vector<uint8_t> button = formats::encodeButtonFile(file);
    // The file loses its last 40 bytes, so it starts like a good one and breaks off before its
    // data are complete.
    test::writeBytes(folder.file("cut.vbtn"), std::vector<uint8_t>(button.begin(), button.end() - 40));
    test::writeBytes(folder.file("short.vbtn"), std::vector<uint8_t>(200, 0));
    std::vector<uint8_t> bmp = formats::encodeBmp(test::patternImage(9, 9));
    // The width of a BMP is a little-endian number at offset 18. Setting its two low bytes claims
    // 65535 pixels, far more than the file holds, so the reader must compare the size with the
    // data.
    bmp[18] = 0xff;
    bmp[19] = 0xff;  // width 65535 with the pixels of 9
    test::writeBytes(folder.file("wide.bmp"), bmp);
    std::vector<uint8_t> png = formats::encodePng(test::patternImage(9, 9));
    // The 8-byte signature and the 25-byte header chunk fit into 50 bytes. The size can therefore
    // be read, and yet info must fail without printing it.
    test::writeBytes(folder.file("cut.png"), std::vector<uint8_t>(png.begin(), png.begin() + 50));
    test::writeBytes(folder.file("notes.txt"), {'h', 'e', 'l', 'l', 'o'});
    // missing.png is never written, so it covers a file that cannot be opened.
    for (const char* name : {"cut.vbtn", "short.vbtn", "wide.bmp", "cut.png", "notes.txt", "missing.png"}) {
        ToolRun run = runTool(folder, {"info", folder.file(name).string()});
        EXPECT_NE(run.status, 0) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_NE(run.err.find(name), std::string::npos) << name << ": " << run.err;
    }
}

TEST(KaeThemeConvert, BetweenPngAndBmp) {
    test::ScratchFolder folder;
    Image original = test::patternImage(7, 5);
    test::writeBytes(folder.file("in.png"), formats::encodePng(original));
    std::string bmp32 = folder.file("out32.bmp").string(), back = folder.file("back.png").string();
    // The later steps read this output, so a failure has to end the test here. 32 bits keep a byte
    // for alpha, which lets the way back to PNG reproduce the pixels exactly.
    ASSERT_EQ(runTool(folder, {"convert", folder.file("in.png").string(), bmp32, "--bits", "32"}).status, 0);
    ASSERT_EQ(runTool(folder, {"convert", bmp32, back}).status, 0);
    std::vector<uint8_t> bytes = test::readBytes(back);
    EXPECT_EQ(formats::decodePng(bytes.data(), bytes.size(), back).pixels, original.pixels);

    std::string bmp24 = folder.file("out24.bmp").string();
    ASSERT_EQ(runTool(folder, {"convert", folder.file("in.png").string(), bmp24}).status, 0);
    bytes = test::readBytes(bmp24);
    // Without --bits the output has 24 bits.
    EXPECT_EQ(formats::decodeBmp(bytes.data(), bytes.size(), bmp24).bmpBitDepth, 24);

    // A damaged input or an unknown output type writes nothing.
    test::writeBytes(folder.file("bad.png"), {0x89, 'P', 'N', 'G'});
    // The input is only the first half of the PNG signature. The output must not be created before
    // the input has been decoded.
    EXPECT_NE(runTool(folder, {"convert", folder.file("bad.png").string(), folder.file("x.bmp").string()}).status, 0);
    EXPECT_NE(runTool(folder, {"convert", folder.file("in.png").string(), folder.file("x.gif").string()}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.bmp")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.gif")));

    // The folder of the output is the one written: a link there out of it is refused.
    std::filesystem::create_directories(folder.file("out"));
    test::writeBytes(folder.file("elsewhere.bmp"), {'o', 'l', 'd'});
    // The target is relative to the folder of the link, so it names the elsewhere.bmp written one
    // level above out.
    std::filesystem::create_symlink("../elsewhere.bmp", folder.file("out/linked.bmp"));
    ToolRun linked = runTool(folder, {"convert", folder.file("in.png").string(), folder.file("out/linked.bmp").string()});
    EXPECT_NE(linked.status, 0);
    EXPECT_NE(linked.err.find("linked.bmp"), std::string::npos) << linked.err;
    // Writing through the link would have replaced these three bytes, which a failing status alone
    // would not reveal.
    EXPECT_EQ(test::readBytes(folder.file("elsewhere.bmp")), (std::vector<uint8_t>{'o', 'l', 'd'}));
}
