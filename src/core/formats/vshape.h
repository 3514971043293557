#pragma once
// Shape skins (.vshape), which the editor only reads: a 256-byte header whose
// byte 0 says what the pieces are (0 bitmap files, any other value PNG files;
// bytes 1 to 255 are the shell's), then nine complete images one after
// another with no length fields, each ending where its own format says.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/image/image.h"

namespace kae::formats {

inline constexpr size_t kShapeSkinHeaderSize = 256;
inline constexpr size_t kShapeSkinPieceCount = 9;

// The pieces in file order.
enum class ShapePiece {
    TopLeft, Top, TopRight,
    Left, Centre, Right,
    BottomLeft, Bottom, BottomRight,
};

enum class ShapePieceFormat : uint8_t { Bmp, Png };

struct ShapeSkin {
    ShapePieceFormat pieceFormat = ShapePieceFormat::Png;
    std::array<Image, kShapeSkinPieceCount> pieces;  // in file order

    const Image& piece(ShapePiece p) const { return pieces[size_t(p)]; }
    // A piece at least 2 pixels wide; a narrower one is a placeholder for none.
    bool has(ShapePiece p) const { return piece(p).width >= 2; }
};

// "5 (centre)" and the like, for messages and listings.
std::string shapePieceName(size_t index);

// Throws FormatError naming the file: a header shorter than 256 bytes, fewer
// than nine pieces, a damaged piece (the decoder's message with the piece),
// pieces holding more than 16 M pixels together (refused by their headers,
// before the piece that goes past the limit is decoded).
// Bytes after the ninth piece are not read.
ShapeSkin decodeShapeSkin(const uint8_t* data, size_t size, const std::string& name);

// Also throws FileError when the file cannot be read.
ShapeSkin readShapeSkin(const std::string& path);

}  // namespace kae::formats
