#include "core/graphics/shape_drawing.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/image/rounding.h"

namespace kae::graphics::shape {

namespace {

// Pixels as 32-bit words for the inner loops; the masks are made from Rgba
// values so that the byte order of the machine does not matter.
constexpr uint32_t kColourMask = std::bit_cast<uint32_t>(Rgba{255, 255, 255, 0});
constexpr uint32_t kOpaque = std::bit_cast<uint32_t>(Rgba{0, 0, 0, 255});
constexpr uint32_t kMagenta = std::bit_cast<uint32_t>(Rgba{255, 0, 255, 0});

uint8_t blend(int over, int under, int alpha) {
    return uint8_t(under + divideRoundHalfEven(int64_t(over - under) * alpha, 255));
}

// Copies `count` pixels of one row: keyed, or blended by alpha over the target.
void drawRow(const Rgba* from, Rgba* to, int64_t count, Transparency how) {
    if (how == Transparency::MagentaKey) {
        // Without branches, so that the compiler can work on several pixels at once.
        for (int64_t i = 0; i < count; ++i) {
            uint32_t v, under;
            std::memcpy(&v, from + i, sizeof v);
            std::memcpy(&under, to + i, sizeof under);
            v &= kColourMask;
            uint32_t out = v == kMagenta ? under : v | kOpaque;
            std::memcpy(static_cast<void*>(to + i), &out, sizeof out);
        }
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        Rgba p = from[i];
        if (p.a == 0) continue;
        if (p.a == 255) {
            to[i] = p;
            continue;
        }
        Rgba& under = to[i];
        under = Rgba{blend(p.r, under.r, p.a), blend(p.g, under.g, p.a), blend(p.b, under.b, p.a), 255};
    }
}

// Of the copies at start, start + step, ... (each `step` long) the first that
// covers `from` or lies after it.
int64_t firstReaching(int64_t start, int64_t step, int64_t from) {
    if (from <= start) return start;
    return start + (from - start) / step * step;
}

}  // namespace

Transparency transparencyOf(const Image& picture) {
    bool alpha = picture.source == ImageSource::Png &&
                 (picture.pngColorType == PngColorType::RgbAlpha || picture.pngColorType == PngColorType::GrayAlpha);
    return alpha ? Transparency::Alpha : Transparency::MagentaKey;
}

Surface surfaceOn(Image& image, int64_t left, int64_t top, int64_t width, int64_t height) {
    Surface s{image, left, top, 0, 0, 0, 0};
    s.clipLeft = std::max<int64_t>(0, -left);
    s.clipTop = std::max<int64_t>(0, -top);
    s.clipRight = std::min<int64_t>(width, int64_t(image.width) - left);
    s.clipBottom = std::min<int64_t>(height, int64_t(image.height) - top);
    if (isEmpty(s)) s.clipRight = s.clipLeft, s.clipBottom = s.clipTop;
    return s;
}

void fillRect(Surface& s, int64_t left, int64_t top, int64_t right, int64_t bottom, Rgba colour) {
    left = std::max(left, s.clipLeft);
    top = std::max(top, s.clipTop);
    right = std::min(right, s.clipRight);
    bottom = std::min(bottom, s.clipBottom);
    if (left >= right || top >= bottom) return;
    colour.a = 255;
    for (int64_t y = top; y < bottom; ++y) {
        Rgba* row = &s.image.at(int(left + s.originX), int(y + s.originY));
        std::fill(row, row + (right - left), colour);
    }
}

void drawPicture(Surface& s, const Image& picture, int64_t x, int64_t y, Transparency how) {
    int64_t left = std::max(x, s.clipLeft), top = std::max(y, s.clipTop);
    int64_t right = std::min(x + picture.width, s.clipRight), bottom = std::min(y + picture.height, s.clipBottom);
    if (left >= right || top >= bottom) return;
    for (int64_t row = top; row < bottom; ++row)
        drawRow(&picture.at(int(left - x), int(row - y)), &s.image.at(int(left + s.originX), int(row + s.originY)),
                right - left, how);
}

void tilePicture(Surface& s, const Image& picture, int64_t startX, int64_t startY, int64_t limitX, int64_t limitY,
                 Transparency how) {
    if (picture.isNull()) return;
    const int64_t w = picture.width, h = picture.height;
    // Copies wholly left of or above the clip are skipped without a loop.
    int64_t firstX = firstReaching(startX, w, s.clipLeft);
    int64_t firstY = firstReaching(startY, h, s.clipTop);
    for (int64_t y = firstY; y < limitY && y < s.clipBottom; y += h)
        for (int64_t x = firstX; x < limitX && x < s.clipRight; x += w) drawPicture(s, picture, x, y, how);
}

void copyKeyed(const Image& source, Image& target, int64_t x, int64_t y) {
    Surface s = surfaceOn(target, x, y, source.width, source.height);
    drawPicture(s, source, 0, 0, Transparency::MagentaKey);
}

}  // namespace kae::graphics::shape
