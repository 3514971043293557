#include "core/formats/vshape.h"

#include <algorithm>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/little_endian.h"
#include "core/formats/png.h"

namespace kae::formats {

namespace {

// All nine pieces together hold at most as many pixels as the largest canvas
// (4096 x 4096), which no skin drawn on it can show more of.
constexpr uint64_t kMaxSkinPixels = uint64_t(16) * 1024 * 1024;

uint32_t bigEndian32(const uint8_t* at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

// The pixels the header of a piece claims, read before the piece is decoded
// so that the pieces together are bounded before it is allocated; 0 when the
// piece is not of its format or claims a size no picture may have (the
// decoder then says what is wrong).
uint64_t claimedPixels(ShapePieceFormat format, const uint8_t* data, size_t size) {
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    int64_t width = 0, height = 0;
    if (format == ShapePieceFormat::Bmp) {
        if (size < 26 || data[0] != 'B' || data[1] != 'M') return 0;
        if (get32(data + 14) == 12) {  // the old core header: 16-bit sizes
            width = get16(data + 18);
            height = get16(data + 20);
        } else {
            width = int32_t(get32(data + 18));
            height = std::abs(int64_t(int32_t(get32(data + 22))));  // negative for top-down rows
        }
    } else {
        // The signature, then the IHDR chunk: length, type, width, height.
        if (size < 24 || !std::equal(kPngSignature, kPngSignature + 8, data)) return 0;
        width = bigEndian32(data + 16);
        height = bigEndian32(data + 20);
    }
    const bool valid = width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
                       width * height <= kMaxImagePixels;
    return valid ? uint64_t(width * height) : 0;
}

const char* const kPieceNames[kShapeSkinPieceCount] = {
    "top-left corner", "top edge", "top-right corner", "left edge", "centre",
    "right edge", "bottom-left corner", "bottom edge", "bottom-right corner",
};
}  // namespace

std::string shapePieceName(size_t index) {
    // Indexes past the ninth piece get the bare number, which keeps the lookup inside the name
    // table.
    if (index >= kShapeSkinPieceCount) return std::to_string(index + 1);
    return std::to_string(index + 1) + " (" + kPieceNames[index] + ")";
}

ShapeSkin decodeShapeSkin(const uint8_t* data, size_t size, const std::string& name) {
    if (size < kShapeSkinHeaderSize)
        throw FormatError(name + ": damaged shape skin: the header needs 256 bytes, the file holds " +
                          std::to_string(size));
    ShapeSkin skin;
    skin.pieceFormat = data[0] == 0 ? ShapePieceFormat::Bmp : ShapePieceFormat::Png;
    size_t position = kShapeSkinHeaderSize;
    uint64_t pixels = 0;
    for (size_t i = 0; i < kShapeSkinPieceCount; ++i) {
        if (position >= size)
            throw FormatError(name + ": damaged shape skin: it holds only " + std::to_string(i) +
                              " of its nine pieces");
        pixels += claimedPixels(skin.pieceFormat, data + position, size - position);
        if (pixels > kMaxSkinPixels)
            throw FormatError(name + ": the shape skin is too large: its pieces up to " + shapePieceName(i) +
                              " hold " + std::to_string(pixels) + " pixels (at most 16 M pixels together)");
        size_t used = 0;
        try {
            skin.pieces[i] = skin.pieceFormat == ShapePieceFormat::Bmp
                                 ? decodeBmp(data + position, size - position, name, &used)
                                 : decodePng(data + position, size - position, name, &used);
        } catch (const FormatError& e) {
            throw FormatError(std::string(e.what()) + " (shape piece " + shapePieceName(i) + ")");
        }
        position += used;
    }
    return skin;
}

ShapeSkin readShapeSkin(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return decodeShapeSkin(bytes.data(), bytes.size(), path);
}

}  // namespace kae::formats
