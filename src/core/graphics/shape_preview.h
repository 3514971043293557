#pragma once
// The shape object as the Shape page previews it: the fill (a colour, a
// tiled picture or a shape skin), the two border colours meeting on the
// diagonals, and full width and full height taking the whole preview box.
// Opacity is the shell's business and is not shown.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/image/image.h"
#include "core/ini/ini_file.h"

namespace kae::graphics {

// What a shape section holds before anyone has written it.
namespace shapedefault {
inline constexpr const char* X = "0";
inline constexpr const char* Y = "0";
inline constexpr const char* Width = "100";
inline constexpr const char* Height = "100";
inline constexpr int Opacity = 100;
inline constexpr uint32_t Colour = 12632256;        // silver
inline constexpr uint32_t BorderColour = 16777215;  // white, top and left
inline constexpr uint32_t BorderColour2 = 8421504;  // grey, right and bottom
}  // namespace shapedefault

// The border width the page shows for a stored one: 0 outside 0..100.
inline int shownBorderWidth(int stored) { return stored < 0 || stored > 100 ? 0 : stored; }

// Fills the width x height area at (left, top) of the canvas with the
// wallpaper a shape names. A name starting with a double quote loses its
// first and last characters; a name without a folder lies in the theme
// folder. A .vshape skin is drawn with the shape colour (and the preview
// colour under its pieces); a .bmp, .jpg, .jpeg or .png picture at least 2
// pixels wide is tiled from the area's top-left corner, drawn by its alpha
// when it has one, else with magenta transparent. A missing file or one of
// another kind leaves the area as it was. Throws FormatError or FileError
// for a file that is damaged or cannot be read, before anything is drawn.
void fillWallpaper(Image& canvas, int64_t left, int64_t top, int64_t width, int64_t height,
                   std::string_view themePath, std::string_view wallpaperName, uint32_t shapeColourRef,
                   uint32_t previewColourRef);

// The shape as the page's controls hold it, converted to numbers.
struct ShapeLook {
    int64_t width = 100, height = 100;
    bool fullWidth = false, fullHeight = false;
    bool transparent = false;
    std::string wallpaper;  // as stored: empty for none
    uint32_t colour = shapedefault::Colour;
    uint32_t borderColour = shapedefault::BorderColour;
    uint32_t borderColour2 = shapedefault::BorderColour2;
    int64_t borderWidth = 0;
};

// The look of a shape section as the page loads it: the read defaults, the
// border width as shown, "transparent" on only for 1, full width and full
// height as the align toggles show them. Throws UserError "'%s' is not a
// valid integer value" when "width" or "height" is no decimal integer.
ShapeLook readShapeLook(const ini::IniFile& file, std::string_view section);

// The preview picture of boxWidth x boxHeight: the preview colour with the
// shape drawn at (0, 0), magenta transparent. Full width and full height
// take the box's width and height. Unless transparent, the shape is filled
// with its wallpaper or, without one, its colour; a border width b > 0
// draws b rows along the top and b columns along the left in the first
// border colour and b lines along the right and bottom in the second, which
// meet the first on the diagonals. Throws as fillWallpaper does.
Image drawShapePreview(const ShapeLook& look, int boxWidth, int boxHeight, std::string_view themePath,
                       uint32_t previewColourRef);

}  // namespace kae::graphics
