/*
 * Assembles skin files for tests from nine pictures. Pieces are encoded one by one and appended
 * behind a 256-byte header. No lengths or offsets are stored, so a reader must find where a piece
 * ends from the piece itself.
 */
#include "support/shape_skin_builder.h"

#include "core/formats/bmp.h"
#include "core/formats/png.h"

namespace kae::test {

std::vector<uint8_t> encodePiece(const SkinPiece& piece) {
    switch (piece.file) {
    case PieceFile::Bmp24: return formats::encodeBmp(piece.image);
    case PieceFile::PngRgb: return formats::encodePng(piece.image, formats::PngChannels::Rgb);
    case PieceFile::PngRgba: break;
    }
    return formats::encodePng(piece.image);
}

// `formatByte` is not compared with the pieces, so a test can make the two disagree.
std::vector<uint8_t> makeShapeSkin(uint8_t formatByte, const std::array<SkinPiece, 9>& pieces, uint8_t filler) {
    std::vector<uint8_t> out(256, filler);
    out[0] = formatByte;
    for (const SkinPiece& piece : pieces) {
        std::vector<uint8_t> bytes = encodePiece(piece);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<uint8_t> makeShapeSkin(const std::array<Image, 9>& pieces, PieceFile file) {
    std::array<SkinPiece, 9> stored;
    for (size_t i = 0; i < 9; ++i) stored[i] = {pieces[i], file};
    // Both PNG kinds give byte 1; the filler keeps its default.
    return makeShapeSkin(file == PieceFile::Bmp24 ? 0 : 1, stored);
}

// At x = 2, y = 1 the pixel is {tone, 34, 25}. Up to 27 columns green stays within 16 to 250, so
// it cannot match magenta's 0; beyond that it wraps.
Image skinPiece(int width, int height, uint8_t tone, bool (*hole)(int x, int y)) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = hole && hole(x, y) ? Rgba{255, 0, 255, 255}
                                                : Rgba{tone, uint8_t(16 + x * 9), uint8_t(16 + y * 9), 255};
    return image;
}

Image placeholderPiece() { return Image(1, 1, Rgba{12, 34, 56, 255}); }

}  // namespace kae::test
