// Writes the sample theme of examples/ with the editor's own INI store, so
// that it always holds what the editor itself would write.
//   kae-sample-theme FOLDER

#include <cmath>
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
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/ne_writer.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/formats/vcal.h"
#include "core/formats/vclock.h"
#include "core/graphics/element_pictures.h"
#include "core/theme/calendar.h"
#include "core/image/image.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_file.h"
#include "common/program_arguments.h"
#include "core/version.h"

#include <jpeglib.h>

namespace fs = std::filesystem;
using Keys = std::initializer_list<std::pair<const char*, std::string>>;

namespace {

void section(kae::ini::IniFile& file, const std::string& name, Keys keys) {
    for (const auto& [key, value] : keys) file.writeString(name, key, value);
}

void object(kae::ini::IniFile& file, const std::string& name, int type, int x, int y, int w, int h, Keys extra = {}) {
    section(file, name, {{"type", std::to_string(type)}, {"x", std::to_string(x)}, {"y", std::to_string(y)}});
    // A theme list takes its size from its rows and columns, an analog clock from its face.
    if (type != 24 && type != 27) section(file, name, {{"width", std::to_string(w)}, {"height", std::to_string(h)}});
    section(file, name, {{"locked", "0"}});
    section(file, name, extra);
}

// A smooth sky from deep blue at the top to pale orange at the bottom.
kae::Image sky(int w, int h) {
    kae::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int t = y * 255 / std::max(1, h - 1), wave = (x * 40 / std::max(1, w - 1));
            image.at(x, y) = {uint8_t(20 + t * 200 / 255), uint8_t(40 + t * 110 / 255 + wave / 4),
                              uint8_t(120 + (255 - t) * 100 / 255 - t / 5), 255};
        }
    return image;
}

// A checkered tile for a tiled wallpaper.
kae::Image tile(int size) {
    kae::Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool dark = ((x / (size / 2)) + (y / (size / 2))) % 2 == 0;
            image.at(x, y) = dark ? kae::Rgba{70, 74, 82, 255} : kae::Rgba{92, 96, 104, 255};
        }
    return image;
}

// The editor writes no JPEG; the sample's JPEG wallpaper is written with libjpeg itself.
std::vector<uint8_t> encodeJpeg(const kae::Image& image) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(image.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < image.width; ++x) {
            kae::Rgba p = image.at(x, int(cinfo.next_scanline));
            row[size_t(x) * 3] = p.r;
            row[size_t(x) * 3 + 1] = p.g;
            row[size_t(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw kae::FileError("Cannot write " + path.string());
}

// A rounded plate with a soft edge in one colour: the state pictures.
kae::Image plate(int w, int h, kae::Rgba colour, bool softEdge = true) {
    kae::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            int edge = std::min(dx, dy);
            kae::Rgba c = colour;
            c.a = edge >= 3 || !softEdge ? 255 : uint8_t(80 * (edge + 1));
            if (y < h / 2) c.r = uint8_t(std::min(255, c.r + 40)), c.g = uint8_t(std::min(255, c.g + 40)),
                           c.b = uint8_t(std::min(255, c.b + 40));
            image.at(x, y) = c;
        }
    return image;
}

// A disc of `colour` on a clear ground, lit from the top left: the icons
// of the sample library.
kae::Image disc(int size, kae::Rgba colour) {
    kae::Image image(size, size);
    double r = size / 2.0 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            double edge = r - std::sqrt(dx * dx + dy * dy);  // pixels inside the rim
            uint8_t a = edge >= 1 ? 255 : edge <= 0 ? 0 : uint8_t(255 * edge);
            uint8_t shade = uint8_t(std::max(0.0, 60 * (1 - (dx + dy) / size)));
            image.at(x, y) = {uint8_t(std::min(255, colour.r + shade)), uint8_t(std::min(255, colour.g + shade)),
                              uint8_t(std::min(255, colour.b + shade)), a};
        }
    return image;
}

