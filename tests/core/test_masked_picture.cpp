#include <gtest/gtest.h>

#include "core/formats/png.h"
#include "core/graphics/masked_picture.h"
#include "support/picture_builder.h"

using namespace kae;
using namespace kae::graphics;

namespace {
Image pngWithAlpha(std::initializer_list<Rgba> row) {
    Image image(int(row.size()), 1);
    image.pixels.assign(row);
    image.source = ImageSource::Png;
    image.pngColorType = PngColorType::RgbAlpha;
    return image;
}
}  // namespace

TEST(MaskedPicture, MaskIsTheInverseOfAlphaAndMergesBack) {
    Image png = pngWithAlpha({{10, 20, 30, 0}, {40, 50, 60, 255}, {70, 80, 90, 100}});
    MaskedPicture masked = splitPngToMasked(png);
    const uint8_t masks[3] = {255, 0, 155};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(masked.mask.at(x, 0), (Rgba{masks[x], masks[x], masks[x], 255})) << x;
        Rgba colour = png.at(x, 0);
        colour.a = 255;
        EXPECT_EQ(masked.colour.at(x, 0), colour) << x;
    }
    Image merged = mergeMaskedToPng(masked.colour, masked.mask);
    EXPECT_EQ(merged.pixels, png.pixels);
    EXPECT_EQ(merged.pngColorType, PngColorType::RgbAlpha);
}

TEST(MaskedPicture, PicturesWithoutAlphaChannelStayOpaque) {
    // Grey with alpha and a palette with transparency carry alpha in memory,
    // but only colour type 6 makes a mask.
    for (int colorType : {0, 2, 3, 4}) {
        SCOPED_TRACE(colorType);
        test::PngSpec recipe;
        recipe.width = 4;
        recipe.height = 2;
        recipe.colorType = colorType;
        recipe.paletteAlpha = true;
        recipe.pixel = [](int x, int y) { return Rgba{uint8_t(x * 60), uint8_t(y * 9), 3, uint8_t(x * 10)}; };
        std::vector<uint8_t> bytes = test::makePng(recipe);
        Image png = formats::decodePng(bytes.data(), bytes.size(), "p.png");
        MaskedPicture masked = splitPngToMasked(png);
        for (const Rgba& m : masked.mask.pixels) EXPECT_EQ(m, (Rgba{0, 0, 0, 255}));
        for (const Rgba& p : mergeMaskedToPng(masked.colour, masked.mask).pixels) EXPECT_EQ(p.a, 255);
    }
}

TEST(MaskedPicture, CompositingFollowsTheMask) {
    // Strip of w = 4: background, colour, mask. Masks 0 and 255 give the
    // colour and the background; 128 and 64 the rounded mixtures.
    Image strip(12, 1);
    const Rgba background{200, 0, 100, 255}, colour{0, 200, 101, 255};
    const uint8_t masks[4] = {0, 255, 128, 64};
    for (int x = 0; x < 4; ++x) {
        strip.at(x, 0) = background;
        strip.at(4 + x, 0) = colour;
        strip.at(8 + x, 0) = Rgba{masks[x], masks[x], masks[x], 255};
    }
    compositeMaskedStrip(strip);
    // c - round((c - b) * m / 255): for m = 128, red 0 - round(-200 * 128 / 255) = 100 (100.39),
    // green 200 - round(200 * 128 / 255) = 100, blue 101 - round(1 * 128 / 255) = 100 (0.502 rounds up).
    const Rgba expected[4] = {colour, background, {100, 100, 100, 255}, {50, 150, 101, 255}};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(strip.at(x, 0), expected[x]) << x;
    EXPECT_EQ(strip.at(4, 0), colour);  // the other thirds are left alone
}

TEST(MaskedPicture, CompositeOnColourMatchesTheStrip) {
    MaskedPicture masked = splitPngToMasked(pngWithAlpha({{255, 255, 255, 255}, {255, 255, 255, 0}}));
    Image out = compositeMaskedOnColour(masked, 0x0000ff);  // red background
    ASSERT_EQ(out.width, 2);
    EXPECT_EQ(out.at(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(out.at(1, 0), (Rgba{255, 0, 0, 255}));
}
