/*
 * Checks the BMP decoder and encoder on bitmaps held in memory. The input bytes come from recipes
 * that test::makeBmp assembles, from a header written field by field, or from encodeBmp. decodeBmp
 * turns them into an Image, and expectPixels compares that with rows listed top row first. Two
 * bitmaps joined in one buffer show that the consumed count leads from one to the next, and a
 * table of damaged inputs expects a FormatError that names the file.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "support/picture_builder.h"

using namespace kae;
using kae::formats::decodeBmp;
using kae::formats::encodeBmp;
using test::BmpSpec;
using test::bmpRows;

namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// One recipe and the picture it must decode to; what labels the failure output through
// SCOPED_TRACE.
struct DecodeCase {
    const char* what;
    BmpSpec recipe;
    std::vector<std::vector<Rgba>> expected;  // top row first
};

std::vector<DecodeCase> decodeCases() {
    // Palette entries and masks are 0xRRGGBB numbers, so index 0 is red, 1 green, 2 blue and 3
    // white.
    const std::vector<uint32_t> rgbw = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    std::vector<DecodeCase> cases;
    // 3 x 2 pictures: odd widths exercise the row padding.
    cases.push_back({"1 bit", {3, 2, 1, 0, {}, false, {0x000000, 0xffffff}, bmpRows({{0b10100000}, {0b01000000}})},
                     {{kWhite, kBlack, kWhite}, {kBlack, kWhite, kBlack}}});
    // Two pixels share a byte, high nibble first: 0x01 0x20 gives the indices 0, 1, 2, and the
    // last nibble is filler.
    cases.push_back({"4 bits", {3, 2, 4, 0, {}, false, rgbw, bmpRows({{0x01, 0x20}, {0x32, 0x10}})},
                     {{kRed, kGreen, kBlue}, {kWhite, kBlue, kGreen}}});
    // Index 7 lies beyond a palette of four colours: black.
    cases.push_back({"8 bits, short palette", {3, 2, 8, 0, {}, false, rgbw, bmpRows({{0, 1, 7}, {3, 3, 2}})},
                     {{kRed, kGreen, kBlack}, {kWhite, kWhite, kBlue}}});
    // A negative height stores the top row first, so bmpRows gets false here. In the other cases
    // it turns the listed rows into the bottom-up order of a positive height.
    cases.push_back({"8 bits top-down", {3, -2, 8, 0, {}, false, rgbw, bmpRows({{0, 1, 2}, {3, 2, 1}}, false)},
                     {{kRed, kGreen, kBlue}, {kWhite, kBlue, kGreen}}});
    // The words are little-endian: 0x7c00 is red 31 of 31, so 255, and 0x4210 is 16 of 31 in each
    // channel, which widens to 132.
    cases.push_back({"16 bits 5-5-5", {2, 1, 16, 0, {}, false, {}, bmpRows({{0x00, 0x7c, 0x10, 0x42}})},
                     {{kRed, Rgba{132, 132, 132, 255}}}});
    cases.push_back({"16 bits 5-6-5 fields", {2, 1, 16, 3, {0xf800, 0x07e0, 0x001f}, false, {}, bmpRows({{0xe0, 0x07, 0x1f, 0x00}})},
                     {{kGreen, kBlue}}});
    // The word is 0x8f5f. Each 4-bit value widens by a factor of 17: alpha 8 to 136, red 15 to
    // 255, green 5 to 85, blue 15 to 255.
    cases.push_back({"16 bits 4-4-4-4 with alpha", {1, 1, 16, 3, {0x0f00, 0x00f0, 0x000f, 0xf000}, true, {}, bmpRows({{0x5f, 0x8f}})},
                     {{Rgba{255, 85, 255, 136}}}});
    // Pixels are stored blue, green, red, so 1, 2, 3 reads as Rgba{3, 2, 1}. A row of 9 bytes is
    // padded to 12.
    cases.push_back({"24 bits", {3, 2, 24, 0, {}, false, {}, bmpRows({{0, 0, 255, 0, 255, 0, 255, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}})},
                     {{kRed, kGreen, kBlue}, {Rgba{3, 2, 1, 255}, Rgba{6, 5, 4, 255}, Rgba{9, 8, 7, 255}}}});
    // Plain 32 bits: the fourth byte is not alpha.
    cases.push_back({"32 bits", {1, 2, 32, 0, {}, false, {}, bmpRows({{10, 20, 30, 0}, {40, 50, 60, 7}})},
                     {{Rgba{30, 20, 10, 255}}, {Rgba{60, 50, 40, 255}}}});
    cases.push_back({"32 bits with alpha mask", {1, 1, 32, 3, {0xff0000, 0xff00, 0xff, 0xff000000}, true, {}, {10, 20, 30, 40}},
                     {{Rgba{30, 20, 10, 40}}}});
    // The red and blue masks are swapped against the usual order, so the first byte, 10, must come
    // out as red.
    cases.push_back({"32 bits, masks after the header", {1, 1, 32, 3, {0xff, 0xff00, 0xff0000}, false, {}, {10, 20, 30, 40}},
                     {{Rgba{10, 20, 30, 255}}}});
    // RLE8: a run, end of line, a literal run of 3 (padded), end of bitmap.
    cases.push_back({"RLE8", {3, 2, 8, 1, {}, false, rgbw, {2, 1, 1, 3, 0, 0, 0, 3, 2, 1, 0, 0, 0, 1}},
                     {{kBlue, kGreen, kRed}, {kGreen, kGreen, kWhite}}});
    // RLE8 with a delta move: skipped pixels keep colour 0; a run past the edge is cut.
    cases.push_back({"RLE8 delta", {3, 2, 8, 1, {}, false, rgbw, {0, 2, 1, 1, 9, 2, 0, 1}},
                     {{kRed, kBlue, kBlue}, {kRed, kRed, kRed}}});
    // RLE4: a run alternating two colours, then a literal run of 3 nibbles.
    cases.push_back({"RLE4", {3, 2, 4, 2, {}, false, rgbw, {3, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1}},
                     {{kWhite, kRed, kGreen}, {kGreen, kBlue, kGreen}}});
    return cases;
}

// The ASSERT checks leave only this helper, not the calling test. They must come first, because
// the loops index expected by the size of the image; expected needs at least one row.
void expectPixels(const Image& image, const std::vector<std::vector<Rgba>>& expected) {
    ASSERT_EQ(image.height, int(expected.size()));
    ASSERT_EQ(image.width, int(expected[0].size()));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Rgba got = image.at(x, y), want = expected[size_t(y)][size_t(x)];
            EXPECT_EQ(got, want) << "pixel " << x << "," << y << ": got " << int(got.r) << " " << int(got.g) << " "
                                 << int(got.b) << " " << int(got.a);
        }
}

}  // namespace

TEST(Bmp, DecodesEveryDepthAndCompression) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = test::makeBmp(c.recipe);
        size_t consumed = 0;
        Image image = decodeBmp(bytes.data(), bytes.size(), "case.bmp", &consumed);
        // Nothing follows the bitmap, so the count must equal the whole buffer, for the run-length
        // cases too.
        EXPECT_EQ(consumed, bytes.size());
        EXPECT_EQ(image.bmpBitDepth, c.recipe.bitCount);
        EXPECT_EQ(image.source, ImageSource::Bmp);
        expectPixels(image, c.expected);
    }
}

TEST(Bmp, CoreHeaderWithThreeBytePalette) {
    std::vector<uint8_t> bytes = {'B', 'M'};
    // The stated file size is 36: 14 bytes of file header, 12 of core header, two palette entries
    // of 3 bytes and one pixel row padded to 4.
    test::putLe32(bytes, 14 + 12 + 6 + 4);
    test::putLe32(bytes, 0);
    test::putLe32(bytes, 14 + 12 + 6);
    test::putLe32(bytes, 12);
    // The 12-byte header keeps width and height in 16 bits each; the plane count and the bits per
    // pixel follow.
    test::putLe16(bytes, 2);
    test::putLe16(bytes, 1);
    test::putLe16(bytes, 1);
    test::putLe16(bytes, 1);
    bytes.insert(bytes.end(), {255, 0, 0, 0, 0, 255, 0b01000000, 0, 0, 0});  // blue, red; pixels 0 1
    Image image = decodeBmp(bytes.data(), bytes.size(), "core.bmp");
    expectPixels(image, {{kBlue, kRed}});
}

TEST(Bmp, WrittenFilesReadBack) {
    Image original = test::patternImage(5, 3);
    // The default depth of encodeBmp is 24 bits and stores no alpha, so that round trip is
    // compared with a copy whose alpha is 255 throughout.
    Image opaque = original;
    for (Rgba& p : opaque.pixels) p.a = 255;
    // The temporary vector behind data() lives until the end of the full expression, so the
    // pointer stays valid during the call.
    Image from24 = decodeBmp(encodeBmp(original).data(), encodeBmp(original).size(), "24.bmp");
    EXPECT_EQ(from24.pixels, opaque.pixels);
    EXPECT_EQ(from24.bmpBitDepth, 24);
    std::vector<uint8_t> bytes32 = encodeBmp(original, formats::BmpDepth::Bits32);
    Image from32 = decodeBmp(bytes32.data(), bytes32.size(), "32.bmp");
    EXPECT_EQ(from32.pixels, original.pixels);
    EXPECT_EQ(from32.bmpBitDepth, 32);
}

TEST(Bmp, EachFileInAStreamEndsWhereItsHeaderSays) {
    std::vector<uint8_t> first = encodeBmp(test::patternImage(3, 3));
    // An RLE8 picture of 2 x 1: a run of two pixels of index 0, then end of bitmap.
    std::vector<uint8_t> second = test::makeBmp({2, 1, 8, 1, {}, false, {0xff0000}, {2, 0, 0, 1}});
    std::vector<uint8_t> stream = first;
    stream.insert(stream.end(), second.begin(), second.end());
    size_t used = 0;
    EXPECT_EQ(decodeBmp(stream.data(), stream.size(), "s", &used).width, 3);
    EXPECT_EQ(used, first.size());
    // The pointer and the length are worked out from the old value of used before the call
    // overwrites it. Afterwards it holds the size of the second bitmap alone, not a running total.
    Image next = decodeBmp(stream.data() + used, stream.size() - used, "s", &used);
    EXPECT_EQ(next.width, 2);
    EXPECT_EQ(used, second.size());
}

TEST(Bmp, DamagedFilesAreRefusedWithTheFileName) {
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;  // part of the expected text
    };
    // A valid 4 x 4 picture of 24 bits, four rows of 12 bytes, which the cases below damage.
    std::vector<uint8_t> good = test::makeBmp({4, 4, 24, 0, {}, false, {}, std::vector<uint8_t>(48, 9)});
    // Overwrites four bytes, low byte first, in a copy of good. The offsets used are 10 for the
    // pixel offset, 14 header size, 18 width, 22 height and 30 compression.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(value >> (8 * i));
        return b;
    };
    // The last recipe number shifts the stated file size away from the real one, up by 100 or down
    // by 20. Height 0x80000000 is the one negative 32-bit value without a positive counterpart, so
    // it cannot simply be negated as a top-down height. The cut literal run announces 4 pixels and
    // supplies 2.
    std::vector<Bad> cases = {
        {"empty", {}, "empty"},
        {"not a bitmap", {'P', 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a bitmap"},
        {"file size beyond the data", test::makeBmp({1, 1, 24, 0, {}, false, {}, {0, 0, 0, 0}, 100}), "says the file holds"},
        {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 13), "holds"},
        {"pixels beyond the stated size", test::makeBmp({4, 4, 24, 0, {}, false, {}, std::vector<uint8_t>(48, 9), -20}), "pixel data"},
        {"width 0", patched(18, 0), "not valid"},
        {"absurd width", patched(18, 100000), "too large"},
        {"absurd area", [&] { auto b = patched(18, 16000); for (int i = 0; i < 4; ++i) b[22 + size_t(i)] = uint8_t(16000 >> (8 * i)); return b; }(), "too large"},
        {"height INT_MIN", patched(22, 0x80000000u), "too large"},
        {"JPEG inside", patched(30, 4), "not supported"},
        {"RLE8 with 24 bits", patched(30, 1), "do not go with"},
        {"unknown header", patched(14, 20), "header size"},
        {"pixel offset outside", patched(10, 5000), "offset"},
        {"palette cut off", test::makeBmp({1, 1, 8, 0, {}, false, {}, {0, 0, 0, 0}}), "colour table"},
        {"literal run cut off", test::makeBmp({4, 1, 8, 1, {}, false, {0}, {0, 4, 1, 1}}), "inside a run"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decodeBmp(c.bytes.data(), c.bytes.size(), "bad.bmp");
            // Reached only if decodeBmp did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            std::string text = e.what();
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(text.rfind("bad.bmp: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

TEST(Bmp, MissingPaddingOfTheLastRowIsAccepted) {
    // Rows of 3 bytes are padded to 4, so two rows take 8 bytes and 7 are given. The last row in
    // the file is the top one, so 4, 5, 6 appears first in the picture.
    std::vector<uint8_t> bytes = test::makeBmp({1, 2, 24, 0, {}, false, {}, {1, 2, 3, 0, 4, 5, 6}});
    Image image = decodeBmp(bytes.data(), bytes.size(), "short.bmp");
    expectPixels(image, {{Rgba{6, 5, 4, 255}}, {Rgba{3, 2, 1, 255}}});
}
