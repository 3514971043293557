/*
 * Copies pictures between the core's Image and QImage one row at a time, as four bytes per pixel
 * in both directions.
 */
#include "app/image_convert.h"

#include <cstring>

namespace kae::app {

static_assert(sizeof(kae::Rgba) == 4, "Rgba rows are copied as RGBA8888 rows");

QImage toQImage(const kae::Image& image) {
    if (image.isNull()) return QImage();
    QImage out(image.width, image.height, QImage::Format_RGBA8888);
    if (out.isNull()) return QImage();  // Qt could not allocate it
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), &image.at(0, y), size_t(image.width) * 4);
    return out;
}

kae::Image fromQImage(const QImage& image) {
    if (image.isNull()) return kae::Image();
    QImage rgba = image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
    kae::Image out(rgba.width(), rgba.height());
    // The source may wrap a foreign buffer whose rows are longer than width * 4 bytes, so each row
    // start is asked from constScanLine.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(&out.at(0, y), rgba.constScanLine(y), size_t(rgba.width()) * 4);
    return out;
}

}  // namespace kae::app
