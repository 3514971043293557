// One step of a drag on the desktop canvas of the real window: the mouse
// moves over the view with the button held, and the view repaints (the
// desktop as composed, the moved outlines, the snap guides). Against the
// frame budget of a 60 Hz screen: a step must fit in one frame. Medians over
// the steps, for the sample theme and for a desktop of 300 objects, and
// for 100 chosen objects of a desktop of 1,000 (within half a frame), the
// canvas fitted to a large window; the drag is dropped where it started, so
// nothing is written until the last step, which checks that the drag moved
// the object.
//
//   bench_app_canvas_drag [--small]    (--small: 10 steps instead of 200, 60 and 200 objects, 20 chosen)

#include <QMouseEvent>
#include <QTest>
#include <cstring>
#include <fstream>

#include "app/desktop_canvas.h"
#include "app_bench.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/ini/ini_file.h"

namespace fs = std::filesystem;
using kae::bench::Clock;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kGoal = 1.0;
constexpr double kManyChosenGoal = 0.5;  // a drag of many chosen objects leaves half a frame to the rest

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

kae::Image picture(int w, int h, uint8_t tone) {
    kae::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = (x + y) % 13 == 0 ? kae::Rgba{255, 0, 255, 255}
                                               : kae::Rgba{tone, uint8_t(x * 5), uint8_t(y * 3), 255};
    return image;
}

// Desktop 0 of `objects` buttons with labels, pictures, shapes, text blocks
// and placeholders in turn, spread over a 1024 by 768 screen.
void writeCrowdedTheme(const fs::path& folder, int objects) {
    fs::create_directories(folder);
    writeBytes(folder / "wall.bmp", kae::formats::encodeBmp(picture(200, 150, 90)));
    writeBytes(folder / "pic.bmp", kae::formats::encodeBmp(picture(48, 40, 160)));
    kae::Image state = picture(40, 32, 220);
    writeBytes(folder / "b.btn3", kae::formats::encodeButtonStripFile({state, state, state}));
    std::string ini = "[desktop0]\r\ntype=0\r\ncolor=4210752\r\nwallpaper=wall.bmp\r\nwallpaper style=1\r\ngrid=1\r\n";
    for (int i = 0; i < objects; ++i) {
        std::string n = std::to_string(i);
        std::string at = "x=" + std::to_string((i * 37) % 964) + "\r\ny=" + std::to_string((i * 53) % 718) + "\r\n";
        switch (i % 5) {
        case 0: ini += "[button_" + n + "]\r\ntype=1\r\n" + at + "width=40\r\nheight=32\r\npicture=b.btn3\r\ntext=B" + n +
                       "\r\nshadow=0\r\nfontcolor1=16777215\r\n"; break;
        case 1: ini += "[picture_" + n + "]\r\ntype=3\r\n" + at + "picture=pic.bmp\r\n"; break;
        case 2: ini += "[shape_" + n + "]\r\ntype=16\r\n" + at + "width=50\r\nheight=40\r\ncolor=" +
                       std::to_string(i * 4099) + "\r\nborder width=2\r\n"; break;
        case 3: ini += "[text_" + n + "]\r\ntype=18\r\n" + at + "width=60\r\nheight=30\r\ntext=Line " + n +
                       "%second%\r\nshadowcolor=0\r\n"; break;
        default: ini += "[html_" + n + "]\r\ntype=17\r\n" + at + "width=44\r\nheight=36\r\n"; break;
        }
    }
    ini += "[clock]\r\ntype=13\r\nx=900\r\ny=740\r\n";
    std::ofstream(folder / "desktop0.ini", std::ios::binary) << ini;
}

