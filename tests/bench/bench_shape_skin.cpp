// Drawing a shape skin of 400 x 300 (nine pieces read already) against its
// floor: a plain loop that draws each of the 400 x 300 pixels once with the
// magenta key. The goal is at most three times the floor. For reference it
// also prints reading the skin from its bytes and drawing it, without a
// goal (nine PNG decodes dominate that figure). `--small` draws 100 x 75.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "core/formats/png.h"
#include "core/formats/vshape.h"
#include "core/graphics/shape_skin.h"

#include "bench/bench_timing.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoal = 3.0;

using kae::bench::bestTime;

using kae::bench::gSink;

// A piece with a bevel-like shading and a few magenta pixels, as skins have
// at their rounded corners.
kae::Image piece(int w, int h, uint8_t tone) {
    kae::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = (x + y) % 11 == 0 ? kae::Rgba{255, 0, 255, 255}
                                               : kae::Rgba{tone, uint8_t(x * 5), uint8_t(y * 7), 255};
    image.source = kae::ImageSource::Png;
    image.pngColorType = kae::PngColorType::Rgb;
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int W = small ? 100 : 400, H = small ? 75 : 300;
    const int runs = small ? 50 : 200;

    // Corners 12 x 12, edges 12 deep and 16 long, a centre of 32 x 32.
    kae::formats::ShapeSkin skin;
    const int sizes[9][2] = {{12, 12}, {16, 12}, {12, 12}, {12, 16}, {32, 32}, {12, 16}, {12, 12}, {16, 12}, {12, 12}};
    for (size_t i = 0; i < 9; ++i) skin.pieces[i] = piece(sizes[i][0], sizes[i][1], uint8_t(20 * i + 40));
    std::vector<uint8_t> file(kae::formats::kShapeSkinHeaderSize, 0);
    file[0] = 1;
    for (const kae::Image& p : skin.pieces) {
        std::vector<uint8_t> png = kae::formats::encodePng(p, kae::formats::PngChannels::Rgb);
        file.insert(file.end(), png.begin(), png.end());
    }

    // The floor: every pixel of a W x H picture drawn once, magenta left out.
    kae::Image source(W, H), target(W, H, kae::Rgba{0, 0, 0, 255});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) source.at(x, y) = skin.pieces[size_t((x + y) % 9)].at(x % 12, y % 12);
    double floor = bestTime(runs, [&] {
        const kae::Rgba* from = source.pixels.data();
        kae::Rgba* to = target.pixels.data();
        for (size_t i = 0, n = source.pixels.size(); i < n; ++i) {
            kae::Rgba p = from[i];
            if (p.r == 255 && p.g == 0 && p.b == 255) continue;
            to[i] = kae::Rgba{p.r, p.g, p.b, 255};
        }
        gSink = gSink + target.pixels[target.pixels.size() / 2].g;
    });

    kae::Image canvas(W, H, kae::Rgba{0, 0, 0, 255});
    double draw = bestTime(runs, [&] {
        kae::graphics::drawShapeSkin(skin, canvas, 0, 0, W, H, 12632256, 0);
        gSink = gSink + canvas.pixels[canvas.pixels.size() / 2].g;
    });
    double readAndDraw = bestTime(runs, [&] {
        kae::formats::ShapeSkin read = kae::formats::decodeShapeSkin(file.data(), file.size(), "bench.vshape");
        kae::graphics::drawShapeSkin(read, canvas, 0, 0, W, H, 12632256, 0);
        gSink = gSink + canvas.pixels[canvas.pixels.size() / 2].g;
    });

    std::printf("floor: keyed copy of %dx%d pixels %.3f ms\n", W, H, floor * 1e3);
    std::printf("skin_draw_%dx%d: %.3f ms  %.2f x keyed copy (goal <= %.1fx)\n", W, H, draw * 1e3, draw / floor, kGoal);
    std::printf("skin_read_and_draw_%dx%d: %.3f ms  %.2f x keyed copy\n", W, H, readAndDraw * 1e3, readAndDraw / floor);
    return 0;
}
