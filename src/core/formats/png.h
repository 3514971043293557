#pragma once
// PNG on byte streams through libpng with our own callbacks. The reader stops
// right after IEND, so that several PNG files can follow each other in one
// exchange file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image.h"

namespace kae::formats {

// Decodes one PNG that starts at data[0]. On return *consumed (when given)
// holds the number of bytes up to and including the IEND chunk.
// `name` names the file in error messages. Throws FormatError.
Image decodePng(const uint8_t* data, size_t size, const std::string& name, size_t* consumed = nullptr);

enum class PngChannels { Rgba, Rgb };
// Encodes 8-bit RGBA (or RGB, dropping alpha, where a rule asks for it).
std::vector<uint8_t> encodePng(const Image& image, PngChannels channels = PngChannels::Rgba);

}  // namespace kae::formats
