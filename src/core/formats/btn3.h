#pragma once
// Button strips (.btn3): one bitmap holding the three state pictures side by
// side (normal, highlight, click) on the magenta key colour.

#include <array>
#include <cstdint>
#include <vector>

#include "core/image/image.h"

namespace kae::formats {

// Builds the strip: 3w x h with w and h of state 1, filled with magenta; each
// state that is not empty is blended by its alpha over what lies there, at
// its third's left edge, in the order 1, 2, 3. A wider state runs into the
// next third (and is drawn over by the next state); the strip's edges cut it.
// The result is opaque and is stored as a 24-bit bitmap.
Image composeButtonStrip(const std::array<Image, 3>& states);

// The strip file as the editor stores it (button page, taskbar and tray):
// the composed strip as a 24-bit bitmap, which keeps magenta exact.
std::vector<uint8_t> encodeButtonStripFile(const std::array<Image, 3>& states);

// Cuts a strip of width W into three pictures w = W / 3 rounded wide (at
// least 1) and as high as the strip. Columns beyond the strip (when 3w > W)
// are magenta. The pictures are opaque.
std::array<Image, 3> splitButtonStrip(const Image& strip);

}  // namespace kae::formats