// An icon library (.icl) in which every group holds one 32 and one 16 pixel disc.
std::vector<uint8_t> iconLibrary(const std::vector<kae::Rgba>& colours) {
    kae::formats::IconLibrary library;
    for (const kae::Rgba& colour : colours) {
        std::vector<size_t> group;
        for (int size : {32, 16}) {
            group.push_back(library.images.size());
            library.images.push_back(kae::formats::iconImage32(disc(size, colour)));
        }
        library.groups.push_back(group);
    }
    return kae::formats::writeIconLibrary(library, "SAMPLE");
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
    file.header.shadowColor = 0;  // black, as the button's "shadow" key says
    file.header.iconSizes = {32, 32, 32};
    file.header.showIcon = 1;
    file.header.textFlags = 1;
    // The icon in the upper part, the label under it.
    file.header.iconX = 16;
    file.header.iconY = 6;
    file.header.textX = 16;
    file.header.textY = 44;
    file.header.fontSize = 8;
    file.header.fontStyle = 1;
    file.header.fontName = "Arial";
    file.states = states;
    writeBytes(folder / "desktop0_button_1.vbtn", kae::formats::encodeButtonFile(file));
    writeBytes(folder / "strip.btn3",
               // A strip has no alpha: its plates are opaque to the edge.
               kae::formats::encodeButtonStripFile({plate(90, 24, {90, 90, 90, 255}, false),
                                                    plate(90, 24, {120, 120, 120, 255}, false),
                                                    plate(90, 24, {60, 60, 60, 255}, false)}));
    writeBytes(folder / "logo.png", kae::formats::encodePng(plate(128, 128, {200, 120, 30, 255})));
    // Wallpapers of every picture kind: a JPEG, a bitmap and a PNG with a soft edge.
    writeBytes(folder / "sky.jpg", encodeJpeg(sky(320, 200)));
    writeBytes(folder / "tiles.bmp", kae::formats::encodeBmp(tile(32)));
    writeBytes(folder / "panel.png", kae::formats::encodePng(plate(300, 200, {230, 230, 215, 255})));

    // An icon file: header, one directory entry, one 32 x 32 PNG image.
    std::vector<uint8_t> png = kae::formats::encodePng(plate(32, 32, {30, 160, 80, 255}));
    std::vector<uint8_t> ico{0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0};
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) ico.push_back(uint8_t(v >> (8 * i))); };
    le32(uint32_t(png.size()));
    le32(22);
    ico.insert(ico.end(), png.begin(), png.end());
    writeBytes(folder / "home.ico", ico);
    // A library of three icons, referenced as "sample.icl,N".
    writeBytes(folder / "sample.icl", iconLibrary({{200, 60, 40, 255}, {40, 120, 200, 255}, {230, 180, 30, 255}}));
}

