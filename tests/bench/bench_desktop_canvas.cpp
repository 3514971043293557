// A full redraw of a desktop of 300 objects on the canvas (the file read
// again, every object placed, its kept picture found and all composited)
// against its floor: compositing the same kept pictures once onto the
// background. The goal is at most three times the floor. For reference it
// also prints the first drawing, which makes every picture, without a goal.
// `--small` uses 60 objects on 320 x 240.

#include <stdlib.h>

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

}  // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int objects = small ? 60 : 300;
    const kae::theme::CanvasSize screen = small ? kae::theme::CanvasSize{320, 240} : kae::theme::CanvasSize{1024, 768};
    const int runs = small ? 20 : 100;

    // mkdtemp writes the unique name over the six X's, so this must be a writable array, and
    // folder can be set only after the call succeeds.
    char folderName[] = "/tmp/kae-bench-canvas-XXXXXX";
    if (!mkdtemp(folderName)) return 1;
    const std::filesystem::path folder = folderName;
    writeBytes(folder / "wall.bmp", kae::formats::encodeBmp(picture(200, 150, 90)));
    writeBytes(folder / "pic.bmp", kae::formats::encodeBmp(picture(48, 40, 160)));
    // 40 x 32, the width and height the button sections below ask for; one picture serves as all
    // three states.
    kae::Image state = picture(40, 32, 220);
    writeBytes(folder / "b.btn3", kae::formats::encodeButtonStripFile({state, state, state}));

    // Buttons, pictures, shapes and placeholders in turn, spread over the desktop.
    std::string ini = "[desktop1]\r\ntype=0\r\ncolor=4210752\r\nwallpaper=wall.bmp\r\nwallpaper style=1\r\n";
    for (int i = 0; i < objects; ++i) {
        // The largest object is the 50 x 40 shape, so the margins of 60 and 50 keep every object
        // whole on the desktop. On 1024 x 768, object 30 lands at x = 1110 % 964 = 146 and y =
        // 1590 % 718 = 154.
        std::string at = "x=" + std::to_string((i * 37) % (screen.width - 60)) + "\r\ny=" +
                         std::to_string((i * 53) % (screen.height - 50)) + "\r\n";
        switch (i % 4) {
        case 0: ini += "[button_" + std::to_string(i) + "]\r\ntype=1\r\n" + at + "width=40\r\nheight=32\r\npicture=b.btn3\r\n"; break;
        case 1: ini += "[picture_" + std::to_string(i) + "]\r\ntype=3\r\n" + at + "picture=pic.bmp\r\n"; break;
        // The factor i gives every shape a colour of its own, while the buttons share one strip
        // file and the pictures one bitmap.
        case 2: ini += "[shape_" + std::to_string(i) + "]\r\ntype=16\r\n" + at + "width=50\r\nheight=40\r\ncolor=" +
                       std::to_string(i * 4099) + "\r\nborder width=2\r\n"; break;
        default: ini += "[html_" + std::to_string(i) + "]\r\ntype=17\r\n" + at + "width=44\r\nheight=36\r\n"; break;
        }
    }
    std::ofstream(folder / "desktop1.ini", std::ios::binary) << ini;

    kae::graphics::DesktopRenderer renderer(folder.string() + "/");
    double first = bestTime(1, [&] { gSink = gSink + unsigned(renderer.draw("desktop1", screen).objects.size()); });
    // Made once outside the timing, so the floor below composes a finished drawing and pays for no
    // reading or placing.
    kae::graphics::DesktopDrawing drawing = renderer.draw("desktop1", screen);

    double floor = bestTime(runs, [&] {
        kae::Image composed = kae::graphics::composeDesktop(drawing);
        gSink = gSink + composed.pixels[composed.pixels.size() / 2].g;
    });
    // Each round does the floor's compositing plus a new draw, so the ratio shows what the draw
    // adds: 1.5 means it takes half as long as compositing, and the goal of 3 allows it twice as
    // long.
    double redraw = bestTime(runs, [&] {
        kae::graphics::DesktopDrawing again = renderer.draw("desktop1", screen);
        kae::Image composed = kae::graphics::composeDesktop(again);
        gSink = gSink + composed.pixels[composed.pixels.size() / 2].g;
    });
    // Must follow the last draw, since every round of the redraw reads the desktop's file from
    // this folder.
    std::filesystem::remove_all(folder);

    std::printf("floor: compositing %d kept pictures on %dx%d %.3f ms\n", objects, screen.width, screen.height,
                floor * 1e3);
    std::printf("canvas_full_redraw_%d_objects: %.3f ms  %.2f x compositing (goal <= %.1fx)\n", objects, redraw * 1e3,
                redraw / floor, kGoal);
    std::printf("canvas_first_drawing_%d_objects: %.3f ms  %.2f x compositing\n", objects, first * 1e3, first / floor);
    return 0;
}
