// Icon drawing pixel for pixel: the drawing (which blends in place, rows at
// a time) against the straightforward drawing it replaced: a copy of the
// canvas area, an exact blend of each pixel with tables of rounded products,
// and area averaging with one span of weights for each destination pixel.
// Many icons, sizes and places; the results must be equal in every byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/graphics/icon_image.h"
#include "core/image/rounding.h"

namespace kae::graphics {
namespace {

// ---- The straightforward drawing, as it was written first. ----

struct Span {
    // Index of the source pixel that weights[0] applies to; weights[k] belongs to source pixel
    // first + k.
    int first = 0;
    std::vector<double> weights;
};

// Destination pixel i covers the source stretch from i * scale to (i + 1) * scale, and each source
// pixel weighs in by the share of that stretch it fills. From 48 to 32 the scale is 1.5: pixel 0
// covers 0 to 1.5 and gets weights 2/3 and 1/3 from first 0, pixel 1 covers 1.5 to 3 and gets 1/3
// and 2/3 from first 1. Enlarging 32 to 128 gives stretches of 0.25, each inside a single source
// pixel with weight 1.
std::vector<Span> referenceSpans(int source, int target) {
    std::vector<Span> spans(static_cast<size_t>(target));
    double scale = double(source) / double(target);
    for (int i = 0; i < target; ++i) {
        double start = i * scale, end = (i + 1) * scale;
        Span& span = spans[size_t(i)];
        span.first = std::min(int(std::floor(start)), source - 1);
        // The ceiling less one leaves out a source pixel that begins exactly where the stretch
        // ends: an end of 3.0 stops at pixel 2. The clamp holds the index inside the source should
        // floating point carry the end slightly past it.
        int last = std::min(int(std::ceil(end)) - 1, source - 1);
        for (int j = span.first; j <= last; ++j) {
            double w = std::min(end, double(j + 1)) - std::max(start, double(j));
            // Dividing the overlap by the stretch length makes the weights of one span add up to
            // 1, apart from floating-point error; an overlap below zero counts as nothing.
            span.weights.push_back(std::max(w, 0.0) / scale);
        }
    }
    return spans;
}

// Rounds first and clamps afterwards, so the narrowing to a byte cannot wrap.
uint8_t referenceByte(double value) { return uint8_t(std::clamp<int64_t>(roundHalfEven(value), 0, 255)); }

// Averages along the rows first, then down the columns, holding unrounded doubles in between so
// that each channel is rounded only once, at the end. A null source or an empty target returns the
// new image untouched.
Image referenceScale(const Image& source, int width, int height) {
    Image out(width, height);
    if (source.isNull() || width <= 0 || height <= 0) return out;
    std::vector<Span> columns = referenceSpans(source.width, width);
    std::vector<Span> rows = referenceSpans(source.height, height);
    struct Sum {
        double r = 0, g = 0, b = 0, a = 0;
    };
    // One entry for each destination column and source row: already scaled across, not yet down.
    std::vector<Sum> across(size_t(width) * size_t(source.height));
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& span = columns[size_t(x)];
            Sum s;
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const Rgba& p = source.at(span.first + int(k), y);
                // Colours are weighted by alpha, so clear pixels lend no colour. Half opaque red
                // and half clear white sums to alpha 127.5, stored as 128, and the division below
                // gives back pure red, not pink.
                double w = span.weights[k] * p.a;
                s.r += w * p.r;
                s.g += w * p.g;
                s.b += w * p.b;
                s.a += w;
            }
            across[size_t(y) * size_t(width) + size_t(x)] = s;
        }
    }
    for (int y = 0; y < height; ++y) {
        const Span& span = rows[size_t(y)];
        for (int x = 0; x < width; ++x) {
            Sum s;
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const Sum& p = across[size_t(span.first + int(k)) * size_t(width) + size_t(x)];
                double w = span.weights[k];
                s.r += w * p.r;
                s.g += w * p.g;
                s.b += w * p.b;
                s.a += w * p.a;
            }
            Rgba& o = out.at(x, y);
            o.a = referenceByte(s.a);
            // Divides by the unrounded alpha sum, so a pixel whose alpha rounds to 0 still gets
            // its colour. With a sum of exactly 0 there is nothing to divide by, and the colour
            // stays as the new image had it.
            if (s.a > 0) o = {referenceByte(s.r / s.a), referenceByte(s.g / s.a), referenceByte(s.b / s.a), o.a};
        }
    }
    return out;
}

