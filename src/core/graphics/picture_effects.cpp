/*
 * Flips, mirrors, scales and alpha-blends pictures. drawWallpaperStyle turns a style into a size
 * and a top-left corner, scales a copy where the style needs it, and passes it to blendOnto. That
 * function does the clipping, so the corner may be negative and the picture may overrun the
 * canvas. Effects are not part of this path: applyPictureEffects returns a changed copy for the
 * caller to use.
 */
#include "core/graphics/picture_effects.h"

#include <algorithm>

#include "core/image/rounding.h"
#include "core/theme/wallpaper.h"

namespace kae::graphics {

namespace {

uint8_t blendChannel(int d, int s, int a) {
    return uint8_t(d + divideRoundHalfEven(int64_t(s - d) * a, 255));
}

// Plain division truncates towards zero, which would round negative offsets up; here -3 gives -2,
// as 3 gives 1.
int64_t floorHalf(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

Image applyPictureEffects(const Image& picture, int bits) {
    Image out = picture;
    if (out.isNull()) return out;
    const int w = out.width, h = out.height;
    // Flips run before mirrors, and the order shows: with a horizontal flip and Mirror Left both
    // set, the half kept is the picture's original right half, already reversed.
    if (bits & theme::kEffectFlipHorizontal)
        for (int y = 0; y < h; ++y) std::reverse(&out.at(0, y), &out.at(0, y) + w);
    if (bits & theme::kEffectFlipVertical)
        for (int y = 0; y < h / 2; ++y) std::swap_ranges(&out.at(0, y), &out.at(0, y) + w, &out.at(0, h - 1 - y));
    if (bits & (theme::kEffectMirrorLeft | theme::kEffectMirrorRight)) {
        // If both horizontal mirror bits are set, Mirror Left wins; Mirror Top wins in the same
        // way below.
        bool keepLeft = bits & theme::kEffectMirrorLeft;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x) {
                Rgba& left = out.at(x, y);
                Rgba& right = out.at(w - 1 - x, y);
                if (keepLeft) right = left; else left = right;
            }
    }
    if (bits & (theme::kEffectMirrorTop | theme::kEffectMirrorBottom)) {
        bool keepTop = bits & theme::kEffectMirrorTop;
        for (int y = 0; y < h / 2; ++y) {
            Rgba* top = &out.at(0, y);
            Rgba* bottom = &out.at(0, h - 1 - y);
            if (keepTop) std::copy(top, top + w, bottom); else std::copy(bottom, bottom + w, top);
        }
    }
    return out;
}

Image scalePicture(const Image& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0) return Image();
    if (width == picture.width && height == picture.height) return picture;
    Image out(width, height);
    out.source = picture.source;
    out.pngColorType = picture.pngColorType;
    // Source columns are worked out once and reused for every row. Scaling 3 columns to 5 gives 0,
    // 0, 1, 1, 2; since x stays below width, the index stays below the source width.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) columns[size_t(x)] = int(int64_t(x) * picture.width / width);
    for (int y = 0; y < height; ++y) {
        const Rgba* row = &picture.at(0, int(int64_t(y) * picture.height / height));
        Rgba* target = &out.at(0, y);
        for (int x = 0; x < width; ++x) target[x] = row[columns[size_t(x)]];
    }
    return out;
}

void blendOnto(Image& canvas, const Image& source, int64_t left, int64_t top) {
    // The overlap in canvas coordinates; with left = -10 drawing starts at canvas column 0 and
    // source column 10.
    int64_t x0 = std::max<int64_t>(0, left), y0 = std::max<int64_t>(0, top);
    int64_t x1 = std::min<int64_t>(canvas.width, left + source.width);
    int64_t y1 = std::min<int64_t>(canvas.height, top + source.height);
    for (int64_t y = y0; y < y1; ++y) {
        const Rgba* s = &source.at(int(x0 - left), int(y - top));
        Rgba* d = &canvas.at(int(x0), int(y));
        for (int64_t x = x0; x < x1; ++x, ++s, ++d) {
            int a = s->a;
            if (a == 0) continue;
            if (a == 255 || d->a == 0) {
                *d = *s;
                continue;
            }
            if (d->a != 255) {
                // Over a see-through pixel: the colours weighted by what each shows.
                int64_t da = int64_t(d->a) * (255 - a);  // in 255ths of 255ths
                // Never zero, since a is at least 1 here. With both alphas 128, da is 16256 and
                // out 48896, so the new alpha is 192 and the source supplies about two thirds of
                // the colour.
                int64_t out = int64_t(a) * 255 + da;
                auto mix = [&](uint8_t sc, uint8_t dc) {
                    return uint8_t(divideRoundHalfEven(int64_t(sc) * a * 255 + int64_t(dc) * da, out));
                };
                *d = Rgba{mix(s->r, d->r), mix(s->g, d->g), mix(s->b, d->b), uint8_t(divideRoundHalfEven(out, 255))};
                continue;
            }
            d->r = blendChannel(d->r, s->r, a);
            d->g = blendChannel(d->g, s->g, a);
            d->b = blendChannel(d->b, s->b, a);
            d->a = uint8_t(a + divideRoundHalfEven(int64_t(d->a) * (255 - a), 255));
        }
    }
}

void drawWallpaperStyle(Image& canvas, const Image& wallpaper, int style) {
    if (wallpaper.isNull() || canvas.isNull()) return;
    const int64_t W = canvas.width, H = canvas.height, w = wallpaper.width, h = wallpaper.height;
    switch (style) {
    case 1:
        for (int64_t y = 0; y < H; y += h)
            for (int64_t x = 0; x < W; x += w) blendOnto(canvas, wallpaper, x, y);
        return;
    case 2: blendOnto(canvas, scalePicture(wallpaper, int(W), int(H)), 0, 0); return;
    case 3: case 4: case 5: {
        // A 1600 x 900 wallpaper on a canvas 1000 wide gives 562.5, rounded to the even 562. The
        // lower bound keeps a very flat picture at least one row high, as scalePicture returns a
        // null image for height 0.
        int64_t scaled = std::clamp<int64_t>(divideRoundHalfEven(h * W, w), 1, kMaxImageSide);
        // Negative when the scaled picture is taller than the canvas: 600 - 1001 = -401 centres at
        // -201, cropping both ends.
        int64_t top = style == 3 ? 0 : style == 4 ? floorHalf(H - scaled) : H - scaled;
        blendOnto(canvas, scalePicture(wallpaper, int(W), int(scaled)), 0, top);
        return;
    }
    case 6: case 7: case 8: {
        int64_t scaled = std::clamp<int64_t>(divideRoundHalfEven(w * H, h), 1, kMaxImageSide);
        int64_t left = style == 6 ? 0 : style == 7 ? floorHalf(W - scaled) : W - scaled;
        blendOnto(canvas, scalePicture(wallpaper, int(scaled), int(H)), left, 0);
        return;
    }
    default: blendOnto(canvas, wallpaper, floorHalf(W - w), floorHalf(H - h)); return;
    }
}

}  // namespace kae::graphics
