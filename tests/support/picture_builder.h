#pragma once
// Fixtures for picture tests, made by our own code: images with known pixels,
// PNG files of any colour type and depth (through libpng's plain writer) and
// BMP files written byte by byte, so that each test shows the bytes it reads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/image/image.h"
#include "support/temp_folder.h"

namespace kae::test {

// A picture whose every pixel differs from its neighbours, with alpha
// running through every value (alpha = x * 37 + y * 11).
Image patternImage(int width, int height, bool opaque = false);

// A PNG of the given colour type (0, 2, 3, 4, 6) and bit depth, with
// pixel(x, y) giving the samples before packing: grey in .r, palette index in
// .r for type 3 (the palette maps index i to {i, 255 - i, i / 2} and the
// transparency table to alpha 255 - i when `paletteAlpha`).
struct PngSpec {
    int width = 1, height = 1;
    int colorType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    bool paletteAlpha = false;
    std::function<Rgba(int x, int y)> pixel;  // samples scaled to the bit depth
};
std::vector<uint8_t> makePng(const PngSpec& recipe);

// A JPEG through libjpeg's compressor at the given quality: components 1
// (grey, from .r), 3 (RGB) or 4 (CMYK samples r, g, b, a as C, M, Y, K, with
// the Adobe marker, so 255 is no ink).
struct JpegSpec {
    int width = 1, height = 1;
    int components = 3;
    bool progressive = false;
    int quality = 100;
    std::function<Rgba(int x, int y)> pixel;
};
std::vector<uint8_t> makeJpeg(const JpegSpec& recipe);

// A BMP file: BITMAPFILEHEADER + a BITMAPINFOHEADER (40 bytes, or 56 with the
// four masks of a v3 header) + palette + the pixel bytes as given.
struct BmpSpec {
    int32_t width = 1, height = 1;  // negative height: top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 BITFIELDS
    std::vector<uint32_t> masks;  // red, green, blue[, alpha] for BITFIELDS
    bool masksInHeader = false;   // write a 56-byte header carrying the masks
    std::vector<uint32_t> palette;  // 0x00RRGGBB entries
    std::vector<uint8_t> pixelData;
    int32_t fileSizeDelta = 0;  // added to the file size field (to fake damaged headers)
};
std::vector<uint8_t> makeBmp(const BmpSpec& recipe);

// Pads each row of bytes to four bytes, bottom row first when bottomUp.
std::vector<uint8_t> bmpRows(const std::vector<std::vector<uint8_t>>& topDownRows, bool bottomUp = true);

// Scratch folders are TempFolder (support/temp_folder.h).
using ScratchFolder = TempFolder;

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::filesystem::path& path);

// Little-endian field helpers for hand-made headers.
void putLe16(std::vector<uint8_t>& out, uint16_t v);
void putLe32(std::vector<uint8_t>& out, uint32_t v);

}  // namespace kae::test