// Counts the paints of a widget: each step must have painted the view.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// The median time of one drag step on the theme's desktop 0, in seconds; a
// message and nullopt when the drag could not be made.
std::optional<double> dragStep(const std::string& themeFolder, int steps, int chosenCount, QSize* viewSize) {
    kae::bench::Editor editor(themeFolder);
    editor.window->resize(1900, 1000);
    editor.window->setCanvasShown(true);
    kae::app::DesktopCanvas* canvas = editor.window->canvas();
    canvas->setScreenSize({1024, 768});
    canvas->setFitsWindow(true);
    QApplication::processEvents();
    const auto& objects = canvas->drawing().objects;
    // The topmost object that moves freely, taken by its middle.
    std::optional<size_t> chosen;
    for (size_t i = objects.size(); i-- > 0 && !chosen;) {
        const kae::theme::PlacedObject& o = objects[i];
        int64_t cx = o.rect.left + o.rect.width / 2, cy = o.rect.top + o.rect.height / 2;
        if (o.geometry.locked || o.geometry.fullWidth || o.geometry.fullHeight || cx < 20 || cy < 20 ||
            cx > 1000 || cy > 740 || kae::theme::objectAt(objects, cx, cy) != i)
            continue;
        chosen = i;
    }
    if (!chosen) {
        std::fprintf(stderr, "bench_app_canvas_drag: no object to drag on %s\n", themeFolder.c_str());
        return std::nullopt;
    }
    const std::string section = objects[*chosen].geometry.section;
    const kae::theme::CanvasRect rect = objects[*chosen].rect;
    QWidget* view = canvas->view();
    const QPoint start = canvas->viewPoint(rect.left + rect.width / 2, rect.top + rect.height / 2);
    mouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);  // chooses the node and loads its page
    QApplication::processEvents();
    if (canvas->selected() != section) {
        std::fprintf(stderr, "bench_app_canvas_drag: a click on %s chose \"%s\"\n", section.c_str(),
                     canvas->selected().c_str());
        return std::nullopt;
    }
    // More objects chosen with it: the free ones, the dragged one first.
    if (chosenCount > 1) {
        std::vector<std::string> more{section};
        for (const kae::theme::PlacedObject& o : objects)
            if (int(more.size()) < chosenCount && o.geometry.section != section && !o.geometry.locked &&
                o.geometry.keys != kae::theme::PositionKeys::ThemeWide)
                more.push_back(o.geometry.section);
        canvas->setChosen(more);
        if (int(canvas->chosen().size()) != chosenCount) {
            std::fprintf(stderr, "bench_app_canvas_drag: %zu objects chosen, not %d\n", canvas->chosen().size(),
                         chosenCount);
            return std::nullopt;
        }
    }
    *viewSize = view->size();
    PaintCounter counter;
    view->installEventFilter(&counter);
    std::vector<double> times;
    for (int i = 1; i <= steps; ++i) {
        QPoint to = start + QPoint(i % 40 - 20, (i * 7) % 30 - 15);
        Clock::time_point begin = Clock::now();
        mouse(view, QEvent::MouseMove, to, Qt::LeftButton);
        view->repaint();
        times.push_back(kae::bench::seconds(Clock::now() - begin));
    }
    view->removeEventFilter(&counter);
    if (counter.paints < steps) {
        std::fprintf(stderr, "bench_app_canvas_drag: %d steps painted the view %d times\n", steps, counter.paints);
        return std::nullopt;
    }
    // Dropped 10 pixels to the right: the object moves.
    mouse(view, QEvent::MouseMove, start + QPoint(10, 0), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, start + QPoint(10, 0), Qt::NoButton);
    QApplication::processEvents();
    const std::string fileBase = canvas->fileBase();
    for (const kae::theme::PlacedObject& o : canvas->drawing().objects)
        if (o.geometry.section == section && o.rect.left == rect.left) {
            std::fprintf(stderr, "bench_app_canvas_drag: the drag did not move %s of %s\n", section.c_str(),
                         fileBase.c_str());
            return std::nullopt;
        }
    return kae::bench::median(times);
}

}  // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int steps = small ? 10 : 200;
    const int objects = small ? 60 : 300;
    const int many = small ? 200 : 1000, chosen = small ? 20 : 100;
    kae::bench::Scratch scratch("kae-bench-canvas-drag");
    fs::copy(KAE_SOURCE_DIR "/examples/sample", scratch.folder() / "sample", fs::copy_options::recursive);
    writeCrowdedTheme(scratch.folder() / "crowded", objects);
    writeCrowdedTheme(scratch.folder() / "many", many);

    // The offscreen platform's own screen is 800 pixels wide, which leaves the
    // canvas almost no room beside the notebook: a screen of a desktop's size.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") && !platform.contains("configfile")) {
        const fs::path screen = scratch.folder() / "screen.json";
        std::ofstream(screen) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray::fromStdString(screen.string()));
    }
    int qtArgc = 1;
    char qtName[] = "bench_app_canvas_drag";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    struct Run {
        std::string name, folder;
        int chosen;
        double goal;
    } const runs[] = {
        {"sample theme", (scratch.folder() / "sample").string() + "/", 1, kGoal},
        {std::to_string(objects) + " objects", (scratch.folder() / "crowded").string() + "/", 1, kGoal},
        {std::to_string(chosen) + " of " + std::to_string(many) + " objects chosen",
         (scratch.folder() / "many").string() + "/", chosen, kManyChosenGoal},
    };
    for (const Run& run : runs) {
        QSize view;
        std::optional<double> step = dragStep(run.folder, steps, run.chosen, &view);
        if (!step) return 1;
        std::printf("canvas drag step, %s (view %d by %d): %.3f ms  %.3fx frame budget of 16.7 ms (goal <= %.1fx)\n",
                    run.name.c_str(), view.width(), view.height(), *step * 1e3, *step * 1e3 / kFrameBudgetMs, run.goal);
    }
    return 0;
}