void writeDesktop0(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        // The desktop: a stretched JPEG wallpaper, buttons made as large icons with their text.
        section(f, "desktop0", {{"type", "0"}, {"grid", "4"}, {"panelmode", "0"}, {"wallpaper", "sky.jpg"},
                                {"autostart", ""}, {"autoclose", ""}, {"color", "5263440"},
                                {"wallpaper style", "2"}, {"wallpaper eff", "0"}, {"defbutton", "0"},
                                {"effect", "0"}});
        // Buttons of every form: a button file with three states and an .ico
        // icon over its label; a strip; a text button; a label turned by
        // -90 degrees beside an icon of a library; an icon alone.
        object(f, "button_1", 1, 20, 20, 64, 64,
               {{"text", "Home"}, {"hint", "Open the home folder"}, {"command", "xdg-open ~"},
                {"picture", "desktop0_button_1.vbtn"}, {"icon", "home.ico"}, {"showicon", "1"},
                {"x icon", "16"}, {"y icon", "6"}, {"x label", "16"}, {"y label", "44"},
                {"fontname", "Arial"}, {"fontsize", "8"}, {"fontcolor1", "16777215"}, {"fontcolor2", "65535"},
                {"fontcolor3", "16777215"}, {"fontstyle", "b"}, {"textflags", "0"}, {"shadow", "0"}});
        object(f, "button_3", 1, 20, 100, 90, 24,
               {{"text", "Terminal"}, {"command", "x-terminal-emulator"}, {"picture", "strip.btn3"},
                {"x label", "18"}, {"y label", "5"}, {"fontcolor1", "16777215"}, {"fontcolor2", "65535"},
                {"shadow", "0"}});
        object(f, "textbutton_1", 1, 20, 130, 60, 16,
               {{"text", "Web site"}, {"command", "xdg-open https://example.org"}, {"fontcolor1", "16777215"},
                {"fontcolor2", "65535"}, {"fontstyle", "i"}});
        object(f, "button_2", 1, 120, 20, 49, 32,
               {{"text", "Files"}, {"command", "xdg-open ~"}, {"textflags", "2"}, {"icon", "sample.icl,1"},
                {"smallicon", "32"}, {"showicon", "1"}, {"x icon", "-36"}, {"y icon", "-4"},
                {"fontcolor1", "16777215"}, {"fontcolor2", "65535"}});
        object(f, "button_4", 1, 180, 20, 48, 48,
               {{"icon", "sample.icl,2"}, {"smallicon", "48"}, {"iconsize2", "48"}, {"iconsize3", "32"},
                {"showicon", "1"}, {"command", "xdg-open ~/Music"}, {"hint", "Music"}});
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
    });
}

// An end cap of a taskbar: the plate's colours, its outer corners rounded
// off onto the magenta key colour, which the shell draws as clear.
kae::Image cap(int w, int h, kae::Rgba colour, bool left) {
    kae::Image image = plate(w, h, colour, false);
    const double radius = std::min(w, h / 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = left ? radius - (x + 0.5) : (x + 0.5) - (w - radius);
            double dy = y < h / 2 ? radius - (y + 0.5) : (y + 0.5) - (h - radius);
            if (dx > 0 && dy > 0 && dx * dx + dy * dy > radius * radius)
                image.at(x, y) = kae::rgbaFromColorRef(kae::kKeyColorRef);
        }
    return image;
}

// The taskbar along the bottom of the screen, task buttons of 120 x 24 between
// two rounded caps; the tray at its right end, icons of 24 x 24 with hints.
void writeTaskbarAndTray(const fs::path& folder) {
    const kae::Rgba slate{52, 64, 84, 255}, lit{70, 96, 140, 255}, pressed{30, 40, 56, 255};
    kae::graphics::writeElementPictures(
        folder.string() + "/", {"t_task.btn3", "t_task4.bmp", "t_task5.bmp"},
        {plate(120, 24, slate, false), plate(120, 24, lit, false), plate(120, 24, pressed, false),
         cap(10, 24, slate, true), cap(10, 24, slate, false)});
    kae::graphics::writeElementPictures(
        folder.string() + "/", {"t_tray.btn3", "t_tray4.bmp", "t_tray5.bmp"},
        {plate(24, 24, {40, 48, 62, 255}, false), plate(24, 24, lit, false), plate(24, 24, pressed, false),
         cap(6, 24, {40, 48, 62, 255}, true), cap(6, 24, {40, 48, 62, 255}, false)});
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        // Bottom and left (decimal align form 1001).
        section(f, "taskbar", {{"locked", "0"}, {"x", "0"}, {"y", "744"}, {"width", "900"}, {"height", "24"},
                               {"iconsize", "16"}, {"offset", "4"}, {"offsety", "4"}, {"numberelements", "20"},
                               {"ontop", "1"}, {"orientation", "0"}, {"resizedirection", "0"}, {"scaled", "0"},
                               {"fontname", "Arial"}, {"fontsize", "8"}, {"fontcolor", "16777215"},
                               {"fontcolor2", "65535"}, {"fontcolor3", "12632256"}, {"fontstyle", "normal"},
                               {"elementwidth", "120"}, {"elementheight", "24"}, {"showhint", "0"},
                               {"showtext", "1"}, {"align", "1001"}});
        // Bottom and right (1100); icons with hints and no text.
        section(f, "tray", {{"locked", "0"}, {"x", "900"}, {"y", "744"}, {"width", "124"}, {"height", "24"},
                            {"iconsize", "16"}, {"offset", "4"}, {"offsety", "4"}, {"numberelements", "20"},
                            {"ontop", "1"}, {"orientation", "0"}, {"resizedirection", "1"}, {"scaled", "0"},
                            {"fontname", "Arial"}, {"fontsize", "8"}, {"fontcolor", "16777215"},
                            {"fontcolor2", "65535"}, {"fontcolor3", "12632256"}, {"elementwidth", "24"},
                            {"elementheight", "24"}, {"showhint", "1"}, {"showtext", "0"}, {"fontstyle", "bold"},
                            {"align", "1100"}});
    });
}

