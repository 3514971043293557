// Fuzz target: a module's icons (PE seeds): the resource directory, then each group drawn.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/error.h"
#include "core/graphics/icon_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    kae::Image canvas(24, 24, {1, 2, 3, 255});
    try {
        kae::formats::ModuleIcons icons = kae::formats::readModuleIcons(bytes, "fuzz.dll");
        for (size_t i = 0; i < icons.groups.size() && i < 8; ++i)
            for (int wanted : {16, 24})
                kae::graphics::drawModuleIcon(bytes, "fuzz.dll", uint16_t(i), wanted, canvas, 0, 0);
    } catch (const kae::UserError&) {
    }
    return 0;
}
