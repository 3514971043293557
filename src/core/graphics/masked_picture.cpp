/*
 * Converts between pictures with alpha and colour-plus-mask pairs, and composites such pairs in
 * integer arithmetic. For a plain background, compositeMaskedOnColour lays background, colour and
 * mask side by side, compositeMaskedStrip rewrites the left third in place, and that third is
 * copied out. The two agree on where each third starts because the strip is built exactly 3 * w
 * wide.
 */
#include "core/graphics/masked_picture.h"

#include <algorithm>

#include "core/image/rounding.h"

namespace kae::graphics {

namespace {

// Mask 0 yields the colour and 255 the background; colour 200 over background 100 with mask 51
// gives 200 - 20 = 180. The result lies between the two inputs, so the cast cannot wrap.
uint8_t compositeChannel(int colour, int background, int mask) {
    return uint8_t(colour - divideRoundHalfEven(int64_t(colour - background) * mask, 255));
}

Image opaqueBitmap(int width, int height, Rgba fill) {
    Image image(width, height, fill);
    image.source = ImageSource::Bmp;
    image.bmpBitDepth = 24;
    return image;
}

}  // namespace

MaskedPicture splitPngToMasked(const Image& png) {
    MaskedPicture out;
    out.colour = opaqueBitmap(png.width, png.height, Rgba{0, 0, 0, 255});
    out.mask = opaqueBitmap(png.width, png.height, Rgba{0, 0, 0, 255});
    bool withAlpha = png.source == ImageSource::Png && png.pngColorType == PngColorType::RgbAlpha;
    for (size_t i = 0; i < png.pixels.size(); ++i) {
        Rgba p = png.pixels[i];
        out.colour.pixels[i] = Rgba{p.r, p.g, p.b, 255};
        if (withAlpha) {
            uint8_t m = uint8_t(255 - p.a);
            out.mask.pixels[i] = Rgba{m, m, m, 255};
        }
    }
    return out;
}

Image mergeMaskedToPng(const Image& colour, const Image& mask) {
    Image png(colour.width, colour.height);
    png.source = ImageSource::Png;
    png.pngColorType = PngColorType::RgbAlpha;
    for (int y = 0; y < colour.height; ++y) {
        for (int x = 0; x < colour.width; ++x) {
            Rgba c = colour.at(x, y);
            bool masked = x < mask.width && y < mask.height;
            png.at(x, y) = Rgba{c.r, c.g, c.b, uint8_t(masked ? 255 - mask.at(x, y).b : 255)};
        }
    }
    return png;
}

void compositeMaskedStrip(Image& strip) {
    // A width that 3 does not divide still works: 8 gives w = 3, so the mask's third column would
    // be column 8, past the end, and that pixel takes the colour unchanged.
    int w = int(divideRoundHalfEven(strip.width, 3));
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x + w >= strip.width) break;
            Rgba c = strip.at(x + w, y);
            int m = x + 2 * w < strip.width ? strip.at(x + 2 * w, y).b : 0;
            Rgba& b = strip.at(x, y);
            b = Rgba{compositeChannel(c.r, b.r, m), compositeChannel(c.g, b.g, m), compositeChannel(c.b, b.b, m), b.a};
        }
    }
}

Image compositeMaskedOnColour(const MaskedPicture& picture, uint32_t backgroundColorRef) {
    int w = picture.colour.width, h = picture.colour.height;
    if (w <= 0 || h <= 0) return Image();
    Image strip = opaqueBitmap(3 * w, h, rgbaFromColorRef(backgroundColorRef));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            strip.at(w + x, y) = picture.colour.at(x, y);
            // Pixels outside a smaller mask get black, so the colour covers the background there.
            Rgba m = x < picture.mask.width && y < picture.mask.height ? picture.mask.at(x, y) : Rgba{0, 0, 0, 255};
            strip.at(2 * w + x, y) = m;
        }
    }
    compositeMaskedStrip(strip);
    Image out = opaqueBitmap(w, h, Rgba{});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = strip.at(x, y);
    return out;
}

}  // namespace kae::graphics