// The digital clock on the taskbar, left of the tray, over a plate of the
// taskbar's colour; two day scripts: the desktop shown at 8:00, the documents opened at 17:30.
void writeClock(const fs::path& folder) {
    writeBytes(folder / "t_clock1.bmp", kae::formats::encodeBmp(plate(80, 24, {52, 64, 84, 255}, false)));
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "clock", {{"x", "820"}, {"y", "744"}, {"locked", "0"}, {"align", "1100"},
                             {"enablescripts", "1"}, {"ontop", "1"}, {"format", "hh:mm"}, {"fontname", "Arial"},
                             {"fontsize", "10"}, {"fontcolor", "16777215"}, {"fontstyle", "bold"},
                             {"timezone", "0"}});
    });
    writeText(folder / "dayscripts.txt",
              "[0800]\r\nscript=showdesktop\r\n[1730]\r\nscript=xdg-open ~/Documents\r\n");
}

// The picture with an opacity and two mirror effects, a text block with its
// lines in its section and one whose text is a file of the theme.
void writePictureAndTextBlocks(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "picture_1", {{"opacity", "80"}, {"fixed", "0"}, {"align", "1"}, {"pic eff", "20"}});
        section(f, "text_1",
                {{"align", "1"}, {"text", "Welcome to the sample theme%Choose an object to edit it%"},
                 {"filename", ""}, {"lockchanges", "0"}, {"backcolor", "3158064"}, {"shadowcolor", "0"},
                 {"fontname", "Arial"}, {"fontsize", "10"}, {"fontcolor1", "16777215"}, {"alignment", "2"},
                 {"fontstyle", "b"}, {"ileft", "0"}, {"itop", "0"}, {"iright", "0"}, {"ibot", "0"}});
        object(f, "text_2", 18, 300, 260, 200, 80,
               {{"align", "5"}, {"filename", "notes.txt"}, {"lockchanges", "1"}, {"backcolor", "16777215"},
                {"shadowcolor", "16711935"}, {"fontname", "Arial"}, {"fontsize", "8"}, {"fontcolor1", "0"},
                {"alignment", "1"}, {"fontstyle", "n"}, {"ileft", "0"}, {"itop", "0"}, {"iright", "0"},
                {"ibot", "0"}});
    });
    writeText(folder / "notes.txt", "Notes of the sample theme\r\n\r\nThis text block keeps its text in notes.txt;\r\n"
                                    "the editor saves it there.\r\n");
}

