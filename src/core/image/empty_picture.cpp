#include "core/image/empty_picture.h"

namespace kae::graphics {

Image emptyPicture(uint32_t previewColorRef) {
    Image image(1, 1, rgbaFromColorRef(previewColorRef));
    image.source = ImageSource::Png;  // held like a PNG in memory, with alpha
    image.pngColorType = PngColorType::RgbAlpha;
    return image;
}

bool isEmptyPicture(const Image& image) { return image.width <= 1; }

}  // namespace kae::graphics
