/*
 * Reads a shape's settings from an INI section and draws them as a preview picture. readShapeLook
 * turns stored text into a ShapeLook, and drawShapePreview paints that look on a temporary magenta
 * picture: first the fill, through fillWallpaper when a wallpaper is named, then the borders over
 * it. The finished picture is copied with magenta left out onto the preview colour, so whatever
 * stays unpainted shows that colour.
 */
#include "core/graphics/shape_preview.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/error.h"
#include "core/graphics/picture_file.h"
#include "core/graphics/shape_drawing.h"
#include "core/graphics/shape_skin.h"
#include "core/ini/ini_syntax.h"
#include "core/theme/align.h"
#include "core/theme/page_values.h"
#include "core/files/theme_folder.h"
#include "core/theme/wallpaper.h"

namespace kae::graphics {

void fillWallpaper(Image& canvas, int64_t left, int64_t top, int64_t width, int64_t height,
                   std::string_view themePath, std::string_view wallpaperName, uint32_t shapeColourRef,
                   uint32_t previewColourRef) {
    std::string_view name = wallpaperName;
    // The last character goes without being checked, and a lone quote becomes an empty name rather
    // than an out-of-range substr.
    if (!name.empty() && name.front() == '"') name = name.size() >= 2 ? name.substr(1, name.size() - 2) : "";
    std::optional<std::string> path = theme::pictureFilePath(themePath, name);
    if (!path) return;
    // Skins branch off here because readPictureFile gives nullopt for their extension.
    if (theme::endsWithIgnoringCase(name, ".vshape")) {
        drawShapeSkinFile(*path, canvas, left, top, width, height, shapeColourRef, previewColourRef);
        return;
    }
    std::optional<Image> picture = readPictureFile(*path);
    if (!picture || picture->width < 2) return;
    shape::Surface s = shape::surfaceOn(canvas, left, top, width, height);
    // Tiling starts at 0, 0 because the surface's origin already carries left and top.
    shape::tilePicture(s, *picture, 0, 0, width, height, shape::transparencyOf(*picture));
}

ShapeLook readShapeLook(const ini::IniFile& file, std::string_view section) {
    ShapeLook look;
    // Stored numbers by the INI reader's rule; a size that is none is named.
    auto size = [&](const char* key, const char* fallback) {
        // A missing key yields the fallback text, which takes the same parsing path as a stored
        // one.
        const std::string text = file.readString(section, key, fallback);
        std::optional<int> v = ini::parseStoredInteger(text);
        if (!v) throw UserError(theme::notAnIntegerMessage(text));
        return *v;
    };
    look.width = size("width", shapedefault::Width);
    look.height = size("height", shapedefault::Height);
    theme::AlignToggles toggles = theme::alignTogglesFromFlags(file.readInteger(section, "align", 0));
    look.fullWidth = toggles.fullWidth;
    look.fullHeight = toggles.fullHeight;
    look.transparent = file.readInteger(section, "transparent", 0) == 1;
    look.wallpaper = file.readString(section, "picture", "");
    // The mask keeps the low 24 bits, so a stored -1 becomes 0xffffff.
    look.colour = uint32_t(file.readInteger(section, "color", int(shapedefault::Colour))) & 0xffffff;
    look.borderColour = uint32_t(file.readInteger(section, "border color", int(shapedefault::BorderColour))) & 0xffffff;
    look.borderColour2 =
        uint32_t(file.readInteger(section, "border color 2", int(shapedefault::BorderColour2))) & 0xffffff;
    look.borderWidth = shownBorderWidth(file.readInteger(section, "border width", 0));
    return look;
}

Image drawShapePreview(const ShapeLook& look, int boxWidth, int boxHeight, std::string_view themePath,
                       uint32_t previewColourRef) {
    Image preview(std::max(boxWidth, 0), std::max(boxHeight, 0), rgbaFromColorRef(previewColourRef));
    const int64_t W = look.fullWidth ? boxWidth : look.width;
    const int64_t H = look.fullHeight ? boxHeight : look.height;
    // Past this point the shape and the box both have positive sizes, so the picture below has at
    // least one pixel.
    if (preview.isNull() || W <= 0 || H <= 0) return preview;

    // The shape's picture starts magenta (transparent); only its part inside the box is made.
    Image picture(int(std::min<int64_t>(W, boxWidth)), int(std::min<int64_t>(H, boxHeight)),
                  rgbaFromColorRef(kKeyColorRef));
    shape::Surface s = shape::surfaceOn(picture, 0, 0, W, H);
    if (!look.transparent) {
        // A wallpaper that cannot be found does not fall back to the shape colour: the inside
        // stays magenta and ends up transparent.
        if (!look.wallpaper.empty())
            fillWallpaper(picture, 0, 0, W, H, themePath, look.wallpaper, look.colour, previewColourRef);
        else
            shape::fillRect(s, 0, 0, W, H, rgbaFromColorRef(look.colour));
    }
    const int64_t b = look.borderWidth;
    // The second colour goes on last and overwrites the first where they cross. With W = H = 10
    // and b = 2, column 9 is redrawn from row 1 and column 8 from row 2, leaving the pixels above
    // them in the first colour.
    if (b > 0) {
        Rgba first = rgbaFromColorRef(look.borderColour), second = rgbaFromColorRef(look.borderColour2);
        shape::fillRect(s, 0, 0, W, b, first);
        shape::fillRect(s, 0, 0, b, H, first);
        // Line i of the right edge starts i pixels down, line i of the bottom
        // i pixels in: the diagonals. Only the lines inside the picture are drawn.
        for (int64_t i = std::max<int64_t>(1, W - s.clipRight + 1); i <= std::min(b, W); ++i)
            shape::fillRect(s, W - i, i, W - i + 1, H, second);
        // Skips lines below the box: with H = 100 and 60 rows visible, i starts at 41, which is
        // row 59, so a border of 5 draws nothing here.
        for (int64_t i = std::max<int64_t>(1, H - s.clipBottom + 1); i <= std::min(b, H); ++i)
            shape::fillRect(s, i, H - i, W, H - i + 1, second);
    }
    // The key works on colour alone, so a fill or border that is itself magenta also lets the
    // preview colour through.
    shape::copyKeyed(picture, preview, 0, 0);
    return preview;
}

}  // namespace kae::graphics
