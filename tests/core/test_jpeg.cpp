/*
 * Decodes JPEG files built in memory and compares the result with the colours that went in. The
 * first test encodes a 16 by 16 picture in four forms and samples four pixels of each, allowing a
 * small error because JPEG is lossy. The second feeds empty, foreign, truncated and oversized data
 * to the decoder and expects a FormatError that starts with the file name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/jpeg.h"
#include "support/picture_builder.h"

using namespace kae;
using kae::formats::decodeJpeg;

namespace {

// Flat blocks of colour survive quality 100 almost exactly.
Rgba quadrant(int x, int y) {
    static const Rgba kColours[4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {250, 250, 250, 0}};
    // The right half adds 1 and the lower half adds 2, so (13, 2) gives index 1, green, and (2,
    // 13) gives index 2, blue. The borders at 8 fall on JPEG's 8 by 8 blocks, which keeps each
    // block a single colour.
    return kColours[(x >= 8 ? 1 : 0) + (y >= 8 ? 2 : 0)];
}

// The largest difference of the three channels decides. The wanted alpha is ignored, since
// quadrant leaves it 0 while a decoded pixel must be opaque.
void expectNear(Rgba got, Rgba want, int x, int y) {
    int worst = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    EXPECT_LE(worst, 6) << "pixel " << x << "," << y << ": got " << int(got.r) << " " << int(got.g) << " "
                        << int(got.b) << ", want " << int(want.r) << " " << int(want.g) << " " << int(want.b);
    EXPECT_EQ(got.a, 255);
}

}  // namespace

TEST(Jpeg, DecodesGreyColourProgressiveAndCmyk) {
    struct Case {
        const char* what;
        int components;
        bool progressive;
        // Holds the components as the encoder takes them: grey sits in the first channel alone,
        // and CMYK uses all four.
        std::function<Rgba(int, int)> input;
        std::function<Rgba(int, int)> expected;
    };
    const Case cases[] = {
        {"colour", 3, false, quadrant, quadrant},
        {"progressive colour", 3, true, quadrant, quadrant},
        {"grey", 1, false, [](int x, int) { return Rgba{uint8_t(x < 8 ? 30 : 220), 0, 0, 0}; },
         [](int x, int) { uint8_t v = x < 8 ? 30 : 220; return Rgba{v, v, v, 255}; }},
        // Adobe CMYK: 255 means no ink. No ink at all is white; full magenta ink is green.
        {"cmyk", 4, false, [](int x, int) { return x < 8 ? Rgba{255, 255, 255, 255} : Rgba{255, 0, 255, 255}; },
         [](int x, int) { return x < 8 ? Rgba{255, 255, 255, 255} : Rgba{255, 0, 255, 255}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::JpegSpec recipe;
        recipe.width = 16;
        recipe.height = 16;
        recipe.components = c.components;
        recipe.progressive = c.progressive;
        recipe.pixel = c.input;
        std::vector<uint8_t> bytes = test::makeJpeg(recipe);
        Image image = decodeJpeg(bytes.data(), bytes.size(), "photo.jpg");
        // The size is asserted before sampling, because at() would otherwise be asked for pixels
        // of a picture with another size.
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 16);
        EXPECT_EQ(image.source, ImageSource::Jpeg);
        EXPECT_EQ(image.jpegComponents, c.components);
        // Sample away from the block edges, where ringing is largest.
        for (int y : {2, 13})
            for (int x : {2, 13}) expectNear(image.at(x, y), c.expected(x, y), x, y);
    }
}

TEST(Jpeg, DamagedFilesAreRefusedWithTheFileName) {
    test::JpegSpec recipe;
    recipe.width = 64;
    recipe.height = 64;
    // Varied pixels make the coded data long, so that a cut at half the file lands in it; a flat
    // picture would shrink to little more than its headers.
    recipe.pixel = [](int x, int y) { return Rgba{uint8_t(x * 4), uint8_t(y * 4), uint8_t(x ^ y), 0}; };
    std::vector<uint8_t> good = test::makeJpeg(recipe);
    recipe.progressive = true;
    std::vector<uint8_t> progressive = test::makeJpeg(recipe);
    test::JpegSpec wide;
    // A JPEG header has 16 bits for the width, so 20000 can be stored and the refusal has to come
    // from the decoder's own limit.
    wide.width = 20000;
    std::vector<uint8_t> tooWide = test::makeJpeg(wide);

    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a'}},
        {"only the start marker", {0xff, 0xd8, 0xff}},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"cut in the pixels", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"progressive cut", std::vector<uint8_t>(progressive.begin(), progressive.begin() + long(progressive.size() / 2))},
        {"too wide", tooWide},
    };
    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        try {
            decodeJpeg(bytes.data(), bytes.size(), "bad.jpg");
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            // Searching backwards from position 0 can match at the start alone, so this tests for
            // a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("bad.jpg: ", 0), 0u) << e.what();
        }
    }
}
