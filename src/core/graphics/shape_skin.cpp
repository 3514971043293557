#include "core/graphics/shape_skin.h"

#include <algorithm>

#include "core/graphics/shape_drawing.h"

namespace kae::graphics {

using formats::ShapePiece;
using formats::ShapeSkin;

void drawShapeSkin(const ShapeSkin& skin, Image& canvas, int64_t left, int64_t top, int64_t width, int64_t height,
                   uint32_t shapeColourRef, uint32_t previewColourRef) {
    const int64_t W = width, H = height;
    shape::Surface onCanvas = shape::surfaceOn(canvas, left, top, W, H);
    if (shape::isEmpty(onCanvas)) return;
    // The part of the skin's picture that lands on the canvas.
    Image picture(int(onCanvas.clipRight - onCanvas.clipLeft), int(onCanvas.clipBottom - onCanvas.clipTop),
                  rgbaFromColorRef(previewColourRef));
    shape::Surface s{picture,           -onCanvas.clipLeft, -onCanvas.clipTop, onCanvas.clipLeft,
                     onCanvas.clipTop,  onCanvas.clipRight, onCanvas.clipBottom};

    auto has = [&](ShapePiece p) { return skin.has(p); };
    auto w = [&](ShapePiece p) { return int64_t(skin.piece(p).width); };
    auto h = [&](ShapePiece p) { return int64_t(skin.piece(p).height); };
    auto draw = [&](ShapePiece p, int64_t x, int64_t y) {
        const Image& piece = skin.piece(p);
        shape::drawPicture(s, piece, x, y, shape::transparencyOf(piece));
    };
    auto tile = [&](ShapePiece p, int64_t x, int64_t y, int64_t limitX, int64_t limitY) {
        const Image& piece = skin.piece(p);
        shape::tilePicture(s, piece, x, y, limitX, limitY, shape::transparencyOf(piece));
    };
    using enum ShapePiece;

    // Margins: the edges that are present.
    const int64_t e = has(Top) ? h(Top) : 0;
    const int64_t f = has(Bottom) ? h(Bottom) : 0;
    const int64_t g = has(Left) ? w(Left) : 0;
    const int64_t m = has(Right) ? w(Right) : 0;

    // Where the edges run: from the top-left corner to the bottom-right one.
    int64_t l = has(TopLeft) ? std::max(w(TopLeft), g) : g;
    int64_t r = has(BottomRight) ? std::max(w(BottomRight), m) : m;
    int64_t o = has(TopLeft) ? std::max(h(TopLeft), e) : e;
    int64_t u = has(BottomRight) ? std::max(h(BottomRight), f) : f;

    // A skin of one row or one column runs its edge up to the corner at its end.
    if (!has(Left) && !has(Centre) && !has(Right) && !has(BottomLeft) && !has(Bottom) && !has(BottomRight) &&
        has(TopRight))
        r = w(TopRight);
    if (!has(Left) && !has(Centre) && !has(Right) && !has(TopLeft) && !has(Top) && !has(TopRight) && has(BottomLeft))
        l = w(BottomLeft);
    if (!has(TopLeft) && !has(Centre) && !has(Top) && !has(Left) && !has(Bottom) && !has(BottomLeft) &&
        h(TopRight) > 1)
        o = h(TopRight);
    if (!has(TopRight) && !has(Top) && !has(Right) && !has(Centre) && !has(Bottom) && !has(BottomRight) &&
        h(BottomLeft) > 1)
        u = h(BottomLeft);

    // The centre. Without a centre piece the shape colour fills the inside and
    // stays the colour of every later clean-up.
    Rgba fill = rgbaFromColorRef(previewColourRef);
    if (!has(Centre)) {
        fill = rgbaFromColorRef(shapeColourRef);
        shape::fillRect(s, g, e, W - m, H - f, fill);
    } else {
        tile(Centre, g, e, W - m, H - f);
        // Tiles that ran into the bottom and right margins.
        if (f > 0) shape::fillRect(s, 0, H - f, W, H, fill);
        if (m > 0) shape::fillRect(s, W - m, 0, W, H, fill);
    }

    // The edges, each cut where the run ends.
    if (has(Right)) {
        tile(Right, W - w(Right), o, W, H - u);
        if (u > 0) shape::fillRect(s, W - w(Right), H - u, W, H, fill);
    }
    if (has(Left)) {
        tile(Left, 0, o, w(Left), H - u);
        if (u > 0) shape::fillRect(s, 0, H - u, w(Left), H, fill);
    }
    if (has(Bottom)) {
        tile(Bottom, l, H - h(Bottom), W - r, H);
        if (r > 0) shape::fillRect(s, W - r, H - h(Bottom), W, H, fill);
    }
    if (has(Top)) {
        tile(Top, l, 0, W - r, h(Top));
        if (r > 0) shape::fillRect(s, W - r, 0, W, h(Top), fill);
    }

    if (has(TopLeft)) draw(TopLeft, 0, 0);
    if (has(TopRight)) draw(TopRight, W - w(TopRight), 0);
    if (has(BottomLeft)) draw(BottomLeft, 0, H - h(BottomLeft));
    if (has(BottomRight)) draw(BottomRight, W - w(BottomRight), H - h(BottomRight));

    shape::copyKeyed(picture, canvas, left + onCanvas.clipLeft, top + onCanvas.clipTop);
}

void drawShapeSkinFile(const std::string& path, Image& canvas, int64_t left, int64_t top, int64_t width,
                       int64_t height, uint32_t shapeColourRef, uint32_t previewColourRef) {
    ShapeSkin skin = formats::readShapeSkin(path);
    drawShapeSkin(skin, canvas, left, top, width, height, shapeColourRef, previewColourRef);
}

}  // namespace kae::graphics