void writeOtherFiles(const fs::path& folder) {
    kae::ini::update((folder / "desktop1.ini").string(), [](kae::ini::IniFile& f) {
        // A tiled bitmap, flipped, over grey; buttons made as zoomers.
        section(f, "desktop1", {{"type", "0"}, {"grid", "1"}, {"wallpaper", "tiles.bmp"}, {"color", "8421504"},
                                {"wallpaper style", "1"}, {"wallpaper eff", "1"}, {"defbutton", "5"},
                                {"effect", "9"}});
        object(f, "button_1", 1, 40, 40, 64, 64, {{"text", "Back"}, {"command", "desktop0"}});
        // The logo at half its size: the size is fixed, not taken from the picture.
        object(f, "picture_1", 3, 200, 40, 64, 64, {{"picture", "logo.png"}, {"fixed", "1"}});
    });
    kae::ini::update((folder / "form1.ini").string(), [](kae::ini::IniFile& f) {
        // A pop-up form: a PNG wallpaper mirrored to the left and bottom, caching
        // on, closed by a click outside, opening and closing by scaling.
        section(f, "form1", {{"type", "10"}, {"grid", "1"}, {"alignf", "1"}, {"xf", "100"}, {"yf", "100"},
                             {"widthf", "300"}, {"heightf", "200"}, {"closemethod", "1"}, {"savebackground", "1"},
                             {"wallpaper", "panel.png"}, {"color", "3158064"}, {"wallpaper style", "0"},
                             {"wallpaper eff", "36"}, {"defbutton", "3"}, {"effect", "9"}, {"effect2", "9"},
                             {"text", "Button"}, {"fontcolor1", "0"}});
        object(f, "button_1", 1, 10, 10, 64, 24, {{"text", "Close"}, {"command", "closeform"}});
        object(f, "text_1", 18, 10, 50, 200, 24, {{"text", "A pop-up form%"}});
    });
    kae::ini::update((folder / "themebrowser.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "themebrowser", {{"type", "10"}, {"xf", "200"}, {"yf", "150"}, {"widthf", "400"},
                                    {"heightf", "300"}, {"closemethod", "2"}});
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

// The calendar of desktop 0: its keys beside the section's position and a
// calendar file with a soft plate as its background, the grid inset in it.
// The size is the plate's, as the editor writes it.
void writeCalendar(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "calendar_1", {{"width", "220"}, {"height", "170"}, {"textblock", "text_1"}, {"showd", "1"}, {"showtd", "1"}, {"shows", "1"},
                                  {"showe", "0"}, {"showc", "1"}, {"showcp", "1"}, {"showg", "1"}, {"align", "1"},
                                  {"month", "0"}, {"year", "0"}});
    });
    kae::theme::CalendarSettings s;
    s.opacity = 90;
    s.x = 5;
    s.y = 12;
    s.width = 210;  // cells of 30 x 19, wide enough for the weekday names
    s.height = 152;
    s.captionFormat = "mmmm yyyy";
    s.captionAlign = kae::theme::kAlignCentre;
    s.fonts[kae::theme::kWeekNamesFont] = {"Arial", 7, 0};
    s.fonts[kae::theme::kCaptionFont] = {"Arial", 9, 1};
    s.colours[kae::theme::kDays] = {3158064, 15263976, kae::kKeyColorRef};
    s.colours[kae::theme::kToday] = {16777215, 2129131, kae::kKeyColorRef};
    s.colours[kae::theme::kWeekNames] = {16777215, 10053171, 4210752};
    s.colours[kae::theme::kCaption] = {16777215, kae::kKeyColorRef, 4210752};
    s.colours[kae::theme::kSelected] = {3158064, 13421772, kae::kKeyColorRef};
    s.grid = 12632256;
    kae::formats::CalendarFile file{kae::formats::calendarFileHeaderFromSettings(s, 0, 0),
                                    plate(220, 170, {90, 120, 160, 255})};
    writeBytes(folder / "desktop0.calendar_1.vcal", kae::formats::encodeCalendarFile(file));
}

