#pragma once
// The one picture type of the editor: 32-bit pixels, colour plus alpha.

#include <cstdint>
#include <vector>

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

// Magenta, the key colour of every composed bitmap without alpha.
inline constexpr uint32_t kKeyColorRef = 16711935;

}  // namespace kae
