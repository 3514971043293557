// The JPEG decoder wrapper on arbitrary bytes: a picture or a FormatError,
// never an exit() from inside the library.
#include <cstdint>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        kae::Image image = kae::formats::decodeJpeg(data, size, "fuzz.jpg");
        if (image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
    } catch (const kae::UserError&) {
    }
    return 0;
}