// The analog clock of desktop 0: its section as the editor writes it, and a
// clock file with a face of its own drawn on the magenta key colour (the
// mask is derived from it), line hands and a digital display in the font.
void writeAnalogClock(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "aclock_1", {{"type", "27"}, {"x", "640"}, {"y", "20"}, {"format", "hh:mm"}, {"locked", "0"},
                                {"timezone", "0"}, {"align", "1"}, {"visible", "1"}});
    });
    const int side = 120;
    const double centre = side / 2.0;
    kae::Image face(side, side, kae::rgbaFromColorRef(kae::kKeyColorRef));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre, r = std::sqrt(dx * dx + dy * dy);
            if (r > centre - 1) continue;
            // A light dial with a darker rim and twelve hour marks.
            const double angle = std::atan2(dy, dx) * 6 / 3.14159265358979;
            const bool mark = r > centre - 12 && r < centre - 4 && std::abs(angle - std::round(angle)) < 0.06;
            const int shade = r > centre - 4 ? 70 : mark ? 40 : 235 - int(r / 3);
            face.at(x, y) = {uint8_t(shade), uint8_t(shade), uint8_t(std::min(255, shade + 10)), 255};
        }
    kae::formats::AnalogClockSettings clock;
    clock.background = face;
    const int widths[3] = {3, 2, 1}, lengths[3] = {32, 46, 50}, tails[3] = {6, 8, 12};
    const uint32_t colours[3] = {3158064, 3158064, 255};
    for (int i = 0; i < 3; ++i) {
        kae::formats::HandSettings& hand = clock.hands[size_t(i)];
        hand.width = widths[i];
        hand.length = lengths[i];
        hand.tail = tails[i];
        hand.colour = colours[i];
        hand.centreX = hand.centreY = side / 2;
    }
    clock.showDigital = true;
    clock.digitalX = 44;
    clock.digitalY = 78;
    clock.font = {"Arial", 8, 6316128, 1};
    writeBytes(folder / "aclock_1.vclock", kae::formats::writeVclock(clock, 0));
}

// A shape skin (.vshape): the editor only reads them, so the sample's is
// written here. The 256-byte header holds the piece format in byte 0 (1: PNG
// pieces), then the nine pieces follow as complete PNG files: corners, edges
// and centre, row by row.
std::vector<uint8_t> shapeSkinFile(const std::array<kae::Image, 9>& pieces) {
    std::vector<uint8_t> out(256, 0);
    out[0] = 1;
    for (const kae::Image& piece : pieces) {
        std::vector<uint8_t> png = kae::formats::encodePng(piece);
        out.insert(out.end(), png.begin(), png.end());
    }
    return out;
}

// A bevelled frame in blue: rounded corners (soft by their alpha), edges lit
// from the top left, a quiet striped centre.
std::array<kae::Image, 9> framePieces() {
    const int edge = 12;
    auto shade = [](int light) {
        return kae::Rgba{uint8_t(std::clamp(40 + light, 0, 255)), uint8_t(std::clamp(90 + light, 0, 255)),
                         uint8_t(std::clamp(170 + light, 0, 255)), 255};
    };
    // Across an edge: light at the outside of the top and left, dark at the bottom and right.
    auto across = [&](int d, bool lit) { return shade(lit ? 70 - d * 6 : -50 + d * 4); };
    std::array<kae::Image, 9> p;
    p[1] = kae::Image(8, edge), p[7] = kae::Image(8, edge), p[3] = kae::Image(edge, 8), p[5] = kae::Image(edge, 8);
    for (int d = 0; d < edge; ++d)
        for (int t = 0; t < 8; ++t) {
            p[1].at(t, d) = across(d, true);
            p[7].at(t, edge - 1 - d) = across(d, false);
            p[3].at(d, t) = across(d, true);
            p[5].at(edge - 1 - d, t) = across(d, false);
        }
    p[4] = kae::Image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p[4].at(x, y) = shade(((x + y) / 4) % 2 ? 20 : 10);
    // A corner: a quarter disc of radius `edge` around the inner corner, its rim by alpha.
    auto corner = [&](int cx, int cy, bool litX, bool litY) {
        kae::Image c(edge, edge);
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::sqrt(dx * dx + dy * dy);
                double inside = std::clamp(edge - r, 0.0, 1.0);
                int d = std::clamp(int(edge - r), 0, edge - 1);
                kae::Rgba colour = litX && litY ? across(d, true) : !litX && !litY ? across(d, false)
                                                                                   : shade(10 - d);
                colour.a = uint8_t(255 * inside);
                c.at(x, y) = colour;
            }
        return c;
    };
    p[0] = corner(edge, edge, true, true);
    p[2] = corner(0, edge, false, true);
    p[6] = corner(edge, 0, true, false);
    p[8] = corner(0, 0, false, false);
    return p;
}

