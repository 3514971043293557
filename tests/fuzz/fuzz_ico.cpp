// Fuzz target: an .ico file: its directory, then each image decoded and drawn.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/error.h"
#include "core/graphics/icon_draw.h"
#include "core/graphics/icon_image.h"

// Parses arbitrary bytes as an icon directory, decodes and draws its images onto a small canvas,
// and lets only UserError pass as a refusal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    kae::Image canvas(24, 24, {1, 2, 3, 255});
    try {
        std::vector<kae::formats::IconDirEntry> entries = kae::formats::parseIcoDirectory(bytes, "fuzz.ico");
        // The limit of eight bounds the time one input can take.
        for (size_t i = 0; i < entries.size() && i < 8; ++i) {
            // Caught per image, so a damaged one does not keep the later ones from being tried.
            try {
                kae::graphics::IconBitmap icon =
                    kae::graphics::decodeIconImage(kae::formats::icoImageBytes(bytes, entries[i], "fuzz.ico"), "fuzz.ico");
                // Starts left of the canvas and may run past its edges, which exercises clipping.
                kae::graphics::drawIconBitmap(icon, icon.width < 64 ? icon.width : 64, canvas, -2, 3);
                kae::graphics::drawIconBitmap(icon, 24, canvas, 0, 0);
            } catch (const kae::UserError&) {
            }
        }
        for (int wanted : {16, 24, 48}) kae::graphics::drawIcoIcon(bytes, "fuzz.ico", wanted, canvas, 0, 0);
    } catch (const kae::UserError&) {
    }
    return 0;
}
