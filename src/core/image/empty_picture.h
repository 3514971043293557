#pragma once
// The empty picture. The editor never holds a picture of zero size: a state
// or element picture that has nothing in it is one opaque pixel in the
// preview colour, and any picture 1 pixel wide or less counts as absent.

#include <cstdint>

#include "core/image/image.h"

namespace kae::graphics {

// A 1 x 1 opaque picture in the preview colour (a colour value 0x00BBGGRR).
Image emptyPicture(uint32_t previewColorRef);

// True for the empty picture and for anything else 1 pixel wide or less.
bool isEmptyPicture(const Image& image);

}  // namespace kae::graphics
