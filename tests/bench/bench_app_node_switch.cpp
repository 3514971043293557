// Choosing the next button in the object tree of the real window, with the
// Button page dirty: the page is applied (its section and its button file
// written), then the next button is loaded with the three pictures of its
// .vbtn file and the window repainted. Against its floor: reading the
// section's INI file, reading the next button's .vbtn and decoding its three
// PNGs with libpng's plain decode, and one atomic rewrite of the INI file.
// Medians over the switches.
//
//   bench_app_node_switch [--small]    (--small: 8 switches instead of 60)

#include <png.h>

#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <fstream>

#include "app_bench.h"
#include "core/formats/file_io.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/ini/atomic_file.h"
#include "core/ini/ini_file.h"

namespace fs = std::filesystem;
using kae::bench::Clock;

namespace {

constexpr double kGoal = 2.0;
constexpr int kPictureWidth = 120, kPictureHeight = 60;

// A state picture that compresses like a drawn one: a rounded plate with a
// gradient, an edge of partial alpha and some detail.
kae::Image plate(int button, int state) {
    kae::Image image(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            int edge = std::min({x, y, kPictureWidth - 1 - x, kPictureHeight - 1 - y});
            uint8_t alpha = uint8_t(edge >= 4 ? 255 : edge * 60);
            image.at(x, y) = {uint8_t(40 + x + state * 30), uint8_t(90 + y * 2 + button % 50),
                              uint8_t(160 + ((x * y + button) & 31)), alpha};
        }
    return image;
}

struct Theme {
    std::string folder;   // ends in '/'
    std::string iniPath;  // desktop0.ini
    // Per button: its .vbtn file and where each of its three PNGs lies in it.
    std::vector<std::string> buttonFiles;
    std::vector<std::array<std::pair<size_t, size_t>, 3>> pngSpans;
};

Theme writeTheme(const fs::path& folder, int buttons) {
    fs::create_directories(folder);
    Theme theme;
    theme.folder = folder.string() + "/";
    theme.iniPath = theme.folder + "desktop0.ini";
    std::ofstream ini(theme.iniPath, std::ios::binary);
    ini << "[desktop0]\r\ntype=0\r\nwallpaper=\r\ncolor=5263440\r\n";
    for (int b = 0; b < buttons; ++b) {
        std::string name = "desktop0_button_" + std::to_string(b) + ".vbtn";
        ini << "[button_" << b << "]\r\ntype=1\r\nx=" << 20 + b % 10 * 130 << "\r\ny=" << 20 + b / 10 * 70
            << "\r\nwidth=" << kPictureWidth << "\r\nheight=" << kPictureHeight
            << "\r\nlocked=0\r\ntext=Button " << b << "\r\nhint=Starts tool " << b
            << "\r\ncommand=%c:\\programs\\tool" << b << ".exe% -open\r\npicture=" << name
            << "\r\nshowicon=1\r\nx label=30\r\ny label=22\r\nfontname=Arial\r\nfontsize=8\r\n"
               "fontcolor1=16777215\r\nfontcolor2=65535\r\nfontcolor3=16777215\r\nfontstyle=b\r\n"
               "textflags=0\r\nshadow=0\r\n";

        kae::formats::ButtonFile file;
        file.header.width = kPictureWidth;
        file.header.height = kPictureHeight;
        file.header.fontColors = {16777215, 65535, 16777215};
        file.header.iconSizes = {32, 32, 32};
        file.header.showIcon = 1;
        file.header.textFlags = 1;
        file.header.textX = 30;
        file.header.textY = 22;
        file.header.fontSize = 8;
        file.header.fontStyle = 1;
        file.header.fontName = "Arial";
        std::array<std::pair<size_t, size_t>, 3> spans;
        size_t at = kae::formats::kButtonFileHeaderSize;
        for (int s = 0; s < 3; ++s) {
            file.states[size_t(s)] = plate(b, s);
            size_t size = kae::formats::encodePng(file.states[size_t(s)]).size();
            spans[size_t(s)] = {at, size};
            at += size;
        }
        std::vector<uint8_t> bytes = kae::formats::encodeButtonFile(file);
        std::ofstream(theme.folder + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
        theme.buttonFiles.push_back(theme.folder + name);
        theme.pngSpans.push_back(spans);
    }
    return theme;
}

volatile unsigned gSink = 0;

// The plain work of one switch to button `b`.
void floorWork(const Theme& theme, int b) {
    std::string ini = kae::ini::readFileIfExists(theme.iniPath).value_or(std::string());
    std::vector<uint8_t> vbtn = kae::formats::readFile(theme.buttonFiles[size_t(b)]);
    std::vector<uint8_t> pixels(size_t(kPictureWidth) * kPictureHeight * 4);
    for (const auto& [offset, size] : theme.pngSpans[size_t(b)]) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, vbtn.data() + offset, size);
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        gSink = gSink + pixels[pixels.size() / 2];
    }
    kae::ini::replaceFileAtomically(theme.iniPath, ini);
}

}  // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int switches = small ? 8 : 60;
    const int buttons = small ? switches + 2 : 200;
    kae::bench::Scratch scratch("kae-bench-node-switch");
    Theme theme = writeTheme(scratch.folder() / "theme", buttons);

    int qtArgc = 1;
    char qtName[] = "bench_app_node_switch";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    kae::bench::Editor editor(theme.folder);
    QTreeWidget* tree = editor.objectTree();
    auto* hint = editor.window->findChild<QLineEdit*>("E_hint2");
    if (!tree || !hint) {
        std::fprintf(stderr, "bench_app_node_switch: the window has no object tree or no hint field\n");
        return 1;
    }
    auto nodeOf = [&](int b) -> QTreeWidgetItem* {
        const QString text = QString("button_%1").arg(b);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text) return *it;
        return nullptr;
    };
    // A click on a node, as the user chooses it: the press selects it, the
    // release applies the page and loads the node. Then the window draws
    // what changed, which is Qt's own work and timed apart.
    auto click = [&](QTreeWidgetItem* item) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };
    tree->scrollToItem(nodeOf(0));
    click(nodeOf(0));
    QApplication::processEvents();

    std::vector<double> floors, switchTimes, repaintTimes;
    for (int i = 0; i < switches; ++i) {
        const int next = i + 1;
        Clock::time_point start = Clock::now();
        floorWork(theme, next);
        floors.push_back(kae::bench::seconds(Clock::now() - start));

        // The user types into the hint field, which makes the page dirty.
        hint->setFocus();
        hint->selectAll();
        QTest::keyClicks(hint, QString("Edited hint %1").arg(i));
        if (!editor.window->isDirty()) {
            std::fprintf(stderr, "bench_app_node_switch: typing did not make the Button page dirty\n");
            return 1;
        }
        QTreeWidgetItem* item = nodeOf(next);
        tree->scrollToItem(item);
        start = Clock::now();
        click(item);
        Clock::time_point clicked = Clock::now();
        QApplication::processEvents();
        switchTimes.push_back(kae::bench::seconds(clicked - start));
        repaintTimes.push_back(kae::bench::seconds(Clock::now() - clicked));

        const std::string expected = "button_" + std::to_string(next);
        if (editor.state.currentSection != expected || editor.window->isDirty() || !editor.dialogs.asked.isEmpty()) {
            std::fprintf(stderr, "bench_app_node_switch: the switch to %s did not happen (on %s; %s)\n",
                         expected.c_str(), editor.state.currentSection.c_str(),
                         editor.dialogs.asked.join("; ").toLocal8Bit().constData());
            return 1;
        }
    }

    // Every switch wrote its edit.
    for (int i = 0; i < switches; ++i) {
        std::string written = kae::ini::IniFile(theme.iniPath).readString("button_" + std::to_string(i), "hint");
        if (written != "Edited hint " + std::to_string(i)) {
            std::fprintf(stderr, "bench_app_node_switch: button_%d holds the hint \"%s\"\n", i, written.c_str());
            return 1;
        }
    }

    const double floor = kae::bench::median(floors), switchTime = kae::bench::median(switchTimes),
                 repaint = kae::bench::median(repaintTimes);
    std::printf("%d buttons with %d x %d pictures, %zu bytes of INI; floor %.2f ms, switch %.2f ms, repaint %.2f ms\n",
                buttons, kPictureWidth, kPictureHeight, size_t(fs::file_size(theme.iniPath)), floor * 1e3,
                switchTime * 1e3, repaint * 1e3);
    std::printf("node switch: %.2fx floor (goal <= %.1fx)\n", switchTime / floor, kGoal);
    std::printf("repaint after the switch: %.2fx floor (no goal: Qt's drawing of the window)\n", repaint / floor);
    return 0;
}
