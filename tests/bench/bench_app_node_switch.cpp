// Choosing the next button in the object tree of the real window, with the
// Button page dirty: the page is applied (its section and its button file
// written), then the next button is loaded with the three pictures of its
// .vbtn file and the window repainted. Against its floor: reading the
// section's INI file, reading the next button's .vbtn and decoding its three
// PNGs with libpng's plain decode, and one atomic rewrite of the INI file's
// bytes (into a file beside it).
// Medians over the switches, on a desktop of 3,000 sections and on one of
// 48,000 (the first buttons with their pictures, the rest objects of other
// kinds), so that what grows with the file shows.
//
//   bench_app_node_switch [--small]    (--small: 8 switches on 300 and 1,200 sections)

#include <png.h>

#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <fstream>

#include "app_bench.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/files/atomic_file.h"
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

Theme writeTheme(const fs::path& folder, int buttons, int sections) {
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
    static const int kTypes[] = {3, 16, 18, 17, 19, 24, 30, 28};
    for (int o = buttons + 1; o < sections; ++o)
        ini << "[object_" << o << "]\r\ntype=" << kTypes[o % 8]
            << "\r\nx=10\r\ny=20\r\nwidth=64\r\nheight=64\r\nfontname=Arial\r\nfontsize=8\r\n"
               "fontcolor1=0\r\nhint=Object " << o << "\r\n";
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
    // The same bytes into a file of their own beside it: rewriting the
    // theme's file would be another writer's change to the editor.
    kae::ini::replaceFileAtomically(theme.folder + "floor-copy.ini", ini);
}

struct Measured {
    int sections = 0;
    size_t iniBytes = 0;
    double floor = 0, switchTime = 0, repaint = 0;
    double parses = 0;  // of INI files, by the switch and the repaint
};

// `switches` switches on a desktop of `sections` sections; false when one did not happen.
bool measure(const fs::path& folder, int sections, int switches, Measured& m) {
    const int buttons = switches + 2;
    Theme theme = writeTheme(folder, buttons, sections);
    kae::bench::Editor editor(theme.folder);
    QTreeWidget* tree = editor.objectTree();
    auto* hint = editor.window->findChild<QLineEdit*>("E_hint2");
    if (!tree || !hint) {
        std::fprintf(stderr, "bench_app_node_switch: the window has no object tree or no hint field\n");
        return false;
    }
    std::vector<QTreeWidgetItem*> buttonItems(size_t(buttons), nullptr);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString text = (*it)->text(0);
        if (text.startsWith("button_")) {
            int b = text.mid(7).toInt();
            if (b >= 0 && b < buttons) buttonItems[size_t(b)] = *it;
        }
    }
    auto nodeOf = [&](int b) { return buttonItems[size_t(b)]; };
    // A click on a node, as the user chooses it: the press selects it, the
    // release applies the page and loads the node. Then the window draws
    // what changed, which is Qt's own work and timed apart.
    auto click = [&](QTreeWidgetItem* item) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };
    tree->scrollToItem(nodeOf(0));
    click(nodeOf(0));
    QApplication::processEvents();

    std::vector<double> floors, switchTimes, repaintTimes, parses;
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
            return false;
        }
        QTreeWidgetItem* item = nodeOf(next);
        tree->scrollToItem(item);
        const size_t parsedBefore = kae::ini::parsedFileCount();
        start = Clock::now();
        click(item);
        Clock::time_point clicked = Clock::now();
        QApplication::processEvents();
        switchTimes.push_back(kae::bench::seconds(clicked - start));
        repaintTimes.push_back(kae::bench::seconds(Clock::now() - clicked));
        parses.push_back(double(kae::ini::parsedFileCount() - parsedBefore));

        const std::string expected = "button_" + std::to_string(next);
        if (editor.state.currentSection != expected || editor.window->isDirty() || !editor.dialogs.asked.isEmpty()) {
            std::fprintf(stderr, "bench_app_node_switch: the switch to %s did not happen (on %s; %s)\n",
                         expected.c_str(), editor.state.currentSection.c_str(),
                         editor.dialogs.asked.join("; ").toLocal8Bit().constData());
            return false;
        }
    }

    // Every switch wrote its edit.
    kae::ini::IniFile written(theme.iniPath);
    for (int i = 0; i < switches; ++i) {
        std::string hintText = written.readString("button_" + std::to_string(i), "hint");
        if (hintText != "Edited hint " + std::to_string(i)) {
            std::fprintf(stderr, "bench_app_node_switch: button_%d holds the hint \"%s\"\n", i, hintText.c_str());
            return false;
        }
    }
    m.sections = sections;
    m.iniBytes = size_t(fs::file_size(theme.iniPath));
    m.floor = kae::bench::median(floors);
    m.switchTime = kae::bench::median(switchTimes);
    m.repaint = kae::bench::median(repaintTimes);
    m.parses = kae::bench::median(parses);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int switches = small ? 8 : 40;
    kae::bench::Scratch scratch("kae-bench-node-switch");
    int qtArgc = 1;
    char qtName[] = "bench_app_node_switch";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    std::vector<Measured> sizes;
    for (int sections : small ? std::vector<int>{300, 1200} : std::vector<int>{3000, 48000}) {
        Measured m;
        if (!measure(scratch.folder() / ("theme" + std::to_string(sections)), sections, switches, m)) return 1;
        sizes.push_back(m);
        std::printf("%d sections, %zu bytes of INI, %d x %d pictures; floor %.2f ms, switch %.2f ms, repaint %.2f ms\n",
                    m.sections, m.iniBytes, kPictureWidth, kPictureHeight, m.floor * 1e3, m.switchTime * 1e3,
                    m.repaint * 1e3);
        std::printf("node switch, %d sections: %.2fx floor (goal <= %.1fx); %.0f INI files parsed\n", m.sections,
                    m.switchTime / m.floor, kGoal, m.parses);
        std::printf("repaint after the switch, %d sections: %.2fx floor (no goal: Qt's drawing of the window)\n",
                    m.sections, m.repaint / m.floor);
    }
    return 0;
}
