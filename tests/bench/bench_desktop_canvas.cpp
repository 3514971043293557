// A full redraw of a desktop on the canvas (the file read again, every
// object placed, its kept picture found and all composited) against its
// floor: compositing the same kept pictures once onto the background. The
// goal is at most three times the floor at every size, and a redraw that
// grows linearly with the objects. 1x is 300 objects in a folder of 100
// more files, 16x four times both (`--large` adds 64x); for reference it
// also prints the first drawing, which makes every picture, without a goal.
// `--small` uses 60 objects on 320 x 240.

#include <stdlib.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/graphics/desktop_render.h"

#include "bench/bench_timing.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoal = 3.0;

using kae::bench::bestTime;

using kae::bench::gSink;

// The temporary stream closes at the end of the statement, so the file is complete before the
// caller goes on.
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Opaque, with a magenta diagonal wherever x + y is a multiple of 13. Green and blue wrap past
// 255: at x = 52 green is 260 - 256 = 4.
kae::Image picture(int w, int h, uint8_t tone) {
    kae::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = (x + y) % 13 == 0 ? kae::Rgba{255, 0, 255, 255}
                                               : kae::Rgba{tone, uint8_t(x * 5), uint8_t(y * 3), 255};
    return image;
}

struct Measured {
    int objects = 0;
    double floor = 0, redraw = 0, first = 0;
};

// A desktop of `objects` objects in a theme folder of `otherFiles` more
// files: buttons, pictures, shapes, placeholders and calendars without their
// file (a name that is not there, looked up at every drawing) in turn.
Measured measure(int objects, int otherFiles, kae::theme::CanvasSize screen, int runs) {
    char folderName[] = "/tmp/kae-bench-canvas-XXXXXX";
    if (!mkdtemp(folderName)) std::exit(1);
    const std::filesystem::path folder = folderName;
    writeBytes(folder / "wall.bmp", kae::formats::encodeBmp(picture(200, 150, 90)));
    writeBytes(folder / "pic.bmp", kae::formats::encodeBmp(picture(48, 40, 160)));
    kae::Image state = picture(40, 32, 220);
    writeBytes(folder / "b.btn3", kae::formats::encodeButtonStripFile({state, state, state}));
    for (int f = 0; f < otherFiles; ++f) std::ofstream(folder / ("Other_" + std::to_string(f) + ".PNG")) << "x";

    std::string ini = "[desktop1]\r\ntype=0\r\ncolor=4210752\r\nwallpaper=wall.bmp\r\nwallpaper style=1\r\n";
    for (int i = 0; i < objects; ++i) {
        std::string at = "x=" + std::to_string((i * 37) % (screen.width - 60)) + "\r\ny=" +
                         std::to_string((i * 53) % (screen.height - 50)) + "\r\n";
        switch (i % 5) {
        case 0: ini += "[button_" + std::to_string(i) + "]\r\ntype=1\r\n" + at + "width=40\r\nheight=32\r\npicture=b.btn3\r\n"; break;
        case 1: ini += "[picture_" + std::to_string(i) + "]\r\ntype=3\r\n" + at + "picture=pic.bmp\r\n"; break;
        case 2: ini += "[shape_" + std::to_string(i) + "]\r\ntype=16\r\n" + at + "width=50\r\nheight=40\r\ncolor=" +
                       std::to_string(i * 4099) + "\r\nborder width=2\r\n"; break;
        case 3: ini += "[calendar_" + std::to_string(i) + "]\r\ntype=30\r\n" + at + "width=44\r\nheight=36\r\n"; break;
        default: ini += "[html_" + std::to_string(i) + "]\r\ntype=17\r\n" + at + "width=44\r\nheight=36\r\n"; break;
        }
    }
    std::ofstream(folder / "desktop1.ini", std::ios::binary) << ini;

    Measured m;
    m.objects = objects;
    kae::graphics::DesktopRenderer renderer(folder.string() + "/");
    m.first = bestTime(1, [&] { gSink = gSink + unsigned(renderer.draw("desktop1", screen).objects.size()); });
    kae::graphics::DesktopDrawing drawing = renderer.draw("desktop1", screen);
    // Alternating, so that both see the same machine.
    m.floor = m.redraw = 1e30;
    for (int r = 0; r < runs; ++r) {
        m.floor = std::min(m.floor, bestTime(1, [&] {
            kae::Image composed = kae::graphics::composeDesktop(drawing);
            gSink = gSink + composed.pixels[composed.pixels.size() / 2].g;
        }));
        m.redraw = std::min(m.redraw, bestTime(1, [&] {
            kae::graphics::DesktopDrawing again = renderer.draw("desktop1", screen);
            kae::Image composed = kae::graphics::composeDesktop(again);
            gSink = gSink + composed.pixels[composed.pixels.size() / 2].g;
        }));
    }
    std::filesystem::remove_all(folder);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const kae::bench::Scales scales = kae::bench::parseScales(argc, argv);
    const int baseObjects = scales.small ? 60 : 300, baseFiles = scales.small ? 10 : 100;
    const kae::theme::CanvasSize screen = scales.small ? kae::theme::CanvasSize{320, 240} : kae::theme::CanvasSize{1024, 768};
    std::vector<Measured> sizes;
    for (int factor : scales.factors) {
        const int root = kae::bench::Scales::root(factor);
        Measured m = measure(baseObjects * root, baseFiles * root, screen, scales.small ? 10 : 40);
        sizes.push_back(m);
        std::printf("floor: compositing %d kept pictures on %dx%d %.3f ms\n", m.objects, screen.width, screen.height,
                    m.floor * 1e3);
        std::printf("canvas_full_redraw_%dx (%d objects): %.3f ms  %.2f x compositing (goal <= %.1fx)\n", factor,
                    m.objects, m.redraw * 1e3, m.redraw / m.floor, kGoal);
        std::printf("canvas_first_drawing_%dx: %.3f ms  %.2f x compositing\n", factor, m.first * 1e3, m.first / m.floor);
    }
    const Measured &a = sizes.front(), &b = sizes.back();
    std::printf("canvas_full_redraw growth %dx to %dx: exponent %.2f in objects (goal <= 1.1)\n", scales.factors.front(),
                scales.factors.back(), kae::bench::growthExponent(a.redraw, b.redraw, a.objects, b.objects));
    return 0;
}
