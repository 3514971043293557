// One analog clock preview frame (a 256 x 256 face with its mask composited
// on the preview colour, three 128 x 128 picture hands turned and blended,
// the top picture) against its floor: three plain bilinear rotations of the
// same pictures by the same angles, written straightforwardly (inverse
// mapping, four-pixel blend in floating point, no blending onto a canvas).
// The goal is at most three times the floor. `--small` uses a 64 x 64 face
// and 32 x 32 hands.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>

#include "core/formats/vclock.h"
#include "core/graphics/clock_preview.h"

#include "bench/bench_timing.h"

namespace {

using Clock = std::chrono::steady_clock;
// Printed beside the measured ratio but never compared with it, so a frame above the goal still
// exits with 0.
constexpr double kGoal = 3.0;

using kae::bench::bestTime;

using kae::bench::gSink;

// A hand pointing up from the picture's centre: seven columns wide, filled in the upper half,
// transparent below. The columns reach size / 2 + 3, so size must be at least 7. Alpha drops by
// one per row, which gives the blend partly transparent pixels.
kae::Image handPicture(int size, uint8_t tone) {
    kae::Image image(size, size, kae::Rgba{0, 0, 0, 0});
    for (int y = 0; y < size / 2; ++y)
        for (int x = size / 2 - 3; x <= size / 2 + 3; ++x) image.at(x, y) = {tone, uint8_t(y * 3), 40, uint8_t(255 - y)};
    return image;
}

// Positive degrees turn clockwise about the centre. Each output pixel looks up its source
// position, so the result has no holes. At 90 degrees c is 0 and s is -1: a pixel 10 right of the
// centre reads the source 10 above its centre.
kae::Image plainRotation(const kae::Image& src, double degrees) {
    const double t = -degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    const int w = src.width, h = src.height;
    // The box that encloses the turned picture: 128 x 128 at 54 degrees needs 128 * (0.588 +
    // 0.809) = 178.8, so 179 pixels each way.
    const int W = int(std::ceil(w * std::fabs(c) + h * std::fabs(s)));
    const int H = int(std::ceil(w * std::fabs(s) + h * std::fabs(c)));
    kae::Image out(W, H, kae::Rgba{0, 0, 0, 0});
    auto px = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? kae::Rgba{} : src.at(x, y); };
    for (int r = 0; r < H; ++r)
        for (int col = 0; col < W; ++col) {
            double dx = col - W / 2.0, dy = H / 2.0 - r;
            double sx = dx * c + dy * s + w / 2.0, sy = dx * s - dy * c + h / 2.0;
            // At -1 or less, or at w or h and beyond, no source pixel has any weight. Between -1
            // and 0 the first column or row still counts, so the edge fades.
            if (sx <= -1 || sy <= -1 || sx >= w || sy >= h) continue;
            // A cast alone would round -0.5 to 0 and make fx negative; floor gives -1 and fx 0.5.
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            double fx = sx - x0, fy = sy - y0;
            kae::Rgba a = px(x0, y0), b = px(x0 + 1, y0), d = px(x0, y0 + 1), e = px(x0 + 1, y0 + 1);
            auto mix = [&](uint8_t pa, uint8_t pb, uint8_t pd, uint8_t pe) {
                return uint8_t(std::lround((1 - fx) * (1 - fy) * pa + fx * (1 - fy) * pb + (1 - fx) * fy * pd +
                                           fx * fy * pe));
            };
            out.at(col, r) = {mix(a.r, b.r, d.r, e.r), mix(a.g, b.g, d.g, e.g), mix(a.b, b.b, d.b, e.b),
                              mix(a.a, b.a, d.a, e.a)};
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int face = small ? 64 : 256, hand = small ? 32 : 128;
    const int runs = small ? 20 : 100;

    kae::formats::AnalogClockSettings s;
    s.background = kae::Image(face, face);
    s.backgroundMask = kae::Image(face, face);
    for (int y = 0; y < face; ++y)
        for (int x = 0; x < face; ++x) {
            s.background.at(x, y) = {uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255};
            uint8_t m = uint8_t((x * 7 + y * 3) & 255);
            s.backgroundMask.at(x, y) = {m, m, m, 255};
        }
    for (size_t i = 0; i < 3; ++i) {
        s.hands[i].picture = handPicture(hand, uint8_t(60 * i + 40));
        s.hands[i].usesPicture = true;
        s.hands[i].centreX = s.hands[i].centreY = face / 2;
    }
    s.topPicture = kae::Image(9, 9, kae::Rgba{200, 40, 40, 180});
    // Nine pixels starting at 124 end at 132, with the hands' centre 128 in the middle.
    s.topX = s.topY = face / 2 - 4;

    // 10:09:37: hour 304.5 (drawn at 304), minute 54, second 222 degrees.
    using namespace std::chrono;
    const local_seconds when = local_days{year{2030} / 1 / 1} + hours{10} + minutes{9} + seconds{37};
    // In the order of s.hands: 10 * 30 + 9 / 2 without its half, 9 * 6 and 37 * 6.
    const double angles[3] = {304, 54, 222};

    double floor = bestTime(runs, [&] {
        for (size_t i = 0; i < 3; ++i) {
            kae::Image turned = plainRotation(s.hands[i].picture, angles[i]);
            gSink = gSink + turned.pixels[turned.pixels.size() / 2].a;
        }
    });
    double frame = bestTime(runs, [&] {
        kae::graphics::ClockFrame f = kae::graphics::drawClockFrame(s, when, 0x808080, false);
        gSink = gSink + f.picture.pixels[f.picture.pixels.size() / 2].g;
    });

    std::printf("floor: three plain bilinear rotations of %dx%d pictures %.3f ms\n", hand, hand, floor * 1e3);
    std::printf("clock_frame_%dx%d: %.3f ms  %.2f x three plain rotations (goal <= %.1fx)\n", face, face,
                frame * 1e3, frame / floor, kGoal);
    return 0;
}
