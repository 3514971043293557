/*
 * Reads a shape skin by decoding nine images one after another, each starting where the decoder of
 * the previous one says it ended. Byte 0 of the header picks one decoder for all nine, and errors
 * name the piece that failed.
 */
#include "core/formats/vshape.h"

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/file_io.h"
#include "core/formats/png.h"

namespace kae::formats {

namespace {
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
    for (size_t i = 0; i < kShapeSkinPieceCount; ++i) {
        // Checked before the subtraction below, which would otherwise wrap round. At this point i
        // equals the number of pieces already decoded.
        if (position >= size)
            throw FormatError(name + ": damaged shape skin: it holds only " + std::to_string(i) +
                              " of its nine pieces");
        size_t used = 0;
        try {
            skin.pieces[i] = skin.pieceFormat == ShapePieceFormat::Bmp
                                 ? decodeBmp(data + position, size - position, name, &used)
                                 : decodePng(data + position, size - position, name, &used);
        } catch (const FormatError& e) {
            throw FormatError(std::string(e.what()) + " (shape piece " + shapePieceName(i) + ")");
        }
        // The only link between pieces: a wrong `used` would misplace every piece after it.
        position += used;
    }
    return skin;
}

ShapeSkin readShapeSkin(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return decodeShapeSkin(bytes.data(), bytes.size(), path);
}

}  // namespace kae::formats
