// kae-theme render skin FILE.vshape WIDTH HEIGHT OUT.png [--color N] [--preview N]:
// a shape skin drawn at a size onto the preview colour.
// kae-theme render shape THEME OWNER SECTION OUT.png [--preview N] [--box WxH]:
// a shape object's preview exactly as the Shape page draws it.
// Both write a 24-bit PNG and write nothing when anything fails.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "commands.h"
#include "core/error.h"
#include "core/formats/file_io.h"
#include "core/formats/png.h"
#include "core/graphics/shape_preview.h"
#include "core/graphics/shape_skin.h"
#include "core/ini/ini_file.h"
#include "core/theme/command_line.h"
#include "core/theme/theme_files.h"
#include "core/theme/theme_folder.h"
#include "core/theme/page_values.h"
#include "render_clock.h"

namespace kae::tool {

namespace {

constexpr const char* kUsage =
    "usage: kae-theme render skin FILE.vshape WIDTH HEIGHT OUT.png [--color N] [--preview N]\n"
    "       kae-theme render shape THEME OWNER SECTION OUT.png [--preview N] [--box WxH]\n"
    "       kae-theme render desktop THEME DESKTOP OUT.png [--scale N] [--screen WxH]\n";

int integerArgument(const std::string& text) {
    std::optional<int> value = theme::parseFieldInteger(text);
    if (!value) throw UserError(theme::notAnIntegerMessage(text));
    return *value;
}

// A colour value 0x00BBGGRR as a decimal number.
uint32_t colourArgument(const std::string& option, const std::string& text) {
    int value = integerArgument(text);
    if (value < 0 || value > 0xffffff)
        throw UserError(option + " takes a colour value from 0 to 16777215, not " + text);
    return uint32_t(value);
}

// The size of the picture to write.
void checkPictureSize(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels)
        throw UserError("the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not valid (1 to 16384 a side, at most 64 M pixels)");
}

struct Parsed {
    std::vector<std::string> positional;
    std::optional<std::string> colour, preview, box;
};

Parsed parse(const Args& args, bool takesColour, bool takesBox) {
    Parsed p;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool option = (a == "--color" && takesColour) || a == "--preview" || (a == "--box" && takesBox);
        if (option) {
            if (i + 1 >= args.size()) throw UserError(a + " needs a value");
            std::optional<std::string>& slot = a == "--color" ? p.colour : a == "--preview" ? p.preview : p.box;
            slot = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            throw UserError("unknown option " + a);
        } else {
            p.positional.push_back(a);
        }
    }
    return p;
}

void writePicture(const std::string& path, const Image& picture) {
    formats::writeFileAtomically(path, formats::encodePng(picture, formats::PngChannels::Rgb));
}

int renderSkin(const Args& args) {
    Parsed p = parse(args, true, false);
    if (p.positional.size() != 4) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    int width = integerArgument(p.positional[1]), height = integerArgument(p.positional[2]);
    checkPictureSize(width, height);
    uint32_t colour = p.colour ? colourArgument("--color", *p.colour) : graphics::shapedefault::Colour;
    uint32_t preview = p.preview ? colourArgument("--preview", *p.preview) : 0;
    formats::ShapeSkin skin = formats::readShapeSkin(p.positional[0]);
    Image canvas(width, height, rgbaFromColorRef(preview));
    graphics::drawShapeSkin(skin, canvas, 0, 0, width, height, colour, preview);
    writePicture(p.positional[3], canvas);
    return 0;
}

int renderShape(const Args& args) {
    Parsed p = parse(args, false, true);
    if (p.positional.size() != 4) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string themePath =
        theme::normaliseFolderPath(p.positional[0], std::filesystem::current_path().string());
    if (!std::filesystem::is_directory(themePath)) throw UserError("No theme folder at " + themePath);
    std::string path = theme::objectFilePath(themePath, p.positional[1]);
    if (!std::filesystem::is_regular_file(path)) throw UserError(path + ": no such file");
    ini::IniFile file(path);
    const std::string& section = p.positional[2];
    if (!file.hasSection(section)) throw UserError(path + ": no section [" + section + "]");
    graphics::ShapeLook look = graphics::readShapeLook(file, section);
    uint32_t preview = p.preview ? colourArgument("--preview", *p.preview) : 0;

    int64_t boxWidth = look.width, boxHeight = look.height;
    if (p.box) {
        size_t x = p.box->find('x');
        if (x == std::string::npos) throw UserError("--box takes WIDTHxHEIGHT, not " + *p.box);
        boxWidth = integerArgument(p.box->substr(0, x));
        boxHeight = integerArgument(p.box->substr(x + 1));
    }
    checkPictureSize(boxWidth, boxHeight);
    Image picture = graphics::drawShapePreview(look, int(boxWidth), int(boxHeight), themePath, preview);
    writePicture(p.positional[3], picture);
    return 0;
}

}  // namespace

int runRender(const Args& args) {
    if (!args.empty() && args[0] == "skin") return renderSkin(Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "shape") return renderShape(Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "clock") return renderClock(Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "desktop") return renderDesktop(Args(args.begin() + 1, args.end()));
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

}  // namespace kae::tool
