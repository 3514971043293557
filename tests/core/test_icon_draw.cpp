// Choosing the icon image for a size, drawing it (alpha blending, AND/XOR,
// scaling), the offered sizes and menu icons.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/error.h"
#include "core/graphics/icon_draw.h"
#include "core/graphics/icon_image.h"
#include "support/icon_builder.h"
#include "support/temp_folder.h"

namespace kae::graphics {
namespace {

using formats::IconDirEntry;
using test::entryFor;
using test::icoImage;
using test::solidIconImage;

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const Rgba kBackground{200, 100, 50, 255};

std::vector<uint8_t> icoOfSolids(const std::vector<std::pair<int, Rgba>>& images, int bitCount = 32) {
    std::vector<test::IcoImage> list;
    for (auto [w, c] : images) list.push_back(icoImage(solidIconImage(w, w, bitCount, c), w, w, bitCount));
    return test::makeIco(list);
}

// The size is both the icon size asked for and the canvas size, so the icon should fill the
// canvas. The draw result is dropped; callers judge by the pixels.
Image drawIco(const std::vector<uint8_t>& file, int size, Rgba background = kBackground) {
    Image canvas(size, size, background);
    drawIcoIcon(file, "t.ico", size, canvas, 0, 0);
    return canvas;
}

// Both choosers step down from the wanted size until an entry has that width, and take entry 0 if
// none does. They differ on duplicates: the .ico chooser takes the largest byte size and the first
// of equals, the group chooser the last entry that is not 0 bytes long. Asked for 20 with widths
// 64 and 16, both find no 20, have no step down from it, and return 0, the 64.
TEST(IconChoice, StepsDownThroughTheSystemSizes) {
    struct Case {
        std::vector<std::pair<int, uint32_t>> entries;  // width, byte size
        int size;
        size_t ico, group;
    };
    const Case cases[] = {
        {{{16, 1}, {32, 1}, {48, 1}}, 24, 0, 0},         // 24 steps down to 16
        {{{16, 1}, {32, 1}, {48, 1}}, 128, 2, 2},        // 128, 96, 72, 64, then 48
        {{{32, 744}, {32, 4264}}, 32, 1, 1},             // the larger / the later
        {{{32, 4264}, {32, 744}}, 32, 0, 1},
        {{{32, 500}, {32, 500}}, 32, 0, 1},              // the first of equal ones / the later
        {{{32, 100}, {32, 0}}, 32, 0, 0},                // a group skips 0-sized entries
        {{{48, 0}, {32, 0}}, 48, 0, 0},                  // all 0: the first entry
        {{{8, 1}, {64, 1}}, 16, 0, 0},                   // the search stops at 16
        {{{64, 1}, {8, 1}}, 8, 1, 1},                    // 8 itself is searched
        {{{64, 1}, {20, 1}}, 20, 1, 1},                  // a size outside the list is searched once
        {{{64, 1}, {16, 1}}, 20, 0, 0},                  // and has no smaller size
        {{{0, 9000}, {48, 1}}, 256, 0, 0},               // a width of 0 counts as 256
    };
    for (const Case& c : cases) {
        std::vector<IconDirEntry> entries;
        for (auto [w, bytes] : c.entries) entries.push_back(entryFor(w, w, 32, bytes));
        EXPECT_EQ(chooseIcoEntry(entries, c.size), c.ico) << "size " << c.size;
        EXPECT_EQ(chooseGroupEntry(entries, c.size), c.group) << "size " << c.size;
    }
    EXPECT_FALSE(chooseIcoEntry({}, 16));
    EXPECT_FALSE(chooseGroupEntry({}, 16));
    EXPECT_EQ(nextSmallerIconSize(128), 96);
    // The step from 16 to 8 exists here; stopping at 16 is left to the choosers. 0 means the end
    // of the list or, as with 100, a size not in it.
    EXPECT_EQ(nextSmallerIconSize(16), 8);
    EXPECT_EQ(nextSmallerIconSize(8), 0);
    EXPECT_EQ(nextSmallerIconSize(100), 0);
}

// At 32 x 32 the 32-bit image has 40 + 4096 + 128 = 4264 bytes (header, pixels, mask) and the
// 4-bit one 40 + 64 + 512 + 128 = 744, with its palette. The .ico is tried in both orders, so its
// result cannot come from the position.
TEST(IconChoice, TwoImagesOfOneWidthPickTheLargerInAnIcoAndTheLaterInAModule) {
    std::vector<uint8_t> deep = solidIconImage(32, 32, 32, kGreen);   // the larger
    std::vector<uint8_t> shallow = solidIconImage(32, 32, 4, kRed);
    Image ico = drawIco(test::makeIco({icoImage(shallow, 32, 32, 4), icoImage(deep, 32, 32, 32)}), 32);
    EXPECT_EQ(ico.at(3, 3), kGreen);
    ico = drawIco(test::makeIco({icoImage(deep, 32, 32, 32), icoImage(shallow, 32, 32, 4)}), 32);
    EXPECT_EQ(ico.at(3, 3), kGreen);

    test::ModuleRecipe recipe;
    test::IconPixels p4, p32;
    p4.width = p4.height = p32.width = p32.height = 32;
    p4.bitCount = 4;
    // With the smaller image last, a rule by size would give green, and the rule by position gives
    // red.
    recipe.addGroup(test::numbered(1), 1, {{deep, p32}, {shallow, p4}});
    std::vector<uint8_t> module = test::makePe(recipe, false);
    Image canvas(32, 32, kBackground);
    ASSERT_TRUE(drawModuleIcon(module, "m.dll", 0, 32, canvas, 0, 0).drawn);
    EXPECT_EQ(canvas.at(3, 3), kRed);  // the later entry, though smaller
}

// 24 steps down to 16, so the red image is enlarged by 1.5 and the 32 is not reduced. Looking at
// the whole canvas also shows that the last row and column are filled.
TEST(IconDraw, TwentyFourFromSixteenThirtyTwoFortyEightDrawsSixteenScaled) {
    Image canvas = drawIco(icoOfSolids({{16, kRed}, {32, kGreen}, {48, kBlue}}), 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(canvas.at(x, y), kRed) << x << "," << y;
}

TEST(IconDraw, AlphaBlendsWithTheShellsFormulas) {
    const uint8_t alphas[] = {0, 1, 77, 128, 254, 255};
    const Rgba source{10, 130, 250, 0};
    for (uint8_t a : alphas) {
        Rgba s = source;
        s.a = a;
        std::vector<uint8_t> file = icoOfSolids({{16, s}});
        // Equal size: d - round((d - s) * a).
        Image same = drawIco(file, 16);
        auto equalSize = [a](int d, int sc) { return uint8_t(d - std::lround((d - sc) * (a / 255.0))); };
        EXPECT_EQ(same.at(7, 7), (Rgba{equalSize(200, 10), equalSize(100, 130), equalSize(50, 250), 255}))
            << int(a);
        // Scaled: round(d * (1 - a)) + round(s * a).
        Image scaled = drawIco(file, 24);
        // Rounds the two parts separately, so the result can differ by one from the equal-size
        // formula: with alpha 1, a background of 100 and a source of 130, this gives 100 + 1 =
        // 101, the other 100 - 0 = 100. Merging the two paths would change pixels.
        auto blend = [a](int d, int sc) {
            return uint8_t(std::lround(d * (1 - a / 255.0)) + std::lround(sc * (a / 255.0)));
        };
        EXPECT_EQ(scaled.at(11, 11), (Rgba{blend(200, 10), blend(100, 130), blend(50, 250), 255})) << int(a);
    }
    EXPECT_EQ(drawIco(icoOfSolids({{16, {1, 2, 3, 0}}}), 16).at(0, 0), kBackground);
    EXPECT_EQ(drawIco(icoOfSolids({{16, {1, 2, 3, 255}}}), 16).at(0, 0), (Rgba{1, 2, 3, 255}));
}

TEST(IconDraw, ThirtyTwoBitRowsAreBottomUpAndScaledWithAlpha) {
    test::IconPixels recipe;
    recipe.width = recipe.height = 16;
    // y counts from the top here, while the rows of the bitmap are stored from the bottom; a
    // reader that did not turn them would put blue at 0, 0.
    recipe.pixel = [](int x, int y) { return y < 8 ? (x < 8 ? kRed : Rgba{0, 0, 0, 0}) : kBlue; };
    std::vector<uint8_t> file = test::makeIco({icoImage(test::makeIconImage(recipe), 16, 16, 32)});
    Image same = drawIco(file, 16);
    EXPECT_EQ(same.at(0, 0), kRed);
    EXPECT_EQ(same.at(15, 0), kBackground);
    EXPECT_EQ(same.at(0, 15), kBlue);
    Image big = drawIco(file, 32);
    EXPECT_EQ(big.at(0, 0), kRed);
    EXPECT_EQ(big.at(31, 0), kBackground);
    EXPECT_EQ(big.at(31, 31), kBlue);
    // Transparent pixels lend no colour: the edge between red and clear stays red.
    Image small = drawIco(file, 8, {0, 0, 0, 255});
    EXPECT_EQ(small.at(0, 0), kRed);
}

TEST(IconDraw, OtherDepthsUseTheAndMaskAndXorColours) {
    // Left half: mask 1, colour 0 (background shows); right half: mask 0,
    // colour red; bottom-left corner: mask 1 with a colour (background XOR colour).
    for (int bits : {1, 4, 8, 16, 24}) {
        test::IconPixels recipe;
        recipe.width = recipe.height = 16;
        recipe.bitCount = bits;
        bool palette = bits <= 8;
        if (palette) {
            recipe.palette = {{0, 0, 0, 0}, kRed};
            // 0 colours used stands for a full table, 2 or 16 entries at 1 or 4 bits. The 8-bit
            // image declares 2, and a reader that assumed 256 would take pixels for palette.
            recipe.colorsUsed = bits == 8 ? 2 : 0;  // an 8-bit image with a short palette
            if (bits != 8) recipe.palette.resize(size_t(1) << bits);
        }
        // For palette depths the first channel of the pixel value is the palette index, here 1 for
        // red; none is then index 0, black.
        Rgba red = palette ? Rgba{1, 0, 0, 0} : kRed, none{};
        recipe.pixel = [=](int x, int y) { return (x >= 8 || (x < 2 && y >= 14)) ? red : none; };
        recipe.keep = [](int x, int) { return x < 8; };
        std::vector<uint8_t> file = test::makeIco({icoImage(test::makeIconImage(recipe), 16, 16, bits)});
        for (int size : {16, 32}) {
            Image canvas = drawIco(file, size);
            int unit = size / 16;
            EXPECT_EQ(canvas.at(4 * unit, 0), kBackground) << bits << " bits at " << size;
            EXPECT_EQ(canvas.at(12 * unit, 0), kRed) << bits << " bits at " << size;
            // Red is 255 in the first channel and 0 in the other two, so the XOR turns 200 into 55
            // and leaves 100 and 50.
            EXPECT_EQ(canvas.at(0, 15 * unit), (Rgba{200 ^ 255, 100, 50, 255})) << bits << " bits at " << size;
        }
    }
}

// 255 is stored as 31 and must come back as 255, not as 31 * 8 = 248; 8 is stored as 1 and comes
// back as 8.
TEST(IconDraw, SixteenBitColoursAreFiveBitsEach) {
    std::vector<uint8_t> file = icoOfSolids({{16, {255, 8, 0, 255}}}, 16);
    EXPECT_EQ(drawIco(file, 16).at(3, 3), (Rgba{255, 8, 0, 255}));
}

TEST(IconDraw, PngEntriesAndLargeImagesAreDecodedAndScaled) {
    std::vector<uint8_t> png = test::pngIconImage(256, 256, {0, 128, 255, 255});
    std::vector<uint8_t> file = test::makeIco({icoImage(png, 256, 256, 32)});
    EXPECT_EQ(drawIco(file, 48).at(24, 24), (Rgba{0, 128, 255, 255}));
    std::vector<uint8_t> big = test::makeIco({icoImage(solidIconImage(200, 200, 32, kGreen), 200, 200, 32)});
    EXPECT_EQ(drawIco(big, 32).at(31, 31), kGreen);
}

TEST(IconDraw, TheImagesOwnHeaderGivesTheRealSize) {
    // A 0 x 0 directory entry for a 40 x 24 image (not 256 at all).
    std::vector<uint8_t> file = test::makeIco({icoImage(solidIconImage(40, 24, 32, kBlue), 0, 0, 32)});
    // The entry counts as 256 wide, and a decoder that believed it would read far past the 40 x 24
    // pixels. The picture is stretched to the square in both directions, so both corners are blue.
    Image canvas = drawIco(file, 32);
    EXPECT_EQ(canvas.at(0, 0), kBlue);
    EXPECT_EQ(canvas.at(31, 31), kBlue);
}

TEST(IconDraw, IsClippedToTheCanvasAndLeavesTheRestAlone) {
    std::vector<uint8_t> file = icoOfSolids({{16, kRed}});
    Image canvas(20, 20, kBackground);
    // The icon covers columns -8 to 7 and rows 10 to 25, of which columns 0 to 7 and rows 10 to 19
    // are on the canvas. The probes lie just inside and just outside these edges.
    ASSERT_TRUE(drawIcoIcon(file, "t.ico", 16, canvas, -8, 10).drawn);
    EXPECT_EQ(canvas.at(0, 10), kRed);
    EXPECT_EQ(canvas.at(7, 19), kRed);
    EXPECT_EQ(canvas.at(8, 10), kBackground);
    EXPECT_EQ(canvas.at(0, 9), kBackground);
    // Being wholly outside the canvas is not a failure: the icon counts as drawn.
    EXPECT_TRUE(drawIcoIcon(file, "t.ico", 16, canvas, 100, 100).drawn);
}

TEST(IconDraw, DamagedImagesAreRefused) {
    // This image is 40 bytes of header, 64 of palette, 128 of pixels and 64 of mask, 296 in all;
    // the cuts below are counted from that.
    std::vector<uint8_t> good = solidIconImage(16, 16, 4, kRed);
    // Overwrites bytes in a fresh copy, so the damage of one case does not reach the next. The
    // offsets are those of the bitmap header: 0 its size, 4 width, 8 height, 14 bits per pixel, 16
    // compression, all little-endian.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"short header", with(0, {12, 0, 0, 0})},
        {"header longer than the image", with(0, {0, 0, 1, 0})},
        {"3 bits per pixel", with(14, {3, 0})},
        {"run-length compressed", with(16, {2, 0, 0, 0})},
        {"width 0", with(4, {0, 0, 0, 0})},
        {"height 1 (half of it is 0)", with(8, {1, 0, 0, 0})},
        {"width too large", with(4, {0, 0, 1, 0})},
        {"mask cut", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"pixels cut", std::vector<uint8_t>(good.begin(), good.begin() + 40 + 64 + 10)},
        {"broken PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}},
    };
    // The same bytes fail in two ways: the decoder throws, while drawing from a module reports
    // drawn as false and leaves the canvas as it was.
    for (const auto& [what, bytes] : cases) {
        EXPECT_THROW(decodeIconImage(bytes, "i.ico"), FormatError) << what;
        test::ModuleRecipe recipe;
        test::IconPixels p;
        recipe.addGroup(test::numbered(1), 1, {{bytes, p}});
        Image canvas(16, 16, kBackground);
        EXPECT_FALSE(drawModuleIcon(test::makePe(recipe, false), "m.dll", 0, 16, canvas, 0, 0).drawn) << what;
        EXPECT_EQ(canvas.at(0, 0), kBackground);
    }
    // A 32-bit image needs no mask.
    std::vector<uint8_t> noMask = solidIconImage(16, 16, 32, kRed);
    // A mask row of 16 one-bit pixels takes 2 bytes, padded to 4, so the last 64 bytes are the
    // mask.
    noMask.resize(noMask.size() - 64);
    EXPECT_NO_THROW(decodeIconImage(noMask, "i.ico"));
}

class IconFiles : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the tests do not share a folder
    // object.
    test::TempFolder root;
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        return root.write(name, test::asText(bytes));
    }
};

TEST_F(IconFiles, OffersTheSizesOfAnIcoInItsOwnOrder) {
    struct Case {
        std::vector<int> widths;
        std::vector<std::string> offered;
    };
    // Duplicates are listed once, and 256 drops out because it is stored as 0. The order is by
    // text, so 8 follows 48, but 128 comes last.
    const Case cases[] = {
        {{16, 32, 48, 128}, {"16", "32", "48", "128"}},
        {{128, 48}, {"16", "32", "48", "128"}},  // 16 and 32 are always offered
        {{256, 48, 24, 8, 48}, {"16", "24", "32", "48", "8"}},  // sorted as texts, "0" left out
        {{64}, {"16", "32", "64"}},
    };
    for (const Case& c : cases) {
        std::vector<test::IcoImage> images;
        // The images are 1 x 1 whatever the entry says, so the sizes must come from the directory.
        for (int w : c.widths) images.push_back(icoImage(solidIconImage(1, 1, 32, kRed), w, w, 32));
        EXPECT_EQ(listIconSizes(write("sizes.ico", test::makeIco(images))), c.offered);
    }
    // No such .dll was written here: the name alone is enough for the two fixed sizes, while an
    // .ico has to exist.
    EXPECT_EQ(listIconSizes(root.folder() + "shell32.dll"), (std::vector<std::string>{"16", "32"}));
    EXPECT_THROW(listIconSizes(root.folder() + "missing.ico"), FileError);
}

// The two kinds of source fail differently. A module that is missing, or has no group of that
// number, gives drawn as false; a missing or damaged .ico throws. Groups are counted from 0, so 1
// is B.
TEST_F(IconFiles, DrawIconOpensIcoFilesAndModulesByExtension) {
    std::string ico = write("a.ICO", icoOfSolids({{16, kRed}}));
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(test::named("A"), 1, {16}, kGreen);
    recipe.addSolidGroup(test::named("B"), 2, {16}, kBlue);
    std::string dll = write("m.dll", test::makePe(recipe, true));

    Image canvas(16, 16, kBackground);
    EXPECT_TRUE(drawIcon(ico, 9, 16, canvas, 0, 0).drawn);  // the number does not matter for .ico
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_TRUE(drawIcon(dll, 1, 16, canvas, 0, 0).drawn);
    EXPECT_EQ(canvas.at(0, 0), kBlue);

    canvas = Image(16, 16, kBackground);
    EXPECT_FALSE(drawIcon(dll, 2, 16, canvas, 0, 0).drawn);      // past the last group
    EXPECT_FALSE(drawIcon(dll, 65535, 16, canvas, 0, 0).drawn);  // a negative number
    EXPECT_FALSE(drawIcon(root.folder() + "none.exe", 0, 16, canvas, 0, 0).drawn);
    EXPECT_FALSE(drawIcon(root.folder(), 0, 16, canvas, 0, 0).drawn);  // a folder
    EXPECT_THROW(drawIcon(root.folder() + "none.ico", 0, 16, canvas, 0, 0), FileError);
    EXPECT_THROW(drawIcon(write("bad.ico", {0, 0, 1, 0, 9}), 0, 16, canvas, 0, 0), FormatError);
}

TEST_F(IconFiles, MenuIconsComeFromIcoAndIclFilesOnly) {
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(test::numbered(1), 1, {16}, kRed);
    recipe.addSolidGroup(test::numbered(2), 2, {16}, kGreen);
    recipe.addSolidGroup(test::numbered(3), 3, {16}, kBlue);
    // The same icons go into the .icl, the .dll and the .exe, so a refusal below comes from the
    // kind of file, not from its icons.
    write("theme/icons32.icl", test::makeNe(recipe));
    write("theme/same.dll", test::makePe(recipe, false));
    // The 32 stands first and is blue, so green shows that the 16 was chosen.
    write("theme/one.ico", icoOfSolids({{32, kBlue}, {16, kGreen}}));
    write("program/varnisk.exe", test::makePe(recipe, false));
    theme::IconSearchFolders folders;
    folders.themePath = root.folder() + "theme/";
    folders.programPath = root.folder() + "program/";

    struct Case {
        const char* reference;
        // -1 means no explicit number, and the one after the comma counts; 0 is a real number and
        // overrides the comma, giving the red first group.
        int explicitNumber;
        bool drawn;
        Rgba colour;
    };
    const Case cases[] = {
        {"icons32.icl", 2, true, kBlue},       // the explicit number
        {"icons32.icl,1", -1, true, kGreen},   // the reference's number
        {"icons32.icl,1", 0, true, kRed},
        {"one.ico", 2, true, kGreen},          // always 16 pixels
        {"same.dll,1", -1, false, kBackground},
        {"none.ico", -1, false, kBackground},  // the built-in icons are an .exe
    };
    for (const Case& c : cases) {
        Image canvas(20, 20, kBackground);
        // Placed at 2, 2, a 16-pixel icon ends at 17, so 17 must have the icon's colour and 18
        // still the background.
        IconDrawResult result = drawMenuIcon(canvas, c.reference, c.explicitNumber, 2, 2, folders);
        EXPECT_EQ(result.drawn, c.drawn) << c.reference;
        EXPECT_EQ(canvas.at(17, 17), c.colour) << c.reference;
        EXPECT_EQ(canvas.at(18, 18), kBackground) << c.reference;
    }
    Image canvas(20, 20);
    // A missing file named without a folder gives drawn as false, as in the table; with a folder
    // in the reference the error reaches the caller.
    EXPECT_THROW(drawMenuIcon(canvas, "sub\\none.ico", -1, 0, 0, folders), FileError);  // not replaced
}

// The fuzz seeds come from the builder; each must be a readable, drawable
// file. KAE_WRITE_ICON_CORPUS=DIR writes them to DIR/ico, DIR/pe and DIR/ne.
TEST(IconSeedCorpus, EverySeedDrawsAnIcon) {
    const char* target = std::getenv("KAE_WRITE_ICON_CORPUS");
    for (const char* kind : {"ico", "pe", "ne"}) {
        for (const auto& [name, bytes] : test::iconSeedCorpus(kind)) {
            EXPECT_LT(bytes.size(), 8192u) << name;
            Image canvas(16, 16, kBackground);
            // Modules are asked for group 1, the second one, so a seed with a single group would
            // fail here.
            IconDrawResult result = std::string(kind) == "ico"
                                        ? drawIcoIcon(bytes, name, 16, canvas, 0, 0)
                                        : drawModuleIcon(bytes, name, 1, 16, canvas, 0, 0);
            EXPECT_TRUE(result.drawn) << name << ": " << result.reason;
            if (target) {
                std::filesystem::path folder = std::filesystem::path(target) / kind;
                std::filesystem::create_directories(folder);
                // Binary mode keeps newline bytes from being changed on Windows; the temporary
                // stream closes the file at the end of the statement.
                std::ofstream(folder / name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            }
        }
    }
}

}  // namespace
}  // namespace kae::graphics