// Works on a size by size copy of the canvas area and writes back only the part that lies on the
// canvas. Which of three ways a pixel is combined depends on the icon being blended and on its
// size matching the drawn size.
void referenceDraw(const IconBitmap& icon, int size, Image& canvas, int left, int top) {
    if (size <= 0 || icon.colour.isNull()) return;
    std::vector<Rgba> result(size_t(size) * size_t(size), Rgba{0, 0, 0, 255});
    int x0 = std::max(0, -left), y0 = std::max(0, -top);
    // Columns x0 up to x1 of the icon fall on the canvas. On a canvas 100 wide, size 48 at left 60
    // gives 0 to 40, and size 32 at left -7 gives 7 to 32. An icon wholly outside gives an empty
    // range, as size 64 at left 200 does: -100 clamps to 0.
    int x1 = int(std::clamp<int64_t>(int64_t(canvas.width) - left, 0, size));
    int y1 = int(std::clamp<int64_t>(int64_t(canvas.height) - top, 0, size));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) result[size_t(y) * size_t(size) + size_t(x)] = canvas.at(left + x, top + y);

    // products[a][v] is v * a / 255 rounded to a whole number: for a = 200 and v = 100, 78.43
    // becomes 78.
    std::array<std::array<uint8_t, 256>, 256> products{};
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) products[size_t(a)][size_t(v)] = uint8_t(divideRoundHalfEven(int64_t(v) * a, 255));
    if (icon.blended && icon.width == size && icon.height == size) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Rgba& d = result[size_t(y) * size_t(size) + size_t(x)];
                const Rgba& s = icon.colour.at(x, y);
                const auto& times = products[s.a];
                auto mix = [&](uint8_t dc, uint8_t sc) {
                    // Moves the canvas value towards the icon by a rounded part of their
                    // difference, taken as larger minus smaller so the table index is never
                    // negative. Canvas 200, icon 100, alpha 200 gives 200 - 78 = 122.
                    return uint8_t(dc >= sc ? dc - times[size_t(dc - sc)] : dc + times[size_t(sc - dc)]);
                };
                d = {mix(d.r, s.r), mix(d.g, s.g), mix(d.b, s.b), d.a};
            }
        }
    } else if (icon.blended) {
        Image scaled = referenceScale(icon.colour, size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Rgba& d = result[size_t(y) * size_t(size) + size_t(x)];
                const Rgba& s = scaled.at(x, y);
                const auto& keep = products[size_t(255 - s.a)];
                const auto& take = products[s.a];
                // Adds two separately rounded products, which can differ by one from the unscaled
                // formula: canvas 200, icon 100, alpha 200 gives 43 + 78 = 121, not 122. The two
                // must therefore not be merged. The sum fits a byte, since the parts are at most
                // 255 - alpha and alpha.
                auto mix = [&](uint8_t dc, uint8_t sc) { return uint8_t(keep[dc] + take[sc]); };
                d = {mix(d.r, s.r), mix(d.g, s.g), mix(d.b, s.b), d.a};
            }
        }
    } else {
        for (int y = 0; y < size; ++y) {
            // Takes the nearest source row by rounding down. For 16 rows drawn at 24, row 23 maps
            // to 15, so the index stays below the icon height. The product is formed in 64 bits to
            // avoid overflow.
            int sy = int(int64_t(y) * icon.height / size);
            for (int x = 0; x < size; ++x) {
                int sx = int(int64_t(x) * icon.width / size);
                Rgba& d = result[size_t(y) * size_t(size) + size_t(x)];
                const Rgba& s = icon.colour.at(sx, sy);
                // A zero in keep blacks out the canvas colour, so the XOR below simply stores the
                // icon colour; otherwise the XOR acts on the canvas colour, and a black icon pixel
                // leaves it as it was.
                if (!icon.keep[size_t(sy) * size_t(icon.width) + size_t(sx)]) d.r = d.g = d.b = 0;
                d = {uint8_t(d.r ^ s.r), uint8_t(d.g ^ s.g), uint8_t(d.b ^ s.b), d.a};
            }
        }
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Rgba& c = canvas.at(left + x, top + y);
            const Rgba& r = result[size_t(y) * size_t(size) + size_t(x)];
            c = {r.r, r.g, r.b, c.a};
        }
    }
}

// ---- Fixtures. ----

