#pragma once
// Masked pictures: a plain colour bitmap plus a grey mask bitmap of the same
// size, where the mask value m (all three bytes equal; the blue byte is the
// one read) is 255 - alpha: black is opaque, white fully transparent. The
// analog clock keeps its background this way; PNGs with alpha convert to and
// from it.

#include "core/image/image.h"

namespace kae::graphics {

struct MaskedPicture {
    Image colour;  // opaque
    Image mask;    // opaque grey
};

// The colour of every pixel goes to the colour bitmap unchanged. A PNG with
// alpha (colour type 6) gives mask 255 - alpha; every other colour type (and
// any picture not decoded from a PNG) gives an all-black mask: fully opaque.
MaskedPicture splitPngToMasked(const Image& png);

// A PNG with alpha (colour type 6) of the colour bitmap's size and colours,
// alpha = 255 - the mask's blue byte. Pixels the mask does not cover (a
// smaller mask) are opaque.
Image mergeMaskedToPng(const Image& colour, const Image& mask);

// Composites in place a strip three pictures wide: background (columns 0 to
// w - 1, filled by the caller), colour (w to 2w - 1) and mask (2w to 3w - 1),
// w = strip width / 3 rounded. Each channel of the background pixel becomes
// c - round((c - b) * m / 255), halves to even, with c the colour, b the
// background and m the mask's blue byte (0 where the mask column lies beyond
// the strip). The caller then keeps the left third.
void compositeMaskedStrip(Image& strip);

// The masked picture composited on a plain background colour (0x00BBGGRR):
// the strip built, composited and cut to its left third.
Image compositeMaskedOnColour(const MaskedPicture& picture, uint32_t backgroundColorRef);

}  // namespace kae::graphics
