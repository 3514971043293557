#pragma once
// Shape skin files (.vshape) made by our own code for tests and fuzz seeds:
// the 256-byte header, byte 0 the piece format and the rest a filler, then
// the nine pieces as complete files, one after another.

#include <array>
#include <cstdint>
#include <vector>

#include "core/image/image.h"

namespace kae::test {

// How a piece is stored: a 24-bit bitmap, a PNG without alpha, a PNG with alpha.
enum class PieceFile { Bmp24, PngRgb, PngRgba };

struct SkinPiece {
    Image image;
    PieceFile file = PieceFile::PngRgb;
};

// One piece as the skin stores it.
std::vector<uint8_t> encodePiece(const SkinPiece& piece);

// The skin's bytes: `formatByte` first (0 for bitmap pieces), then 255 bytes
// of `filler`, then each piece encoded as its `file` says.
std::vector<uint8_t> makeShapeSkin(uint8_t formatByte, const std::array<SkinPiece, 9>& pieces, uint8_t filler = 0x5a);

// Nine pieces all stored one way; byte 0 is 0 for bitmaps, 1 for PNGs.
std::vector<uint8_t> makeShapeSkin(const std::array<Image, 9>& pieces, PieceFile file);

// A piece whose pixels tell it and their place apart: `tone` in red, x and y
// in green and blue; where `hole(x, y)` the pixel is magenta.
Image skinPiece(int width, int height, uint8_t tone, bool (*hole)(int x, int y) = nullptr);

// The 1 x 1 picture that stands for no piece.
Image placeholderPiece();

}  // namespace kae::test
