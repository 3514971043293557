#pragma once
// A shape skin drawn at any size: the corners where they belong, the edges
// tiled between them, the centre tiled inside.

#include <cstdint>
#include <string>

#include "core/formats/vshape.h"
#include "core/image/image.h"

namespace kae::graphics {

// Draws the skin as a width x height picture at (left, top) of the canvas.
// The picture starts as the preview colour; the margins are the heights of
// the top and bottom edges and the widths of the left and right edges that
// are present; the edges run between the corners (a single row or column of
// pieces runs up to the corner at its end); without a centre piece the inside
// is the shape colour, which then also cleans up what the edges leave over.
// The picture goes onto the canvas with magenta transparent. Colours are
// values 0x00BBGGRR. Only the part on the canvas is computed, so any size
// costs no more than the canvas.
void drawShapeSkin(const formats::ShapeSkin& skin, Image& canvas, int64_t left, int64_t top, int64_t width,
                   int64_t height, uint32_t shapeColourRef, uint32_t previewColourRef);

// Reads the skin file and draws it. A file that cannot be read or is damaged
// throws FileError or FormatError before anything is drawn.
void drawShapeSkinFile(const std::string& path, Image& canvas, int64_t left, int64_t top, int64_t width,
                       int64_t height, uint32_t shapeColourRef, uint32_t previewColourRef);

}  // namespace kae::graphics
