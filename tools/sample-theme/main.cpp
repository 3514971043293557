// Writes the sample theme of examples/ with the editor's own INI store, so
// that it always holds what the editor itself would write.
//   kae-sample-theme FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/error.h"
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

void writeDesktop0(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "desktop0", {{"type", "0"}, {"wallpaper", ""}, {"color", "5263440"}});
        object(f, "button_1", 1, 20, 20, 64, 64,
               {{"caption", "Home"}, {"hint", "Open the home folder"}, {"command", "%~/%"},
                {"fontname", "Arial"}, {"fontsize", "8"}, {"fontcolor1", "16777215"}, {"fontstyle", "b"}});
        object(f, "textbutton_1", 1, 20, 100, 90, 24, {{"caption", "Terminal"}, {"command", "x-terminal-emulator"}});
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
        writeDesktop0(folder);
        writeOtherFiles(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kae-sample-theme: %s\n", e.what());
        return 1;
    }
    return 0;
}
