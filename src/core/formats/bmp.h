#pragma once
// Windows bitmap files. The reader takes 1, 4, 8, 16, 24 and 32 bits per
// pixel, RLE4 and RLE8, bottom-up and top-down rows and bit-field masks; the
// writer makes 24-bit files (no alpha) and 32-bit files (with alpha).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image.h"

namespace kae::formats {

// Decodes the bitmap file that starts at data[0]. The file ends where its own
// file header says (so several can follow each other in one stream); on
// return *consumed (when given) holds that length. The result remembers the
// file's bit depth. Pixels are opaque unless the file has an alpha mask.
// `name` names the file in error messages. Throws FormatError.
Image decodeBmp(const uint8_t* data, size_t size, const std::string& name, size_t* consumed = nullptr);

enum class BmpDepth { Bits24, Bits32 };
// 24 bits drop the alpha; 32 bits keep it (a bit-field header with an alpha mask).
std::vector<uint8_t> encodeBmp(const Image& image, BmpDepth depth = BmpDepth::Bits24);

}  // namespace kae::formats
