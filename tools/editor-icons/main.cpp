// Writes the editor's own icon library, icons32.icl: the icons of the
// command menu, drawn here at 16 and 32 pixels. The command menu names the
// first ten by number ("$icon$icons32.icl,N" in commenu.mnu); number 100 is
// the icon every submenu entry shows. The numbers in between show the same
// plain command icon as 100, so that any number up to 100 draws something.
//
//   kae-editor-icons OUT.icl           write the library
//   kae-editor-icons --check FILE.icl  exit 1 unless FILE holds these bytes

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/formats/ne_writer.h"
#include "core/image/image.h"
#include "common/program_arguments.h"
#include "core/version.h"

namespace {

using kae::Image;
using kae::Rgba;

// A shape in the unit square (0,0 top left to 1,1 bottom right).
using Inside = std::function<bool(double x, double y)>;
struct Layer {
    Inside inside;
    Rgba colour;
};

Inside box(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}
Inside disc(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; };
}
Inside ring(double cx, double cy, double outer, double inner) {
    return [=](double x, double y) {
        double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d < outer * outer && d >= inner * inner;
    };
}
Inside unite(Inside a, Inside b) {
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}
Inside minus(Inside a, Inside b) {
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}
// A triangle pointing right, its tip at (right, middle).
Inside arrow(double left, double top, double right, double bottom) {
    return [=](double x, double y) {
        if (x < left || x >= right) return false;
        double half = (bottom - top) / 2 * (right - x) / (right - left);
        double middle = (top + bottom) / 2;
        return y >= middle - half && y < middle + half;
    };
}

const Rgba kInk{40, 48, 64, 255};
const Rgba kPaper{250, 250, 246, 255};
const Rgba kBlue{52, 120, 206, 255};
const Rgba kSky{150, 196, 240, 255};
const Rgba kAmber{236, 178, 52, 255};
const Rgba kGreen{70, 160, 90, 255};
const Rgba kRed{210, 64, 56, 255};
const Rgba kGrey{128, 136, 148, 255};

// A page with a folded corner, with `lines` lines of text.
std::vector<Layer> page(int lines) {
    std::vector<Layer> layers = {
        {minus(box(0.19, 0.06, 0.81, 0.94), [](double x, double y) { return x - 0.62 > y - 0.06; }), kInk},
        {minus(box(0.25, 0.12, 0.75, 0.88), [](double x, double y) { return x - 0.56 > y - 0.12; }), kPaper},
        {[](double x, double y) { return x >= 0.62 && y < 0.25 && x - 0.62 <= y - 0.06; }, kGrey},
    };
    for (int i = 0; i < lines; ++i)
        layers.push_back({box(0.31, 0.38 + 0.14 * i, 0.69, 0.44 + 0.14 * i), kBlue});
    return layers;
}

std::vector<std::vector<Layer>> icons() {
    const Inside gearTeeth = [](double x, double y) {
        double dx = x - 0.5, dy = y - 0.5, angle = std::atan2(dy, dx), d = std::sqrt(dx * dx + dy * dy);
        return d < 0.44 && std::cos(angle * 8) > 0.2;
    };
    return {
        // 0 the desktop: a screen on a stand
        {{box(0.06, 0.12, 0.94, 0.72), kInk}, {box(0.12, 0.18, 0.88, 0.66), kSky}, {box(0.44, 0.72, 0.56, 0.84), kInk},
         {box(0.25, 0.84, 0.75, 0.91), kInk}},
        // 1 a file
        page(0),
        // 2 a folder
        {{box(0.06, 0.19, 0.44, 0.31), kAmber}, {box(0.06, 0.28, 0.94, 0.84), kInk}, {box(0.1, 0.32, 0.9, 0.8), kAmber}},
        // 3 a menu file: a page with lines
        page(3),
        // 4 windows: two overlapping windows
        {{box(0.06, 0.06, 0.69, 0.56), kInk}, {box(0.1, 0.16, 0.65, 0.52), kPaper}, {box(0.31, 0.38, 0.94, 0.88), kInk},
         {box(0.35, 0.48, 0.9, 0.84), kPaper}, {box(0.31, 0.38, 0.94, 0.47), kBlue}},
        // 5 menus: a list with a marker on each line
        {{box(0.12, 0.09, 0.88, 0.91), kInk}, {box(0.16, 0.13, 0.84, 0.87), kPaper},
         {unite(box(0.25, 0.22, 0.38, 0.34), unite(box(0.25, 0.44, 0.38, 0.56), box(0.25, 0.66, 0.38, 0.78))), kBlue},
         {unite(box(0.44, 0.25, 0.75, 0.31), unite(box(0.44, 0.47, 0.75, 0.53), box(0.44, 0.69, 0.75, 0.75))), kInk}},
        // 6 settings: a gear
        {{unite(gearTeeth, disc(0.5, 0.5, 0.34)), kGrey}, {disc(0.5, 0.5, 0.14), kPaper}},
        // 7 plug-ins: a plug with two prongs
        {{box(0.22, 0.38, 0.78, 0.72), kGreen}, {box(0.31, 0.12, 0.41, 0.38), kInk}, {box(0.59, 0.12, 0.69, 0.38), kInk},
         {box(0.44, 0.72, 0.56, 0.94), kInk}},
        // 8 colours: three overlapping dots
        {{disc(0.36, 0.38, 0.25), kRed}, {disc(0.64, 0.38, 0.25), kGreen}, {disc(0.5, 0.64, 0.25), kBlue}},
        // 9 quit: the power sign
        {{minus(ring(0.5, 0.55, 0.4, 0.28), box(0.38, 0.0, 0.62, 0.5)), kRed}, {box(0.44, 0.06, 0.56, 0.56), kRed}},
        // 10 a command: an arrow in a circle
        {{disc(0.5, 0.5, 0.44), kBlue}, {arrow(0.38, 0.28, 0.72, 0.72), kPaper}},
    };
}

