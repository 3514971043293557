#pragma once
// Icons of NE modules: the 16-bit icon libraries (.icl) many icon themes come
// in. The resource table is read from the file's bytes; nothing opens icon
// libraries for us, and nothing is loaded as code.

#include <cstdint>
#include <string>

#include "core/formats/ico.h"

namespace kae::formats {

// `neHeader` is the offset of the "NE" signature. Group icons come in the
// order of the resource table (NE has no ordering rule), each once; NE has no
// languages (all 0). Offsets and lengths count alignment units, so a span is
// the padded length, capped by the end of the file; the image decoders read
// only what the image's own header asks for. Throws FormatError.
ModuleIcons readNeIcons(Bytes file, uint32_t neHeader, const std::string& name);

}  // namespace kae::formats