// Shapes beside the plain shape_1 of desktop0: one framed by a skin.
void writeShapes(const fs::path& folder) {
    writeBytes(folder / "frame.vshape", shapeSkinFile(framePieces()));
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        object(f, "shape_2", 16, 300, 260, 200, 120,
               {{"picture", "frame.vshape"}, {"align", "1"}, {"opacity", "100"}, {"color", "12632256"},
                {"border color", "16777215"}, {"border color 2", "8421504"}, {"border width", "0"},
                {"transparent", "0"}});
    });
}

// The HTML and Flash views, the input box, the list with its list file, the
// theme list, the timer and a custom menu with icons, as their pages write them.
void writeViewsListsAndMenus(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        f.deleteKey("html_1", "path");
        section(f, "html_1", {{"filename", "welcome.html"}, {"hideonlywithform", "0"}, {"ileft", "0"}, {"itop", "0"},
                              {"iright", "0"}, {"ibot", "0"}, {"align", "1"}});
        // Typed into the box, an address opens in the HTML view.
        section(f, "inputbox_1", {{"align", "1"}, {"color", "16777215"}, {"bordercolor", "8421504"},
                                  {"command", "htmlurl desktop0.html_1"}, {"for object", "desktop0.html_1"},
                                  {"fontname", "Arial"}, {"fontsize", "9"}, {"fontcolor1", "0"}, {"fontstyle", "n"}});
        // Its items come from its list file, as large icons with their text.
        f.deleteKey("list_1", "file");
        section(f, "list_1", {{"width", "75"}, {"height", "74"}, {"listfrom", "1"}, {"openfolder", "0"},
                              {"saveposition", "0"}, {"firstitem", "0"}, {"sorting", "0"}, {"listcommand", "open"},
                              {"mask", "*.*"}, {"defbutton", "3"}, {"xf", "20"}, {"yf", "140"}, {"widthf", "160"},
                              {"heightf", "240"}, {"locklist", "0"}, {"listpath", "desktop0.list_1.vlst"},
                              {"ileft", "0"}, {"itop", "0"}, {"iright", "0"}, {"ibot", "0"}, {"alignf", "1"}});
        section(f, "themelist_1", {{"path", ""}, {"rows", "2"}, {"columns", "3"}, {"scale", "3"},
                                   {"border color", "8421504"}, {"border color 2", "65280"}, {"align", "1"}});
    });
    kae::ini::update((folder / "desktop1.ini").string(), [](kae::ini::IniFile& f) {
        object(f, "flash_1", 28, 300, 40, 320, 240,
               {{"filename", "banner.swf"}, {"hideonlywithform", "0"}, {"ileft", "0"}, {"itop", "0"}, {"iright", "0"},
                {"ibot", "0"}, {"align", "1"}});
    });
    kae::ini::update((folder / "timers.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "timer_1", {{"interval", "1800"}, {"command", "notify-send \"Time for a break\""}, {"enabled", "1"}});
    });
    writeText(folder / "welcome.html", "<html><body><h1>Welcome</h1><p>The sample theme.</p></body></html>\r\n");
    writeText(folder / "desktop0.list_1.vlst",
              "[menu]\r\nHome=xdg-open %~%$icon$home.ico\r\nPictures=xdg-open %~/Pictures%$icon$sample.icl,1\r\n"
              "Music=xdg-open %~/Music%$icon$sample.icl,2\r\nTerminal=x-terminal-emulator$icon$sample.icl,0\r\n");
    // A custom menu with icons, a separator and a submenu block.
    writeText(folder / "places.mnu",
              "[menu]\r\nHome=xdg-open %~%$icon$home.ico\r\nDocuments=xdg-open %~/Documents%$icon$sample.icl,1\r\n"
              "-=\r\nTools=[Tools]$icon$sample.icl,2\r\n[Tools]=\r\nTerminal=x-terminal-emulator$icon$sample.icl,0\r\n"
              "Files=xdg-open %~%\r\n");
}

