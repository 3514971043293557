// The bitmap reader on arbitrary bytes: either a picture or a FormatError,
// and the reported end never lies beyond the data.
#include <cstdint>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        size_t used = 0;
        kae::Image image = kae::formats::decodeBmp(data, size, "fuzz.bmp", &used);
        if (used > size || image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
        if (image.width <= 64 && image.height <= 64) {
            auto states = kae::formats::splitButtonStrip(image);
            (void)states;
        }
    } catch (const kae::UserError&) {
    }
    return 0;
}
