// Drawing speed of a 128-pixel 32-bit icon with alpha, at its own size and
// scaled, each printed as a ratio to its floor: a plain alpha blend of the
// same 128 x 128 pixels onto the canvas, one pixel at a time with exact
// rounding, which is the work drawing at size cannot do without. The blend
// itself is shown against a plain memory copy of the pixels. `--small` runs
// fewer rounds (for CI).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/graphics/icon_draw.h"
#include "core/graphics/icon_image.h"

namespace {

using Clock = std::chrono::steady_clock;

double once(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of several runs of the work and of its floor, in seconds. The
// runs alternate, so that both see the machine in the same state; the best
// counts, since noise only ever adds time.
std::pair<double, double> bestTimes(int runs, const std::function<void()>& work,
                                    const std::function<void()>& floor) {
    work();  // warm-up: caches, tables, clock speed
    floor();
    double best = 1e30, bestFloor = 1e30;
    for (int i = 0; i < runs; ++i) {
        best = std::min(best, once(work));
        bestFloor = std::min(bestFloor, once(floor));
    }
    return {best, bestFloor};
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A 32-bit icon image: 40-byte header, BGRA rows bottom-up with alpha
// running through every value, then the AND mask.
std::vector<uint8_t> iconImage(int side) {
    std::vector<uint8_t> out;
    put32(out, 40);
    put32(out, uint32_t(side));
    put32(out, uint32_t(side * 2));
    put32(out, 1 | (32 << 16));  // planes, bits per pixel
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            out.push_back(uint8_t(x * 2));
            out.push_back(uint8_t(y * 2));
            out.push_back(uint8_t(x ^ y));
            out.push_back(uint8_t(x + y * 3));
        }
    out.resize(out.size() + size_t((side + 31) / 32 * 4) * size_t(side), 0);
    return out;
}

volatile unsigned gSink = 0;

// Each channel d becomes round((d * (255 - a) + s * a) / 255): with t the
// sum plus 128, (t + t / 256) / 256 is that quotient rounded, exactly for
// every d, s and a (it never lies halfway), and it fits in 16 bits.
void plainBlend(const kae::Image& icon, kae::Image& canvas) {
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        kae::Rgba& d = canvas.pixels[i];
        const kae::Rgba& s = icon.pixels[i];
        const uint16_t a = s.a, keep = uint16_t(255 - a);
        auto mix = [&](uint16_t dc, uint16_t sc) {
            uint16_t t = uint16_t(dc * keep + sc * a + 128);
            return uint8_t((t + (t >> 8)) >> 8);
        };
        d = {mix(d.r, s.r), mix(d.g, s.g), mix(d.b, s.b), d.a};
    }
}

// goal: the most the figure may be, as a ratio to its floor; 0 for none.
void report(const char* what, double seconds, double floorSeconds, const char* floorName, double goal) {
    std::printf("%-28s %8.4f ms  %7.2f x %s (%.4f ms)", what, seconds * 1e3, seconds / floorSeconds, floorName,
                floorSeconds * 1e3);
    if (goal > 0) std::printf(" (goal <= %.1fx)", goal);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    int runs = small ? 20 : 200;
    const int side = 128;
    std::vector<uint8_t> bytes = iconImage(side);
    kae::graphics::IconBitmap icon = kae::graphics::decodeIconImage(bytes, "bench.ico");
    kae::Image canvas(side, side, {200, 100, 50, 255});

    std::vector<uint8_t> copy(size_t(side) * size_t(side) * 4);
    auto memoryCopy = [&] {
        std::memcpy(copy.data(), bytes.data() + 40, copy.size());
        gSink = gSink + copy[copy.size() / 2];
    };
    auto blend = [&] {
        plainBlend(icon.colour, canvas);
        gSink = gSink + canvas.at(64, 64).r;
    };
    auto figure = [&](const char* what, double goal, const std::function<void()>& work) {
        auto [seconds, floorSeconds] = bestTimes(runs, work, blend);
        report(what, seconds, floorSeconds, "plain blend", goal);
    };
    auto [blendSeconds, memorySeconds] = bestTimes(runs * 10, blend, memoryCopy);
    report("plain blend of 128 x 128", blendSeconds, memorySeconds, "memcpy", 0);
    figure("128 px drawn at 128", 1.5, [&] {
        kae::graphics::drawIconBitmap(icon, side, canvas, 0, 0);
        gSink = gSink + canvas.at(64, 64).r;
    });
    figure("128 px scaled to 96", 3.0, [&] {
        kae::graphics::drawIconBitmap(icon, 96, canvas, 0, 0);
        gSink = gSink + canvas.at(48, 48).r;
    });
    kae::graphics::IconBitmap small32 = kae::graphics::decodeIconImage(iconImage(32), "bench.ico");
    figure("32 px scaled to 128", 3.0, [&] {
        kae::graphics::drawIconBitmap(small32, side, canvas, 0, 0);
        gSink = gSink + canvas.at(64, 64).r;
    });
    figure("decode + draw at 128", 0, [&] {
        kae::graphics::IconBitmap fresh = kae::graphics::decodeIconImage(bytes, "bench.ico");
        kae::graphics::drawIconBitmap(fresh, side, canvas, 0, 0);
        gSink = gSink + canvas.at(1, 1).r;
    });
    return 0;
}