// A small picture of a desktop: the sample's wallpaper, a strip of icons at
// the left and a taskbar along the bottom. The editor's own picture, shown
// for a theme without a screenshot, is the same scene in greys.
kae::Image screenshot(int w, int h, bool greys) {
    kae::Image image = sky(w, h);
    auto fill = [&](int x0, int y0, int x1, int y1, kae::Rgba c) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) image.at(x, y) = c;
    };
    fill(0, h - 14, w, h, {40, 44, 52, 255});
    fill(3, h - 11, 30, h - 3, {90, 130, 200, 255});
    for (int i = 0; i < 4; ++i) fill(8, 10 + i * 26, 26, 28 + i * 26, {230, 230, 215, 255});
    fill(w / 2 - 30, h / 2 - 24, w / 2 + 40, h / 2 + 20, {245, 245, 240, 255});
    fill(w / 2 - 30, h / 2 - 24, w / 2 + 40, h / 2 - 16, {60, 100, 170, 255});
    if (greys)
        for (kae::Rgba& p : image.pixels) {
            uint8_t grey = uint8_t((p.r * 30 + p.g * 59 + p.b * 11) / 100);
            p = {grey, grey, grey, 255};
        }
    return image;
}

// The panel and about-theme keys, the description and the screenshot.
void writeThemeSettings(const fs::path& folder) {
    kae::ini::update((folder / "desktop0.ini").string(), [](kae::ini::IniFile& f) {
        section(f, "theme", {{"email", "kae@example.org"}, {"homepage", "https://example.org/kae"},
                             {"wx", "0"}, {"wy", "0"}, {"wr", "0"}, {"wb", "0"}, {"useworkarea", "0"},
                             {"locktheme", "0"}, {"onback", "1"},
                             {"autostart", "notify-send %Welcome% %The sample theme is running%"},
                             {"closetheme", ""}});
        section(f, "taskbar", {{"windowstaskbar", "1"}});
    });
    writeBytes(folder / "theme.bmp", kae::formats::encodeBmp(screenshot(200, 150, false)));
}

constexpr const char* kUsage =
    "usage: kae-sample-theme FOLDER\n"
    "       kae-sample-theme --placeholder-screenshot FILE.bmp\n"
    "       kae-sample-theme --help | --version\n"
    "\n"
    "Writes the sample theme (the one in examples/sample) into FOLDER with the editor's own\n"
    "INI store, creating the folder when needed. With --placeholder-screenshot, writes only\n"
    "the theme's placeholder screenshot as a BMP.\n"
    "\n"
    "exit status: 0 done, 1 an error (told on standard error), 2 wrong arguments.\n";

}  // namespace

int main(int argc, char** argv) {
    const kae::tool::ProgramArguments arguments =
        kae::tool::parseProgramArguments(argc, argv, "kae-sample-theme", kUsage, {"--placeholder-screenshot"});
    if (arguments.exitNow) return *arguments.exitNow;
    const bool placeholder = arguments.flags.count("--placeholder-screenshot") != 0;
    const std::vector<std::string>& operands = arguments.operands;
    if (operands.size() != 1)
        return kae::tool::usageError("kae-sample-theme", kUsage, operands.empty() ? "no folder named" : "one folder only");
    if (placeholder) {
        try {
            writeBytes(operands[0], kae::formats::encodeBmp(screenshot(200, 150, true)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kae-sample-theme: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    try {
        fs::path folder(operands[0]);
        fs::create_directories(folder);
        writePictures(folder);
        writeDesktop0(folder);
        writeTaskbarAndTray(folder);
        writeClock(folder);
        writePictureAndTextBlocks(folder);
        writeOtherFiles(folder);
        writeCalendar(folder);
        writeAnalogClock(folder);
        writeShapes(folder);
        writeViewsListsAndMenus(folder);
        writeThemeSettings(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kae-sample-theme: %s\n", e.what());
        return 1;
    }
    return 0;
}
