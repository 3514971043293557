// Writes the sample theme of examples/ with the editor's own INI store, so
// that it always holds what the editor itself would write.
//   kae-sample-theme FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <algorithm>
#include <array>
#include <vector>

#include "core/error.h"
#include "core/formats/btn3.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/graphics/image.h"
#include "core/ini/atomic_file.h"
#include "core/ini/ini_file.h"

namespace fs = std::filesystem;
using Keys = std::initializer_list<std::pair<const char*, std::string>>;

namespace {

void section(kae::ini::IniFile& file, const std::string& name, Keys keys) {
    for (const auto& [key, value] : keys) file.writeString(name, key, value);
}

void object(kae::ini::IniFile& file, const std::string& name, int type, int x, int y, int w, int h, Keys extra = {}) {
    section(file, name,
            {{"type", std::to_string(type)}, {"x", std::to_string(x)}, {"y", std::to_string(y)},
             {"width", std::to_string(w)}, {"height", std::to_string(h)}, {"locked", "0"}});
    section(file, name, extra);
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw kae::FileError("Cannot write " + path.string());
}

// A rounded plate with a soft edge in one colour: the state pictures.
kae::Image plate(int w, int h, kae::Rgba colour) {
    kae::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            int edge = std::min(dx, dy);
            kae::Rgba c = colour;
            c.a = edge >= 3 ? 255 : uint8_t(80 * (edge + 1));
            if (y < h / 2) c.r = uint8_t(std::min(255, c.r + 40)), c.g = uint8_t(std::min(255, c.g + 40)),
                           c.b = uint8_t(std::min(255, c.b + 40));
            image.at(x, y) = c;
        }
    return image;
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    kae::ini::replaceFileAtomically(path.string(), std::string(bytes.begin(), bytes.end()));
}

// The button pictures: a button file with three states, a strip, and an icon
// file holding one PNG image.
void writePictures(const fs::path& folder) {
    std::array<kae::Image, 3> states{plate(64, 64, {40, 90, 160, 255}), plate(64, 64, {60, 130, 210, 255}),
                                     plate(64, 64, {20, 60, 120, 255})};
    kae::formats::ButtonFile file;
    file.header.width = 64;
    file.header.height = 64;
    file.header.fontColors = {16777215, 65535, 16777215};
    file.header.shadowColor = kae::kKeyColorRef;
    file.header.iconSizes = {32, 32, 32};
    file.header.showIcon = 1;
    file.header.textFlags = 1;
    file.header.fontSize = 8;
    file.header.fontStyle = 1;
    file.header.fontName = "Arial";
    file.states = states;
    writeBytes(folder / "desktop0_button_1.vbtn", kae::formats::encodeButtonFile(file));
    writeBytes(folder / "strip.btn3",
               kae::formats::encodeButtonStripFile({plate(90, 24, {90, 90, 90, 255}), plate(90, 24, {120, 120, 120, 255}),
                                                    plate(90, 24, {60, 60, 60, 255})}));
    writeBytes(folder / "logo.png", kae::formats::encodePng(plate(128, 128, {200, 120, 30, 255})));

    // An icon file: header, one directory entry, one 32 x 32 PNG image.
    std::vector<uint8_t> png = kae::formats::encodePng(plate(32, 32, {30, 160, 80, 255}));
    std::vector<uint8_t> ico{0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0};
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) ico.push_back(uint8_t(v >> (8 * i))); };
    le32(uint32_t(png.size()));
    le32(22);
    ico.insert(ico.end(), png.begin(), png.end());
    writeBytes(folder / "home.ico", ico);
}