// Pixels from a small generator: the same every run.
struct Noise {
    uint32_t state;
    uint8_t next() {
        // Unsigned arithmetic wraps modulo 2^32 by definition. The top byte is returned because
        // the low bits of such a generator repeat after short periods. Seed 1 yields 60 first.
        state = state * 1664525u + 1013904223u;
        return uint8_t(state >> 24);
    }
};

using PixelRule = std::function<Rgba(int x, int y, Noise& noise)>;

// Calls the rule row by row with one shared generator, so the seed and this order fix the picture;
// rules that ignore the noise give the same picture for any seed.
Image picture(int width, int height, const PixelRule& rule, uint32_t seed = 1) {
    Image image(width, height);
    Noise noise{seed};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.at(x, y) = rule(x, y, noise);
    return image;
}

IconBitmap blendedIcon(Image colour) {
    IconBitmap icon;
    // The size must be read before the image is moved from, below. The keep mask is not filled in,
    // as the blending branches of referenceDraw do not read it.
    icon.width = colour.width;
    icon.height = colour.height;
    icon.bitCount = 32;
    icon.blended = true;
    icon.colour = std::move(colour);
    return icon;
}

// Every alpha and colour value, at random.
const PixelRule kNoise = [](int, int, Noise& n) { return Rgba{n.next(), n.next(), n.next(), n.next()}; };
// Alpha running through every value in order, colours from the place.
const PixelRule kRamps = [](int x, int y, Noise&) {
    return Rgba{uint8_t(x * 2), uint8_t(y * 2), uint8_t(x ^ y), uint8_t(x + y * 3)};
};
// One alpha and neighbours one apart: averages fall exactly on halves, where
// rounding to the even neighbour decides.
const PixelRule kHalves = [](int x, int y, Noise&) {
    // Halving 64 to 32 averages red 0 and 1 to 0.5, which rounds to 0, and green 0 and 3 to 1.5,
    // which rounds to 2. The constant alpha cancels out of the division.
    return Rgba{uint8_t(x), uint8_t(y * 3), uint8_t(x + y), 200};
};
// Clear and opaque areas with sharp edges, and the extremes of every channel.
const PixelRule kEdges = [](int x, int y, Noise&) {
    bool clear = (x / 3 + y / 5) % 3 == 0;
    // Clear pixels are white, so any colour leaking from them would show in the averages. Every
    // fourth row of the other areas has alpha 1, which makes the divisor small.
    return clear ? Rgba{255, 255, 255, 0} : Rgba{uint8_t(x % 2 ? 255 : 0), 0, 255, uint8_t(y % 4 ? 255 : 1)};
};

TEST(IconDrawPixels, ScalingMatchesTheStraightforwardAveraging) {
    struct Case {
        const char* rule;
        const PixelRule* pixels;
        int width, height, toWidth, toHeight;
    };
    const Case cases[] = {
        {"noise", &kNoise, 128, 128, 96, 96},  {"noise", &kNoise, 32, 32, 128, 128},
        {"noise", &kNoise, 48, 48, 128, 128},  {"noise", &kNoise, 40, 24, 32, 32},
        {"noise", &kNoise, 256, 256, 33, 33},  {"noise", &kNoise, 5, 7, 13, 3},
        {"noise", &kNoise, 1, 1, 16, 16},      {"noise", &kNoise, 16, 16, 1, 1},
        {"ramps", &kRamps, 128, 128, 72, 72},  {"ramps", &kRamps, 16, 16, 24, 24},
        {"halves", &kHalves, 64, 64, 32, 32},  {"halves", &kHalves, 48, 48, 32, 32},
        {"halves", &kHalves, 96, 96, 64, 64},  {"halves", &kHalves, 30, 30, 20, 20},
        {"edges", &kEdges, 64, 64, 48, 48},    {"edges", &kEdges, 24, 24, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                     std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight));
        Image source = picture(c.width, c.height, *c.pixels);
        Image expected = referenceScale(source, c.toWidth, c.toHeight);
        Image scaled = scaleWithAlpha(source, c.toWidth, c.toHeight);
        // The sizes are asserted first because the loop below indexes both pixel arrays by the
        // length of the expected one.
        ASSERT_EQ(scaled.width, expected.width);
        ASSERT_EQ(scaled.height, expected.height);
        for (size_t i = 0; i < expected.pixels.size(); ++i)
            ASSERT_EQ(scaled.pixels[i], expected.pixels[i]) << "pixel " << i % size_t(c.toWidth) << ","
                                                            << i / size_t(c.toWidth);
    }
}

