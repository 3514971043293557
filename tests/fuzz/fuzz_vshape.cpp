// The shape skin reader on arbitrary bytes, and every skin it reads drawn at
// a few sizes and places: small, cut by the canvas's edges, and far larger
// than the canvas. Drawing never touches the canvas outside the shape's
// rectangle.
#include <cstdint>
#include <cstdlib>

#include "core/error.h"
#include "core/formats/vshape.h"
#include "core/graphics/shape_skin.h"

namespace {

const kae::Rgba kGround{1, 2, 3, 4};

void drawAndCheck(const kae::formats::ShapeSkin& skin, int64_t left, int64_t top, int64_t width, int64_t height) {
    kae::Image canvas(24, 18, kGround);
    kae::graphics::drawShapeSkin(skin, canvas, left, top, width, height, 0x123456, 0x654321);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            bool inside = x >= left && y >= top && x - left < width && y - top < height;
            const kae::Rgba& p = canvas.at(x, y);
            if (!inside && !(p == kGround)) std::abort();
            if (inside && !(p == kGround) && p.a != 255) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        kae::formats::ShapeSkin skin = kae::formats::decodeShapeSkin(data, size, "fuzz.vshape");
        for (const kae::Image& piece : skin.pieces)
            if (piece.isNull() || piece.pixels.size() != size_t(piece.width) * size_t(piece.height)) std::abort();
        drawAndCheck(skin, 0, 0, 24, 18);
        drawAndCheck(skin, 3, 2, 7, 5);
        drawAndCheck(skin, -5, -4, 20, 15);
        drawAndCheck(skin, -(int64_t(1) << 36) + 10, 1, int64_t(1) << 36, 1 << 30);
    } catch (const kae::UserError&) {
    }
    return 0;
}
