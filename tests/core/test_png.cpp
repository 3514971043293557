/*
 * Exercises the PNG encoder and decoder together and apart. Pictures written by encodePng are
 * decoded and compared, while test::makePng supplies the colour types and depths that need a wider
 * choice of input. Streams of several pictures are walked with the byte count decodePng reports.
 * Damaged input is derived from a good encoding by cutting it, changing bytes or giving it another
 * size, and has to end in a FormatError that names the file.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/error.h"
#include "core/formats/png.h"
#include "support/picture_builder.h"

using namespace kae;
using kae::formats::decodePng;
using kae::formats::encodePng;

namespace {

// Rewrites the IHDR size of a PNG and fixes its CRC, as a damaged or hostile file would.
std::vector<uint8_t> withIhdrSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // The 8-byte signature, the chunk length and the chunk type take 16 bytes, so the width is at
    // 16 and the height at 20, both big-endian.
    for (int i = 0; i < 4; ++i) {
        png[16 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
        png[20 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    }
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12,
    // which puts the CRC at 29. It is computed after the new size is in place; with a stale CRC
    // the file could be refused for that instead of its size.
    uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

}  // namespace

TEST(Png, RoundTripKeepsEveryPixelAndStopsAtIend) {
    Image original = test::patternImage(13, 7);
    std::vector<uint8_t> bytes = encodePng(original);
    size_t consumed = 0;
    Image decoded = decodePng(bytes.data(), bytes.size(), "a.png", &consumed);
    // The count has to include the closing IEND chunk, because a reader of several pictures starts
    // the next one there.
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(decoded.width, 13);
    EXPECT_EQ(decoded.height, 7);
    EXPECT_EQ(decoded.pixels, original.pixels);
    EXPECT_EQ(decoded.source, ImageSource::Png);
    EXPECT_EQ(decoded.pngColorType, PngColorType::RgbAlpha);
}

TEST(Png, RgbEncodingDropsAlphaAndDecodesOpaque) {
    Image original = test::patternImage(5, 4);
    std::vector<uint8_t> bytes = encodePng(original, formats::PngChannels::Rgb);
    Image decoded = decodePng(bytes.data(), bytes.size(), "rgb.png");
    EXPECT_EQ(decoded.pngColorType, PngColorType::Rgb);
    for (size_t i = 0; i < original.pixels.size(); ++i) {
        Rgba expected = original.pixels[i];
        // The pattern's own alpha is lost in an RGB file, so only the colours are compared with
        // the original.
        expected.a = 255;
        EXPECT_EQ(decoded.pixels[i], expected) << i;
    }
}

// Every colour type and depth decodes to 8-bit RGBA; types without alpha are opaque.
TEST(Png, EveryColourTypeAndDepthBecomesRgba) {
    struct Case {
        int colorType, bitDepth;
        bool interlaced, paletteAlpha;
        PngColorType remembered;
    };
    const Case cases[] = {
        {0, 1, false, false, PngColorType::Gray},     {0, 2, false, false, PngColorType::Gray},
        {0, 4, false, false, PngColorType::Gray},     {0, 8, true, false, PngColorType::Gray},
        {0, 16, false, false, PngColorType::Gray},    {2, 8, false, false, PngColorType::Rgb},
        {2, 16, true, false, PngColorType::Rgb},      {3, 1, false, false, PngColorType::Palette},
        {3, 4, false, true, PngColorType::Palette},   {3, 8, true, true, PngColorType::Palette},
        {4, 8, false, false, PngColorType::GrayAlpha}, {4, 16, false, false, PngColorType::GrayAlpha},
        {6, 16, true, false, PngColorType::RgbAlpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour type " + std::to_string(c.colorType) + ", depth " + std::to_string(c.bitDepth));
        // Highest value a sample can take, for example 15 at depth 4. Depth 16 also uses 255,
        // since the recipe gives its pixels as 8-bit values.
        int maxSample = c.bitDepth >= 8 ? 255 : (1 << c.bitDepth) - 1;
        test::PngSpec recipe;
        recipe.width = 11;
        recipe.height = 9;
        recipe.colorType = c.colorType;
        recipe.bitDepth = c.bitDepth;
        recipe.interlaced = c.interlaced;
        recipe.paletteAlpha = c.paletteAlpha;
        // Red doubles as the grey sample or the palette index, so it is wrapped to the depth: at
        // depth 1 it is 0 or 1. The other channels stay within a byte on an 11x9 picture, the
        // largest being 10 * 20 = 200.
        recipe.pixel = [&](int x, int y) {
            return Rgba{uint8_t((x + y * 3) % (maxSample + 1)), uint8_t(x * 20), uint8_t(y * 25), uint8_t(x * 9 + y)};
        };
        std::vector<uint8_t> bytes = test::makePng(recipe);
        Image decoded = decodePng(bytes.data(), bytes.size(), "types.png");
        // Fatal on purpose, as the pixel loop below relies on this width.
        ASSERT_EQ(decoded.width, 11);
        EXPECT_EQ(decoded.pngColorType, c.remembered);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 11; ++x) {
                Rgba in = recipe.pixel(x, y);
                // Low depths are stretched to the full range: a 2-bit sample of 2 becomes 2 * 255
                // / 3 = 170. Multiplying first matters, because 2 / 3 would be cut to 0.
                uint8_t grey = c.bitDepth >= 8 ? in.r : uint8_t(in.r * 255 / maxSample);
                Rgba expected;
                switch (c.colorType) {
                    case 0: expected = {grey, grey, grey, 255}; break;
                    case 2: expected = {in.r, in.g, in.b, 255}; break;
                    // The expected palette colour follows from the index: 5 gives red 5, green 250
                    // and blue 2, with alpha 250 if the palette has alpha and 255 otherwise.
                    case 3: expected = {in.r, uint8_t(255 - in.r), uint8_t(in.r / 2),
                                        c.paletteAlpha ? uint8_t(255 - in.r) : uint8_t(255)}; break;
                    case 4: expected = {in.r, in.r, in.r, in.a}; break;
                    default: expected = in; break;
                }
                ASSERT_EQ(decoded.at(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(Png, ImagesFollowEachOtherInOneStream) {
    std::vector<uint8_t> stream;
    // The end offset of each picture in the joined stream, to compare with where the decoder
    // stops.
    std::vector<size_t> ends;
    for (int i = 1; i <= 3; ++i) {
        std::vector<uint8_t> one = encodePng(test::patternImage(i, 2 * i));
        stream.insert(stream.end(), one.begin(), one.end());
        ends.push_back(stream.size());
    }
    size_t position = 0;
    for (int i = 1; i <= 3; ++i) {
        size_t used = 0;
        // The decoder gets the whole rest of the stream, so bytes after IEND must not count as an
        // error. The three sizes differ, which would reveal a picture read twice or skipped.
        Image image = decodePng(stream.data() + position, stream.size() - position, "three.vbtn", &used);
        EXPECT_EQ(image.width, i);
        EXPECT_EQ(image.height, 2 * i);
        position += used;
        EXPECT_EQ(position, ends[size_t(i - 1)]);
    }
}

TEST(Png, DamagedInputIsAFormatErrorNamingTheFile) {
    std::vector<uint8_t> good = encodePng(test::patternImage(40, 30));
    std::vector<std::vector<uint8_t>> damaged;
    // The cuts leave nothing, part of the signature, the signature alone, an IHDR broken off after
    // its width, a complete IHDR with nothing behind it, half the file, and all but the last byte
    // of the IEND CRC.
    for (size_t cut : {size_t(0), size_t(5), size_t(8), size_t(20), size_t(33), good.size() / 2, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + long(cut));
    std::vector<uint8_t> badCrc = good;
    badCrc[20] ^= 1;  // IHDR height changed without its CRC
    damaged.push_back(badCrc);
    std::vector<uint8_t> notPng = good;
    notPng[1] = 'X';
    damaged.push_back(notPng);
    // One pixel beyond the 16384 allowed per side. The next size keeps both sides within that
    // limit, so only the check on the total can refuse it.
    damaged.push_back(withIhdrSize(good, 16385, 1));
    damaged.push_back(withIhdrSize(good, 16384, 16384));  // 256 M pixels: over the total limit
    damaged.push_back(withIhdrSize(good, 0, 5));
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            decodePng(damaged[i].data(), damaged[i].size(), "broken.png");
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
        }
    }
}

TEST(Png, SizeLimitIsNamedInTheMessage) {
    // The pixel data still belongs to a 2x2 picture, but the message must be about the size, so
    // the limit has to be checked on the header.
    std::vector<uint8_t> huge = withIhdrSize(encodePng(test::patternImage(2, 2)), 20000, 10);
    try {
        decodePng(huge.data(), huge.size(), "huge.png");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("16384"), std::string::npos) << e.what();
    }
}

// A PNG header may not hold a zero width or height, so a picture without pixels has no valid
// encoding.
TEST(Png, EmptyPictureCannotBeEncoded) {
    EXPECT_THROW(encodePng(Image()), UserError);
}
