// kae-theme render skin FILE.vshape WIDTH HEIGHT OUT.png [--color COLOUR] [--preview COLOUR]:
// a shape skin drawn at a size onto the preview colour.
// kae-theme render shape THEME OWNER SECTION OUT.png [--preview COLOUR] [--box WxH]:
// a shape object's preview exactly as the Shape page draws it.
// Both write a 24-bit PNG and write nothing when anything fails.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "core/error.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"
#include "core/graphics/shape_preview.h"
#include "core/graphics/shape_skin.h"
#include "core/ini/ini_file.h"
#include "core/theme/command_line.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"
#include "core/theme/page_values.h"
#include "render_clock.h"

namespace kae::tool {

namespace {

// Handed to UsageError so that main prints just the form being attempted, in place of all four
// forms of render. The text starts with the command name, as the usages in main's table do.
constexpr const char* kSkinUsage = "render skin FILE.vshape WIDTH HEIGHT OUT.png [--color COLOUR] [--preview COLOUR]";
constexpr const char* kShapeUsage = "render shape THEME OWNER SECTION OUT.png [--preview COLOUR] [--box WxH]";

// The size of the picture to write.
void checkPictureSize(int64_t width, int64_t height) {
    // The tests stop at the first bad side, so the product is formed only from sides within the
    // limit, and in 64 bits. 16384 x 16384 passes the side tests but gives 268435456 pixels and is
    // refused by the last one.
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels)
        throw UserError("the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not valid (1 to 16384 a side, at most 64 M pixels)");
}

// encodePng finishes in memory before writeChosenFile is called, so a picture that fails to encode
// leaves the output path untouched.
void writePicture(const std::string& path, const Image& picture) {
    formats::writeChosenFile(path, formats::encodePng(picture, formats::PngChannels::Rgb));
}

int renderSkin(const Args& args) {
    const ParsedArgs p(args, {{"--color", true}, {"--preview", true}});
    const std::vector<std::string>& positional = p.operands();
    if (positional.size() != 4) throw UsageError("", kSkinUsage);
    int width = integerArgument(positional[1]), height = integerArgument(positional[2]);
    // Checked before the canvas is allocated, so a huge WIDTH or HEIGHT ends in a message and not
    // in a large allocation.
    checkPictureSize(width, height);
    std::optional<std::string> colourText = p.value("--color"), previewText = p.value("--preview");
    uint32_t colour = colourText ? colourArgument("--color", *colourText) : graphics::shapedefault::Colour;
    uint32_t preview = previewText ? colourArgument("--preview", *previewText) : 0;
    formats::ShapeSkin skin = formats::readShapeSkin(positional[0]);
    // The whole canvas starts in the preview colour, and the skin is then drawn from 0, 0 over its
    // full size. The canvas needs the colour converted to its own pixel form, while drawShapeSkin
    // takes the unconverted value.
    Image canvas(width, height, rgbaFromColorRef(preview));
    graphics::drawShapeSkin(skin, canvas, 0, 0, width, height, colour, preview);
    writePicture(positional[3], canvas);
    return 0;
}

int renderShape(const Args& args) {
    const ParsedArgs p(args, {{"--preview", true}, {"--box", true}});
    const std::vector<std::string>& positional = p.operands();
    if (positional.size() != 4) throw UsageError("", kShapeUsage);
    std::string themePath =
        theme::normaliseFolderPath(positional[0], std::filesystem::current_path().string());
    // Folder, file and section are tested in turn before anything is drawn, so a wrong argument is
    // named in a message of its own.
    if (!std::filesystem::is_directory(themePath)) throw UserError("No theme folder at " + themePath);
    std::string path = theme::objectFilePath(themePath, positional[1]);
    if (!std::filesystem::is_regular_file(path)) throw UserError(path + ": no such file");
    ini::IniFile file(path);
    const std::string& section = positional[2];
    if (!file.hasSection(section)) throw UserError(path + ": no section [" + section + "]");
    graphics::ShapeLook look = graphics::readShapeLook(file, section);
    std::optional<std::string> previewText = p.value("--preview"), box = p.value("--box");
    uint32_t preview = previewText ? colourArgument("--preview", *previewText) : 0;

    // The shape's own size is the default, and --box replaces both sides together. The check below
    // sees whichever size applies, since one from the INI file can be out of range just as one
    // from the command line can. The casts to int come only after it.
    int64_t boxWidth = look.width, boxHeight = look.height;
    if (box) {
        SizeArgument size = sizeArgument("--box", *box);
        boxWidth = size.width;
        boxHeight = size.height;
    }
    checkPictureSize(boxWidth, boxHeight);
    Image picture = graphics::drawShapePreview(look, int(boxWidth), int(boxHeight), themePath, preview);
    writePicture(positional[3], picture);
    return 0;
}

}  // namespace

int runRender(const Args& args) {
    // The kind is cut off before the rest is passed on, so "render skin a.vshape 64 32 out.png"
    // reaches renderSkin with its four operands at 0 to 3. The empty test has to come before
    // args[0] is read.
    if (!args.empty() && args[0] == "skin") return renderSkin(Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "shape") return renderShape(Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "clock") return renderClock(Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "desktop") return renderDesktop(Args(args.begin() + 1, args.end()));
    // With no kind at all the message is empty, and main then prints the usage alone.
    throw UsageError(args.empty() ? "" : "unknown kind '" + args[0] + "': skin, shape, clock or desktop");
}

}  // namespace kae::tool
