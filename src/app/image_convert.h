#pragma once
// Pictures between the core's Image and Qt's QImage (for display, the
// clipboard and Qt's image readers). Colours stay exact; alpha is kept
// unpremultiplied.

#include <QImage>

#include "core/image/image.h"

namespace kae::app {

// A QImage in Format_RGBA8888 with the same pixels; null for a null Image.
QImage toQImage(const kae::Image& image);

// The pixels of any QImage, converted to unpremultiplied RGBA; an empty
// Image for a null QImage. The result remembers no file format.
kae::Image fromQImage(const QImage& image);

}  // namespace kae::app
