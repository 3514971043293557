// Three PNG images in a row, as the body of a button file: each decode
// either fails with a FormatError or reports an end inside the data.
#include <cstdint>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t position = 0;
    try {
        for (int i = 0; i < 3; ++i) {
            size_t used = 0;
            kae::Image image = kae::formats::decodePng(data + position, size - position, "fuzz.vbtn", &used);
            if (used == 0 || used > size - position) std::abort();
            if (image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
            position += used;
        }
    } catch (const kae::UserError&) {
    }
    return 0;
}