// Each pixel's share of each layer from 4 x 4 samples; layers paint over
// the ones before them.
Image draw(const std::vector<Layer>& layers, int size) {
    Image image(size, size);
    const int n = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    double x = (px + (sx + 0.5) / n) / size, y = (py + (sy + 0.5) / n) / size;
                    const Layer* top = nullptr;
                    for (const Layer& layer : layers)
                        if (layer.inside(x, y)) top = &layer;
                    if (!top) continue;
                    r += top->colour.r, g += top->colour.g, b += top->colour.b, a += 1;
                }
            if (a == 0) continue;
            image.at(px, py) = {uint8_t(std::lround(r / a)), uint8_t(std::lround(g / a)), uint8_t(std::lround(b / a)),
                                uint8_t(std::lround(255 * a / (n * n)))};
        }
    return image;
}

std::vector<uint8_t> library() {
    kae::formats::IconLibrary library;
    std::vector<std::vector<size_t>> drawn;
    for (const std::vector<Layer>& icon : icons()) {
        std::vector<size_t> group;
        for (int size : {32, 16}) {
            group.push_back(library.images.size());
            library.images.push_back(kae::formats::iconImage32(draw(icon, size)));
        }
        drawn.push_back(group);
    }
    const std::vector<size_t> command = drawn.back();
    drawn.pop_back();
    library.groups = drawn;
    while (library.groups.size() <= 100) library.groups.push_back(command);
    return kae::formats::writeIconLibrary(library, "ICONS32");
}

constexpr const char* kUsage =
    "usage: kae-editor-icons OUT.icl\n"
    "       kae-editor-icons --check FILE.icl\n"
    "       kae-editor-icons --help | --version\n"
    "\n"
    "Draws the editor's own icon library, the icons of its command menu at 16 and 32\n"
    "pixels, and writes it to OUT.icl (replaced atomically). With --check, exits 1 unless\n"
    "FILE.icl holds exactly the icons drawn now.\n"
    "\n"
    "exit status: 0 done (or the same icons), 1 an error or a differing FILE.icl, 2 wrong\n"
    "arguments.\n";

}  // namespace

int main(int argc, char** argv) {
    const kae::tool::ProgramArguments arguments =
        kae::tool::parseProgramArguments(argc, argv, "kae-editor-icons", kUsage, {"--check"});
    if (arguments.exitNow) return *arguments.exitNow;
    const bool check = arguments.flags.count("--check") != 0;
    const std::vector<std::string>& operands = arguments.operands;
    if (operands.size() != 1)
        return kae::tool::usageError("kae-editor-icons", kUsage, operands.empty() ? "no file named" : "one file only");
    const std::string& path = operands[0];
    std::vector<uint8_t> bytes = library();
    try {
        if (check) {
            if (kae::formats::readFile(path) == bytes) return 0;
            std::fprintf(stderr, "%s differs from the icons drawn now; write it anew with kae-editor-icons %s\n",
                         path.c_str(), path.c_str());
            return 1;
        }
        kae::formats::writeFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kae-editor-icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
