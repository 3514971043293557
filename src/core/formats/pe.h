#pragma once
// Icons of PE modules (32 and 64 bit executables, libraries and 32-bit icon
// libraries), read from the resource directory of the file's bytes; nothing
// is loaded as code.

#include <cstdint>
#include <string>

#include "core/formats/ico.h"

namespace kae::formats {

// `peHeader` is the offset of the "PE\0\0" signature. Group icons (type 14)
// come in stored order, each once; icons (type 3) with every language.
// Throws FormatError for a damaged header or resource directory.
ModuleIcons readPeIcons(Bytes file, uint32_t peHeader, const std::string& name);

}  // namespace kae::formats
