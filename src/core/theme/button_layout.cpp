/*
 * Computes positions and sizes for a button preview from plain numbers, without touching widgets.
 * placeLabelAndIcon turns offsets into preview corners, and offsetsAfterDrop turns dropped corners
 * back into offsets; both must use the same origins, or an element would jump after a drop.
 * buttonSizeRule starts from the picture, or from the label when there is no picture, and grows
 * that extent until label and icon fit.
 */
#include "core/theme/button_layout.h"

#include "core/image/rounding.h"

namespace kae::theme {

namespace {

// round(n / 2), halves to even.
int halfRounded(int n) { return int(divideRoundHalfEven(n, 2)); }
// n / 2 truncated toward zero.
int halved(int n) { return n / 2; }

// Widens `extent` so that an element `size` long at `offset` fits in it.
int widen(int extent, int offset, int size) {
    // An element that starts before the extent adds its overhang on that side, then the extent
    // must still hold its full size: widen(40, -5, 60) goes to 45, then 60.
    if (offset < 0) {
        extent -= offset;
        if (extent < size) extent = size;
    } else if (offset == 0) {
        if (extent < size) extent = size;
    } else if (extent < size + offset) {
        extent = size + offset;
    }
    return extent;
}

// The square an icon of `size` takes centred on the box.
Box squareOn(const Box& box, int size) {
    return {box.left + halved(box.width - size), box.top + halved(box.height - size), size, size};
}

}  // namespace

Point pictureCorner(int width, int height) {
    return {halfRounded(kPreviewWidth - width), halfRounded(kPreviewHeight - height)};
}

Placement placeLabelAndIcon(const PreviewScene& s, const Offsets& o) {
    Placement p;
    // With a picture 101 wide and zero offsets, the label gets 171 - 50 = 121 and the icon corner
    // is round(120.5) = 120.
    if (s.hasPicture) {
        // The label counts from the centre less half the picture, the icon
        // from the picture's corner; for odd sizes these differ by a pixel,
        // as the shell places them.
        p.label = {o.labelX + kPreviewWidth / 2 - halfRounded(s.pictureWidth),
                   o.labelY + kPreviewHeight / 2 - halfRounded(s.pictureHeight)};
        Point corner = pictureCorner(s.pictureWidth, s.pictureHeight);
        p.icon = {corner.x + o.iconX, corner.y + o.iconY};
    } else {
        p.label = {o.labelX + kPreviewWidth / 2, o.labelY + kPreviewHeight / 2};
        if (s.hasText) p.icon = {p.label.x + o.iconX, p.label.y + o.iconY};
        else p.icon = {o.iconX + kPreviewWidth / 2, o.iconY + kPreviewHeight / 2};
    }
    return p;
}

Point shiftIconBox(const Box& box, int normalSize) {
    return {box.left + halved(normalSize - box.width), box.top + halved(normalSize - box.height)};
}

Offsets offsetsAfterDrop(const PreviewScene& s, Dragged dragged, Point label, Point icon, const Offsets& before) {
    Offsets o = before;
    Point corner = pictureCorner(s.pictureWidth, s.pictureHeight);
    // Without a picture the label itself is the origin: its offsets go back to zero, which centres
    // its corner, and the icon keeps its distance from it.
    auto iconFromLabel = [&] {
        o.labelX = o.labelY = 0;
        o.iconX = icon.x - label.x;
        o.iconY = icon.y - label.y;
    };
    if (dragged == Dragged::Label) {
        if (s.hasPicture) {
            o.labelX = label.x - corner.x;
            o.labelY = label.y - corner.y;
        } else {
            iconFromLabel();
        }
    } else if (s.hasPicture) {
        o.iconX = icon.x - corner.x;
        o.iconY = icon.y - corner.y;
    } else if (s.hasText) {
        iconFromLabel();
    } else {
        o.iconX = o.iconY = 0;
    }
    return o;
}

SizeRuleResult buttonSizeRule(const SizeRuleInput& in) {
    const PreviewScene& s = in.scene;
    Point origin = pictureCorner(s.pictureWidth, s.pictureHeight);
    int lx = in.label.left - origin.x;
    int ly = in.label.top - origin.y;
    int width = s.pictureWidth;
    int height = s.pictureHeight;
    width = widen(width, lx, in.label.width);
    height = widen(height, ly, in.label.height);
    // With no picture the extent is the label box alone, so the widening above is discarded.
    if (!s.hasPicture) {
        width = in.label.width;
        height = in.label.height;
        origin = {in.label.left, in.label.top};
        lx = ly = 0;
    }

    SizeRuleResult r;
    if (in.showIcons && in.hasIcon) {
        Box square = in.iconBox;
        // Every candidate is centred on the original icon box, not on the previous square, so
        // halving errors do not add up. Sizes 32, 48, 40 on a 32 box end with the 48 square, 8 to
        // the left and above.
        if (in.iconBox.width < in.iconSizes[0]) square = squareOn(in.iconBox, in.iconSizes[0]);
        for (int state = 1; state < 3; ++state)
            if (in.iconSizes[size_t(state)] > square.width) square = squareOn(in.iconBox, in.iconSizes[size_t(state)]);

        int ix = square.left - origin.x;
        int iy = square.top - origin.y;
        // A label that overhangs left or top has moved the button's corner there, so the icon's
        // offset grows by the same amount.
        if (lx < 0) ix -= lx;
        if (ly < 0) iy -= ly;
        width = widen(width, ix, square.width);
        height = widen(height, iy, square.height);
        if (!s.hasPicture && !s.hasText) {
            width = square.width;
            height = square.height;
            ix = iy = 0;
        }
        r.iconOffset = Point{ix, iy};
    }
    r.width = width;
    r.height = height;
    r.labelX = lx;
    r.labelY = ly;
    return r;
}

}  // namespace kae::theme
