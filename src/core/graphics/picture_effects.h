#pragma once
// The placing styles of a wallpaper and the six effects wallpapers and
// picture objects share, as the desktop canvas draws them.
#include <cstdint>

#include "core/image/image.h"

namespace kae::graphics {

// The effects in bit order: flip horizontally (1), flip vertically (2), then
// the mirrors: Mirror Left (4) makes the right half the mirror image of the
// left half, Mirror Right (8) the left half that of the right; Mirror Top
// (16) makes the bottom half the mirror of the top, Mirror Bottom (32) the
// top half that of the bottom. With an odd size the middle column or row
// stays. Other bits are ignored.
Image applyPictureEffects(const Image& picture, int bits);

// The picture scaled to width x height by the nearest pixel: the target pixel
// (x, y) takes the source pixel (x * w / width, y * h / height), rounded down.
Image scalePicture(const Image& picture, int width, int height);

// Draws `source` onto `canvas` with its top-left corner at (left, top),
// blending every pixel by its alpha. Over an opaque pixel each channel
// becomes d + round((s - d) * a / 255), halves to even. Over a see-through
// one (alpha d_a below 255) the result's alpha is a + d_a * (255 - a) / 255
// and its colour the two colours weighted by a and by d_a * (255 - a) / 255,
// so a picture composed onto a transparent one and then onto a desktop looks
// as if drawn onto the desktop. A source alpha of 0 leaves the pixel, 255 or
// a destination alpha of 0 copies the source. Only the part on the canvas is
// touched.
void blendOnto(Image& canvas, const Image& source, int64_t left, int64_t top);

// The wallpaper drawn onto the canvas by its "wallpaper style": 0 centred,
// 1 tiled from the top-left corner, 2 stretched to the canvas, 3..5 scaled to
// the canvas width (the height kept in proportion, rounded half to even) and
// put at the top, the middle or the bottom, 6..8 scaled to the canvas height
// and put at the left, the middle or the right. Centring divides the spare
// room by 2 rounding down. A style outside 0..8 is drawn centred, as the page
// shows it. The picture is blended by its alpha.
void drawWallpaperStyle(Image& canvas, const Image& wallpaper, int style);

}  // namespace kae::graphics
