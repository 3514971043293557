/*
 * Decodes picture files into an Image and lays an Image with alpha over a solid colour. The two
 * functions share no state; a caller needing an opaque picture passes the result of
 * readPictureFile to flattenOnColour.
 */
#include "core/graphics/picture_file.h"

#include <filesystem>

#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"
#include "core/image/rounding.h"
#include "core/files/theme_folder.h"

namespace kae::graphics {

std::optional<Image> readPictureFile(const std::string& path) {
    std::string extension = theme::toLowerAscii(std::filesystem::path(path).extension().string());
    // Tested before the read, so an unsupported name gives nullopt even when the file is missing,
    // instead of throwing.
    if (extension != ".jpg" && extension != ".jpeg" && extension != ".bmp" && extension != ".png") return std::nullopt;
    std::vector<uint8_t> bytes = formats::readFile(path);
    std::string name = std::filesystem::path(path).filename().string();
    if (extension == ".bmp") return formats::decodeBmp(bytes.data(), bytes.size(), name);
    if (extension == ".png") return formats::decodePng(bytes.data(), bytes.size(), name);
    return formats::decodeJpeg(bytes.data(), bytes.size(), name);
}

Image flattenOnColour(const Image& picture, uint32_t colourRef) {
    Rgba fill = rgbaFromColorRef(colourRef);
    Image out = picture;
    auto blend = [](int over, int under, int alpha) {
        // The difference may be negative: 0 over 255 at alpha 51 gives 255 - 51 = 204.
        return uint8_t(under + divideRoundHalfEven(int64_t(over - under) * alpha, 255));
    };
    for (Rgba& p : out.pixels) {
        p = Rgba{blend(p.r, fill.r, p.a), blend(p.g, fill.g, p.a), blend(p.b, fill.b, p.a), 255};
    }
    return out;
}

}  // namespace kae::graphics
