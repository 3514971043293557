/*
 * Joins three button state pictures into one strip on the key colour and cuts such a strip apart
 * again. The first state sets the size of a third when composing; splitting derives it from the
 * strip's width. Transparency does not survive the trip, as states are blended onto the key colour
 * and the split pictures are opaque.
 */
#include "core/formats/btn3.h"

#include <algorithm>

#include "core/formats/bmp.h"
#include "core/image/empty_picture.h"
#include "core/image/rounding.h"

namespace kae::formats {

namespace {

// Weighted mean of the two channels: 200 over 0 at alpha 128 gives 25600 / 255, rounded to 100.
// Alpha 0 returns `under` unchanged, which keeps the key colour exact.
uint8_t blendChannel(uint8_t source, uint8_t under, uint8_t alpha) {
    return uint8_t(divideRoundHalfEven(int64_t(source) * alpha + int64_t(under) * (255 - alpha), 255));
}

}  // namespace

Image composeButtonStrip(const std::array<Image, 3>& states) {
    const Image& normal = states[0];
    // At least one pixel each way, so an empty first state still yields a valid strip.
    int w = std::max(normal.width, 1);
    int h = std::max(normal.height, 1);
    const Rgba key = rgbaFromColorRef(kKeyColorRef);
    Image strip(3 * w, h, key);
    strip.source = ImageSource::Bmp;
    strip.bmpBitDepth = 24;
    for (int i = 0; i < 3; ++i) {
        const Image& state = states[size_t(i)];
        // A skipped state leaves its third as it is, including what a wider state before it drew
        // there.
        if (graphics::isEmptyPicture(state) || state.isNull()) continue;
        int left = i * w;
        int right = std::min(strip.width, left + state.width);
        int bottom = std::min(strip.height, state.height);
        for (int y = 0; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                Rgba source = state.at(x - left, y);
                Rgba& under = strip.at(x, y);
                under = Rgba{blendChannel(source.r, under.r, source.a), blendChannel(source.g, under.g, source.a),
                             blendChannel(source.b, under.b, source.a), 255};
            }
        }
    }
    return strip;
}

std::vector<uint8_t> encodeButtonStripFile(const std::array<Image, 3>& states) {
    return encodeBmp(composeButtonStrip(states), BmpDepth::Bits24);
}

std::array<Image, 3> splitButtonStrip(const Image& strip) {
    // A width of 11 gives thirds of 4, and the last column of the third picture keeps the key
    // colour. A width of 10 gives thirds of 3, and the strip's last column is dropped.
    int w = std::max<int>(1, int(divideRoundHalfEven(strip.width, 3)));
    int h = std::max(strip.height, 1);
    const Rgba key = rgbaFromColorRef(kKeyColorRef);
    std::array<Image, 3> states;
    for (int i = 0; i < 3; ++i) {
        Image& state = states[size_t(i)];
        state = Image(w, h, key);
        state.source = strip.source;
        state.bmpBitDepth = strip.bmpBitDepth;
        for (int y = 0; y < std::min(h, strip.height); ++y) {
            for (int x = 0; x < w; ++x) {
                int from = i * w + x;
                if (from >= strip.width) break;
                Rgba p = strip.at(from, y);
                p.a = 255;
                state.at(x, y) = p;
            }
        }
    }
    return states;
}

}  // namespace kae::formats
