#pragma once
// The one picture type of the editor: 32-bit pixels, colour plus alpha.

#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"

namespace kae {

// What an image was decoded from; some picture rules depend on it
// (a PNG without alpha stays opaque when split into a masked picture).
enum class ImageSource : uint8_t { None, Png, Bmp, Jpeg, Icon };

// PNG colour types as libpng numbers them.
enum class PngColorType : int8_t {
    Unknown = -1, Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, RgbAlpha = 6
};

// One pixel, non-premultiplied.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // row by row, top row first

    ImageSource source = ImageSource::None;
    PngColorType pngColorType = PngColorType::Unknown;  // when source is Png
    int bmpBitDepth = 0;                                 // when source is Bmp
    int jpegComponents = 0;                              // when source is Jpeg: 1 grey, 3 colour, 4 CMYK

    Image() = default;
    Image(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

    bool isNull() const { return width <= 0 || height <= 0; }
    Rgba& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Colours are stored as the Windows value 0x00BBGGRR (red in the low byte).
inline Rgba rgbaFromColorRef(uint32_t colorRef, uint8_t alpha = 255) {
    return Rgba{uint8_t(colorRef & 0xff), uint8_t((colorRef >> 8) & 0xff), uint8_t((colorRef >> 16) & 0xff), alpha};
}
inline uint32_t colorRefFromRgba(Rgba c) {
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16);
}

// The largest picture any decoder accepts: 16384 pixels a side and 64 M
// pixels in all (256 MB of RGBA). Headers claiming more are refused before
// anything is allocated, so a damaged file cannot exhaust memory.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t(64) * 1024 * 1024;

// Throws FormatError naming the file when a header claims a size the decoders
// refuse (zero, negative or above the limit).
inline void checkImageSize(int64_t width, int64_t height, const std::string& name, const char* format) {
    if (width <= 0 || height <= 0)
        throw FormatError(name + ": damaged " + format + " image: the size " + std::to_string(width) + " x " +
                          std::to_string(height) + " is not valid");
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw FormatError(name + ": the " + format + " image is too large (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels; at most 16384 a side and 64 M pixels in all)");
}

// Magenta, the key colour of every composed bitmap without alpha.
inline constexpr uint32_t kKeyColorRef = 16711935;

}  // namespace kae
