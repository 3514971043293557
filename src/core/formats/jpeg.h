#pragma once
// JPEG decoding through libjpeg-turbo (the editor writes no JPEG).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/image/image.h"

namespace kae::formats {

// Decodes a baseline or progressive JPEG (grey, colour or CMYK) into opaque
// RGBA. A file that ends inside the image is refused rather than shown half
// grey. `name` names the file in error messages. Throws FormatError.
Image decodeJpeg(const uint8_t* data, size_t size, const std::string& name);

}  // namespace kae::formats