void writeDesktop0(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "desktop0", {{"type", "0"}, {"wallpaper", ""}, {"color", "5263440"}});
        object(f, "button_1", 1, 20, 20, 64, 64,
               {{"text", "Home"}, {"hint", "Open the home folder"}, {"command", "xdg-open ~"},
                {"picture", "desktop0_button_1.vbtn"}, {"icon", "home.ico"}, {"showicon", "1"},
                {"fontname", "Arial"}, {"fontsize", "8"}, {"fontcolor1", "16777215"}, {"fontcolor2", "65535"},
                {"fontcolor3", "16777215"}, {"fontstyle", "b"}, {"textflags", "0"}, {"shadow", "0"}});
        object(f, "textbutton_1", 1, 20, 100, 90, 24,
               {{"text", "Terminal"}, {"command", "x-terminal-emulator"}, {"picture", "strip.btn3"}});
        object(f, "button_2", 1, 120, 20, 40, 90,
               {{"text", "Files"}, {"command", "xdg-open ~"}, {"textflags", "2"}, {"icon", "shell32.dll,4"}});
        object(f, "picture_1", 3, 300, 40, 128, 128, {{"picture", "logo.png"}});
        object(f, "text_1", 18, 300, 200, 200, 40, {{"text", "Welcome to the sample theme"}});
        object(f, "shape_1", 16, 520, 40, 100, 100, {{"color", "255"}});
        object(f, "html_1", 17, 520, 200, 240, 160, {{"path", "readme.txt"}});
        object(f, "inputbox_1", 19, 20, 400, 200, 22, {{"command", "%run%"}});
        object(f, "list_1", 26, 20, 140, 160, 200, {{"file", "desktop0.list_1.vlst"}});
        object(f, "themelist_1", 24, 200, 400, 160, 120);
        object(f, "calendar_1", 30, 600, 400, 180, 160);
        section(f, "taskbar", {{"type", "11"}, {"tversion", "3003"}, {"visible", "1"}});
        section(f, "tray", {{"type", "12"}, {"tversion", "3003"}, {"visible", "1"}});
        section(f, "clock", {{"type", "13"}, {"visible", "1"}, {"format", "hh:nn"}});
        section(f, "theme", {{"type", "15"}, {"name", "Sample"}, {"author", "KAE"}});
        section(f, "menu", {{"type", "9999"}});
        section(f, "menusettings", {{"type", "23"}});
        object(f, "aclock_1", 27, 640, 20, 120, 120);
    });
}

void writeOtherFiles(const fs::path& folder) {
    kae::ini::update((folder / "desktop1.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "desktop1", {{"type", "0"}, {"color", "8421504"}});
        object(f, "button_1", 1, 40, 40, 64, 64, {{"caption", "Back"}, {"command", "desktop0"}});
        object(f, "picture_1", 3, 200, 40, 64, 64, {{"picture", "logo.png"}});
    });
    kae::ini::update((folder / "form1.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "form1", {{"type", "10"}, {"x", "100"}, {"y", "100"}, {"width", "300"}, {"height", "200"}});
        object(f, "button_1", 1, 10, 10, 64, 24, {{"caption", "Close"}, {"command", "closeform"}});
        object(f, "text_1", 18, 10, 50, 200, 24, {{"text", "A pop-up form"}});
    });
    kae::ini::update((folder / "themebrowser.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "themebrowser", {{"type", "10"}, {"width", "400"}, {"height", "300"}});
        object(f, "themelist_1", 24, 10, 10, 380, 280);
    });
    kae::ini::update((folder / "timers.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "timer_1", {{"interval", "60000"}, {"command", "%date%"}, {"enabled", "1"}});
    });
    writeText(folder / "tools.mnu", "[menu]\r\nTerminal=x-terminal-emulator\r\n-=\r\nFiles=xdg-open %~%\r\n");
    writeText(folder / "desktop0.list_1.vlst", "[menu]\r\nHome=xdg-open %~%\r\n");
    writeText(folder / "hello.vscr", "// A script of the sample theme\r\n");
    writeText(folder / "readme.txt", "The sample theme of the theme editor.\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kae-sample-theme FOLDER\n");
        return 2;
    }
    try {
        fs::path folder(argv[1]);
        fs::create_directories(folder);
        writePictures(folder);
        writeDesktop0(folder);
        writeOtherFiles(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kae-sample-theme: %s\n", e.what());
        return 1;
    }
    return 0;
}
