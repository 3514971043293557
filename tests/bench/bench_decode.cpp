// Decoding speed of our PNG and BMP readers on one picture, each printed as
// a ratio to its floor: libpng's own plain decode (the simplified png_image
// API) for PNG, a plain copy of the pixels for BMP. `--small` uses 128 x 128
// (for CI), otherwise 1024 x 1024.

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "core/formats/bmp.h"
#include "core/formats/png.h"

#include "bench/bench_timing.h"

namespace {

using Clock = std::chrono::steady_clock;

// The best of several runs, in seconds: the figure least disturbed by the machine.
using kae::bench::bestTime;

// A picture that compresses like a real one: gradients with some detail.
kae::Image testPicture(int side) {
    kae::Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.at(x, y) = kae::Rgba{uint8_t(x), uint8_t(y), uint8_t((x * y) >> 6), uint8_t(255 - ((x + y) & 63))};
    return image;
}

using kae::bench::gSink;

void report(const char* what, int side, double seconds, double floorSeconds, const char* floorName) {
    std::printf("%-12s %4dx%-4d %8.3f ms  %6.2f x %s (%.3f ms)\n", what, side, side, seconds * 1e3,
                seconds / floorSeconds, floorName, floorSeconds * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    int side = small ? 128 : 1024;
    int runs = small ? 50 : 10;
    kae::Image picture = testPicture(side);
    std::vector<uint8_t> png = kae::formats::encodePng(picture);
    std::vector<uint8_t> bmp = kae::formats::encodeBmp(picture, kae::formats::BmpDepth::Bits32);
    std::vector<uint8_t> bmp24 = kae::formats::encodeBmp(picture, kae::formats::BmpDepth::Bits24);

    double ours = bestTime(runs, [&] {
        kae::Image image = kae::formats::decodePng(png.data(), png.size(), "bench.png");
        gSink = gSink + image.pixels[image.pixels.size() / 2].r;
    });
    std::vector<uint8_t> plain(size_t(side) * size_t(side) * 4);
    double libpng = bestTime(runs, [&] {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, plain.data(), 0, nullptr);
        gSink = gSink + plain[plain.size() / 2];
    });
    report("png decode", side, ours, libpng, "libpng plain");

    std::vector<uint8_t> copy(size_t(side) * size_t(side) * 4);
    double memory = bestTime(runs, [&] {
        std::memcpy(copy.data(), bmp.data() + (bmp.size() - copy.size()), copy.size());
        gSink = gSink + copy[copy.size() / 2];
    });
    double bmp32 = bestTime(runs, [&] {
        kae::Image image = kae::formats::decodeBmp(bmp.data(), bmp.size(), "bench.bmp");
        gSink = gSink + image.pixels[image.pixels.size() / 2].g;
    });
    report("bmp32 decode", side, bmp32, memory, "memcpy");
    double bmp24Time = bestTime(runs, [&] {
        kae::Image image = kae::formats::decodeBmp(bmp24.data(), bmp24.size(), "bench.bmp");
        gSink = gSink + image.pixels[image.pixels.size() / 2].g;
    });
    report("bmp24 decode", side, bmp24Time, memory, "memcpy");
    return 0;
}