// Every size an icon comes in against every size it is drawn at, odd ones
// too: source rows summed two at a time or alone, spans of one to many
// pixels, weights that fall on halves.
TEST(IconDrawPixels, ScalingMatchesOverASweepOfSizes) {
    const std::pair<int, int> sources[] = {{1, 1},   {2, 3},   {5, 5},   {16, 16}, {24, 24},  {31, 17},
                                           {32, 32}, {48, 48}, {64, 64}, {72, 72}, {96, 96}, {128, 128},
                                           {130, 129}, {256, 256}};
    const int targets[] = {8, 16, 24, 32, 33, 48, 64, 72, 96, 128};
    const std::pair<const char*, const PixelRule*> rules[] = {
        {"noise", &kNoise}, {"halves", &kHalves}, {"edges", &kEdges}, {"ramps", &kRamps}};
    for (const auto& [rule, pixels] : rules)
        for (const auto& [width, height] : sources) {
            // The seed depends on the size, so the noise pictures do not all start from the same
            // generator state.
            Image source = picture(width, height, *pixels, uint32_t(width * 31 + height));
            for (int target : targets) {
                SCOPED_TRACE(std::string(rule) + " " + std::to_string(width) + "x" + std::to_string(height) + " to " +
                             std::to_string(target));
                Image expected = referenceScale(source, target, target);
                Image scaled = scaleWithAlpha(source, target, target);
                ASSERT_EQ(scaled.pixels, expected.pixels);
            }
        }
}

TEST(IconDrawPixels, DrawingMatchesTheStraightforwardDrawing) {
    struct Icon {
        const char* what;
        IconBitmap bitmap;
    };
    // The square blended icons meet their own size among the places below and so reach the
    // unscaled blend as well as the scaled one. The 40 x 24 icon is never square, so it is always
    // scaled.
    std::vector<Icon> icons = {
        {"128 px noise", blendedIcon(picture(128, 128, kNoise, 7))},
        {"32 px noise", blendedIcon(picture(32, 32, kNoise, 8))},
        {"48 px halves", blendedIcon(picture(48, 48, kHalves))},
        {"40 x 24 ramps", blendedIcon(picture(40, 24, kRamps))},
        {"16 px edges", blendedIcon(picture(16, 16, kEdges))},
    };
    // An AND/XOR image: 4-bit colours, a mask of its own.
    IconBitmap masked = blendedIcon(picture(16, 16, [](int x, int y, Noise& n) {
        return Rgba{uint8_t(n.next() & 0x80), uint8_t(x * 16), uint8_t(y * 16), 255};
    }));
    masked.bitCount = 4;
    // Sends the icon to the mask branch at every size, even at its own 16 pixels.
    masked.blended = false;
    Noise bits{3};
    // One entry for each of the 16 x 16 pixels, row by row.
    for (int i = 0; i < 256; ++i) masked.keep.push_back(bits.next() & 1);
    icons.push_back({"16 px AND/XOR", masked});

    struct Place {
        int size, left, top;
    };
    const Place places[] = {
        {16, 0, 0}, {24, 3, 5}, {32, -7, 2}, {48, 60, -11}, {96, 0, 0}, {128, 0, 0}, {128, -30, 40}, {40, 90, 90},
        {33, 1, 1}, {64, 200, 0}, {20, -20, -20},  // wholly outside the canvas
    };
    for (const Icon& icon : icons) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(icon.what) + " at " + std::to_string(p.size) + " on (" + std::to_string(p.left) +
                         ", " + std::to_string(p.top) + ")");
            // A canvas of varied colours and alpha, which keeps its own alpha.
            Image canvas = picture(100, 120, kNoise, 99);
            // Copied before either drawing runs, since both change their canvas in place.
            Image expected = canvas;
            referenceDraw(icon.bitmap, p.size, expected, p.left, p.top);
            drawIconBitmap(icon.bitmap, p.size, canvas, p.left, p.top);
            // Compares the whole canvas, alpha included, so a stray write outside the icon's area
            // fails too.
            for (size_t i = 0; i < expected.pixels.size(); ++i)
                ASSERT_EQ(canvas.pixels[i], expected.pixels[i]) << "pixel " << i % 100 << "," << i / 100;
        }
    }
}

}  // namespace
}  // namespace kae::graphics
