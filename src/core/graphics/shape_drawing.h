#pragma once
// The drawing steps shapes are made of, on a window of a larger picture:
// coordinates are those of the whole picture (which may be far larger than
// any canvas), and only the pixels that fall inside the window are touched,
// so a shape of any size costs no more than the part of it that is shown.

#include <cstdint>

#include "core/image/image.h"

namespace kae::graphics::shape {

// How a picture is drawn: by its alpha, or opaque with magenta transparent.
enum class Transparency { Alpha, MagentaKey };

// PNG pictures with an alpha channel are drawn by their alpha; every other
// picture (grey, RGB and palette PNGs, bitmaps, JPEGs) with magenta transparent.
Transparency transparencyOf(const Image& picture);

struct Surface {
    Image& image;
    // Where the picture's (0, 0) lies on the image.
    int64_t originX = 0, originY = 0;
    // The part of the picture that may be drawn on, in picture coordinates;
    // it must lie inside the image.
    int64_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

// The surface of a width x height picture placed at (left, top) of the
// image, clipped to the image. Empty when nothing of it is on the image.
Surface surfaceOn(Image& image, int64_t left, int64_t top, int64_t width, int64_t height);
inline bool isEmpty(const Surface& s) { return s.clipLeft >= s.clipRight || s.clipTop >= s.clipBottom; }

// Fills left, top – right, bottom (right and bottom excluded) with an opaque colour.
void fillRect(Surface& s, int64_t left, int64_t top, int64_t right, int64_t bottom, Rgba colour);

// Draws the picture with its top-left corner at (x, y).
void drawPicture(Surface& s, const Image& picture, int64_t x, int64_t y, Transparency how);

// Draws the picture at x = startX, startX + w, ... while x < limitX and
// y = startY, startY + h, ... while y < limitY (w and h its size). Each copy
// is whole: it is cut only by the clip, not by the limits.
void tilePicture(Surface& s, const Image& picture, int64_t startX, int64_t startY, int64_t limitX, int64_t limitY,
                 Transparency how);

// Copies `source` onto the image at (x, y) leaving out magenta pixels; what
// is copied becomes opaque.
void copyKeyed(const Image& source, Image& target, int64_t x, int64_t y);

}  // namespace kae::graphics::shape
