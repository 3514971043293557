#include "core/graphics/default_clock_face.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/graphics/clock_preview.h"

namespace kae::graphics {

namespace {

struct Colour {
    double r, g, b;
};

constexpr Colour kRim{46, 52, 64};
constexpr Colour kDialLight{252, 250, 244};
constexpr Colour kDialShade{226, 222, 212};
constexpr Colour kMarks{40, 44, 52};
constexpr Colour kCap{200, 40, 40};

// Shapes are judged at 4 x 4 points a pixel; coverage is the share inside.
constexpr int kSamples = 4;

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

// Whether a point of the dial lies on a mark: 60 minute dots, 12 hour bars,
// longer bars at 12, 3, 6 and 9.
bool onMark(double x, double y, double cx, double cy) {
    for (int i = 0; i < 60; ++i) {
        const double a = i * 6.0 * std::numbers::pi / 180.0;
        const double s = std::sin(a), c = -std::cos(a);
        double outer = 50, inner, half;
        if (i % 15 == 0) {
            inner = 38, half = 2.2;
        } else if (i % 5 == 0) {
            inner = 42, half = 1.6;
        } else {
            inner = 47.5, half = 0.75;
        }
        if (distanceToSegment(x, y, cx + inner * s, cy + inner * c, cx + outer * s, cy + outer * c) <= half)
            return true;
    }
    return false;
}

uint8_t channel(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// A hand picture pointing to 12 o'clock: a tapered bar from `tail` below the
// picture's centre (the pivot) to `length` above it, `baseHalfWidth` wide at
// the tail and `tipHalfWidth` at the tip, with round ends; soft edges in the
// alpha. Pixel (x, y) is judged around the point (x, y), the way the hand
// turns about (width / 2, height / 2).
Image handPicture(int length, int tail, double baseHalfWidth, double tipHalfWidth, Colour colour) {
    const int width = 12, height = 2 * (std::max(length, tail) + 3);
    const double axis = width / 2.0, pivot = height / 2.0;
    const double tipY = pivot - length, tailY = pivot + tail;
    Image picture(width, height, Rgba{0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples - 0.5, py = y + (sy + 0.5) / kSamples - 0.5;
                    const double along = std::clamp((tailY - py) / (tailY - tipY), 0.0, 1.0);
                    const double radius = baseHalfWidth + (tipHalfWidth - baseHalfWidth) * along;
                    if (std::hypot(px - axis, py - std::clamp(py, tipY, tailY)) <= radius) ++inside;
                }
            if (inside > 0)
                picture.at(x, y) = {uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b),
                                    channel(255.0 * inside / (kSamples * kSamples))};
        }
    return picture;
}

}  // namespace

formats::AnalogClockSettings defaultClockFace() {
    const int size = kDefaultClockFaceSize;
    const double cx = size / 2.0, cy = size / 2.0;
    const double outerRadius = size / 2.0 - 1, dialRadius = outerRadius - 4;
    formats::AnalogClockSettings s;
    s.background = Image(size, size, rgbaFromColorRef(kKeyColorRef));
    s.backgroundMask = Image(size, size, Rgba{255, 255, 255, 255});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double covered = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    const double d = std::hypot(px - cx, py - cy);
                    if (d > outerRadius) continue;
                    Colour c = kRim;
                    if (d <= dialRadius) {
                        // Lit from the top left: lighter there, shaded toward the bottom right.
                        const double t = std::clamp(0.5 + ((px - cx) + (py - cy)) / (4 * dialRadius), 0.0, 1.0);
                        c = {kDialLight.r + (kDialShade.r - kDialLight.r) * t,
                             kDialLight.g + (kDialShade.g - kDialLight.g) * t,
                             kDialLight.b + (kDialShade.b - kDialLight.b) * t};
                        if (onMark(px, py, cx, cy)) c = kMarks;
                    }
                    covered += 1;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            if (covered == 0) continue;
            // The colour is the average of the covered points; the mask
            // carries the share of the pixel the face covers.
            s.background.at(x, y) = {channel(r / covered), channel(g / covered), channel(b / covered), 255};
            const uint8_t m = channel(255 - 255 * covered / (kSamples * kSamples));
            s.backgroundMask.at(x, y) = {m, m, m, 255};
        }

    // Hour and minute hands as pictures (with lines of the same size for the
    // "Line" choice), the second hand as a thin line.
    const int pivot = size / 2;
    s.hands[formats::kHourHand] = {true, 4, 28, 6, 0x00403428, pivot, pivot, true,
                                   handPicture(28, 6, 2.6, 1.6, kMarks)};
    s.hands[formats::kMinuteHand] = {true, 3, 42, 8, 0x00403428, pivot, pivot, true,
                                     handPicture(42, 8, 2.1, 1.2, kMarks)};
    s.hands[formats::kSecondHand] = {true, 1, 46, 12, 0x002828C8, pivot, pivot, false, {}};

    // The centre cap over the hands' pivot: a small red disc with soft edges.
    const int capSize = 9;
    s.topPicture = Image(capSize, capSize, Rgba{0, 0, 0, 0});
    for (int y = 0; y < capSize; ++y)
        for (int x = 0; x < capSize; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples - capSize / 2.0;
                    const double py = y + (sy + 0.5) / kSamples - capSize / 2.0;
                    if (std::hypot(px, py) <= capSize / 2.0 - 0.5) ++inside;
                }
            s.topPicture.at(x, y) = {uint8_t(kCap.r), uint8_t(kCap.g), uint8_t(kCap.b),
                                     channel(255.0 * inside / (kSamples * kSamples))};
        }
    s.topX = pivot - capSize / 2;
    s.topY = pivot - capSize / 2;

    s.format = "hh:mm";
    s.showDigital = false;
    s.digitalX = pivot - 16;
    s.digitalY = pivot + 18;
    s.font = {"Tahoma", 8, 0x00403428, 0};
    return s;
}

}  // namespace kae::graphics
