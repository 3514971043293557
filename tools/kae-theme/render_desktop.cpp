// kae-theme render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]:
// a whole desktop or form drawn as the editor's canvas draws it. DESKTOP is
// numbered as on the editor's command line (0..999 desktops, 1000 + N form
// N, 2000 the theme browser). Texts are left out: this tool links no fonts.
// A part that cannot be drawn (a damaged picture) is left out, named on
// standard error, and the command exits with its own status.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "core/error.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "core/graphics/desktop_render.h"
#include "core/theme/command_line.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"

namespace kae::tool {

namespace {

constexpr const char* kUsage = "render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]";

}  // namespace

int renderDesktop(const Args& args) {
    const ParsedArgs parsed(args, {{"--scale", true}, {"--screen", true}});
    const std::vector<std::string>& positional = parsed.operands();
    int scale = 1;
    theme::CanvasSize screen = theme::kDefaultScreen;
    if (std::optional<std::string> v = parsed.value("--screen")) {
        SizeArgument size = sizeArgument("--screen", *v);
        screen = {size.width, size.height};
    }
    if (std::optional<std::string> v = parsed.value("--scale")) {
        scale = integerArgument(*v);
        if (scale < 1 || scale > 16) throw UserError("--scale takes 1 to 16, not " + *v);
    }
    if (positional.size() != 3) throw UsageError("", kUsage);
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
    formats::writeChosenFile(positional[2], formats::encodePng(picture, formats::PngChannels::Rgb));
    // The picture holds what could be drawn; each part left out is named once
    // and the exit status tells a script that the picture is not whole.
    std::vector<std::string> named;
    for (const std::string& problem : drawing.problems) {
        if (std::find(named.begin(), named.end(), problem) != named.end()) continue;
        named.push_back(problem);
        std::fprintf(stderr, "kae-theme render: left out: %s\n", problem.c_str());
    }
    return named.empty() ? exitstatus::Done : exitstatus::DrawnInPart;
}

}  // namespace kae::tool
