// kae-theme render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]:
// a whole desktop or form drawn as the editor's canvas draws it. DESKTOP is
// numbered as on the editor's command line (0..999 desktops, 1000 + N form
// N, 2000 the theme browser). Texts are left out: this tool links no fonts.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "commands.h"
#include "core/error.h"
#include "core/formats/file_io.h"
#include "core/formats/png.h"
#include "core/graphics/desktop_render.h"
#include "core/theme/command_line.h"
#include "core/theme/theme_files.h"
#include "core/theme/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::tool {

namespace {

constexpr const char* kUsage = "usage: kae-theme render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]\n";

int integerArgument(const std::string& text) {
    std::optional<int> value = theme::parseFieldInteger(text);
    if (!value) throw UserError(theme::notAnIntegerMessage(text));
    return *value;
}

theme::CanvasSize screenArgument(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) throw UserError("--screen takes WIDTHxHEIGHT, not " + text);
    int w = integerArgument(text.substr(0, x)), h = integerArgument(text.substr(x + 1));
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide)
        throw UserError("--screen takes 1 to 16384 a side, not " + text);
    return {w, h};
}

}  // namespace

int renderDesktop(const Args& args) {
    std::vector<std::string> positional;
    int scale = 1;
    theme::CanvasSize screen = theme::kDefaultScreen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--scale" || a == "--screen") {
            if (i + 1 >= args.size()) throw UserError(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--screen") {
                screen = screenArgument(v);
            } else {
                scale = integerArgument(v);
                if (scale < 1 || scale > 16) throw UserError("--scale takes 1 to 16, not " + v);
            }
        } else if (a.rfind("--", 0) == 0) {
            throw UserError("unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 3) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string themePath = theme::normaliseFolderPath(positional[0], std::filesystem::current_path().string());
    if (!std::filesystem::is_directory(themePath)) throw UserError("No theme folder at " + themePath);
    std::string fileName = theme::currentFileForDesktop(integerArgument(positional[1]));
    std::string fileBase = fileName.substr(0, fileName.size() - 4);
    std::string path = theme::objectFilePath(themePath, fileBase);
    if (!std::filesystem::is_regular_file(path)) throw UserError(path + ": no such file");

    graphics::DesktopRenderer renderer(themePath);
    graphics::DesktopDrawing drawing = renderer.draw(fileBase, screen);
    int64_t w = int64_t(drawing.size.width) * scale, h = int64_t(drawing.size.height) * scale;
    if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels)
        throw UserError("the picture would be " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels (at most 16384 a side and 64 M pixels in all): choose a smaller --scale");
    Image picture = graphics::scaleUp(graphics::composeDesktop(drawing), scale);
    for (const std::string& problem : drawing.problems) std::fprintf(stderr, "left out: %s\n", problem.c_str());
    formats::writeFileAtomically(positional[2], formats::encodePng(picture, formats::PngChannels::Rgb));
    return 0;
}

}  // namespace kae::tool
