#pragma once
// Picture files as the pages preview them (wallpapers, picture objects,
// shape fills): the decoder is chosen by the file's extension.

#include <cstdint>
#include <optional>
#include <string>

#include "core/image/image.h"

namespace kae::graphics {

// ".jpg" and ".jpeg" decode as JPEG, ".bmp" as a bitmap, ".png" as PNG
// (without regard to case); any other extension gives nullopt. Throws
// FileError when the file cannot be read, FormatError when it is damaged.
std::optional<Image> readPictureFile(const std::string& path);

// The picture drawn over a fill of the colour (0x00BBGGRR): every pixel
// blended by its alpha, halves rounded to even; the result is opaque.
Image flattenOnColour(const Image& picture, uint32_t colourRef);

}  // namespace kae::graphics
