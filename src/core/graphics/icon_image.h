#pragma once
// One icon image, decoded from the bytes a container holds for it, and drawn
// onto a canvas the way the shell draws icons: 32-bit images (and entries
// stored as PNG) blended with their alpha, all other depths through the AND
// mask and the XOR colour bitmap.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/image.h"

namespace kae::graphics {

struct IconBitmap {
    int width = 0;   // from the image's own header (a directory's 0 may mean anything)
    int height = 0;  // the icon's height: half the header's, which counts both masks
    int bitCount = 0;
    bool png = false;
    bool blended = false;  // 32-bit or PNG: drawn with alpha; otherwise AND/XOR
    Image colour;          // top row first; alpha meaningful only when blended
    std::vector<uint8_t> keep;  // AND mask, 1 where the background stays (when !blended)
};

// Decodes a BITMAPINFOHEADER image (1, 4, 8, 16, 24 or 32 bits, uncompressed
// or with bit fields) or a PNG. Reads only what the image's header asks for;
// `image` may run on past it. Throws FormatError naming `name`.
IconBitmap decodeIconImage(std::span<const uint8_t> image, const std::string& name);

// Draws the image at size × size with its top-left corner at (left, top),
// composited onto what the canvas shows there; parts outside the canvas are
// clipped. The canvas keeps its own alpha.
void drawIconBitmap(const IconBitmap& icon, int size, Image& canvas, int left, int top);

// The image scaled to width × height by area averaging with its alpha
// (colours weighted by alpha, so transparent pixels lend no colour).
Image scaleWithAlpha(const Image& source, int width, int height);

}  // namespace kae::graphics
