/*
 * Turns a selection of placed objects into position edits, and a raw drag into a snapped one,
 * without changing any object itself. The functions that return edits give one per chosen object
 * at the same index, empty where nothing changes. Moves are worked out as offsets and passed to
 * moveEdit, which applies the rules for locks and full width or height; sameSizeEdits writes its
 * texts directly and so tests those rules itself. snapMove returns corrected offsets and guide
 * lines instead of edits, sharing nearestPull and nearestGrid between its two axes.
 */
#include "core/theme/canvas_layout.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>

namespace kae::theme {

namespace {

// Halves toward minus infinity, so a centre stays put under negative places.
int64_t half(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
int64_t centreOf(int64_t low, int64_t size) { return low + half(size); }

// Rounds down first, then picks the nearer neighbour. The negative branch is needed because
// integer division truncates toward zero: with grid 8, -13 has -16 below it and stays there, while
// 12 is halfway and goes to 16. A grid of 1 or less changes nothing, which also avoids dividing by
// zero.
int64_t nearestGrid(int64_t value, int grid) {
    if (grid <= 1) return value;
    const int64_t g = grid;
    const int64_t down = value >= 0 ? value / g * g : -((-value + g - 1) / g) * g;
    return value - down >= g - (value - down) ? down + g : down;  // halves go up, as a single drag does
}

// The nearest pull of `edges` (already moved) onto `targets` within the snap distance.
struct Pull {
    // `by` is the signed distance to add to the drag; `at` is the target's coordinate, where the
    // guide is drawn.
    int64_t by = 0, at = 0;
};
std::optional<Pull> nearestPull(std::span<const int64_t> edges, std::span<const int64_t> targets) {
    std::optional<Pull> best;
    for (int64_t target : targets)
        for (int64_t e : edges) {
            const int64_t by = target - e;
            if (by < -kSnapDistance || by > kSnapDistance) continue;
            // The strict comparison keeps the earlier find on a tie, so the order of targets, then
            // of edges, decides between equal distances.
            if (!best || std::abs(by) < std::abs(best->by)) best = Pull{by, target};
        }
    return best;
}

}  // namespace

CanvasRect boundingRect(std::span<const PlacedObject> objects) {
    if (objects.empty()) return {};
    // Starting from the first object and not from zero keeps the origin out of the rectangle when
    // the selection stands away from it.
    int64_t left = objects[0].rect.left, top = objects[0].rect.top;
    int64_t right = objects[0].rect.right(), bottom = objects[0].rect.bottom();
    for (const PlacedObject& o : objects) {
        left = std::min(left, o.rect.left);
        top = std::min(top, o.rect.top);
        right = std::max(right, o.rect.right());
        bottom = std::max(bottom, o.rect.bottom());
    }
    return {left, top, right - left, bottom - top};
}

std::vector<PositionEdit> alignEdits(std::span<const PlacedObject> chosen, Alignment how, CanvasSize size) {
    std::vector<PositionEdit> edits(chosen.size());
    if (chosen.empty()) return edits;
    const CanvasRect to = chosen.size() == 1 ? CanvasRect{0, 0, size.width, size.height} : chosen[0].rect;
    // With several objects the loop skips the first, the reference, so its edit stays empty; a
    // lone object is itself moved.
    for (size_t i = chosen.size() == 1 ? 0 : 1; i < chosen.size(); ++i) {
        const CanvasRect& r = chosen[i].rect;
        int64_t dx = 0, dy = 0;
        switch (how) {
        case Alignment::Left: dx = to.left - r.left; break;
        case Alignment::Right: dx = to.right() - r.right(); break;
        case Alignment::Top: dy = to.top - r.top; break;
        case Alignment::Bottom: dy = to.bottom() - r.bottom(); break;
        // The difference is negative when the object is wider than the reference, which half
        // handles. A reference at 10, 100 wide, puts an object 35 wide at 10 + 32 = 42.
        case Alignment::HorizontalCentres: dx = to.left + half(to.width - r.width) - r.left; break;
        case Alignment::VerticalCentres: dy = to.top + half(to.height - r.height) - r.top; break;
        }
        edits[i] = moveEdit(chosen[i], dx, dy, 1, false);
    }
    return edits;
}

std::vector<PositionEdit> distributeEdits(std::span<const PlacedObject> chosen, bool horizontally) {
    std::vector<PositionEdit> edits(chosen.size());
    // This also guarantees at least two gaps, so the divisions by `gaps` below are never by zero.
    if (chosen.size() < 3) return edits;
    auto low = [&](size_t i) { return horizontally ? chosen[i].rect.left : chosen[i].rect.top; };
    auto extent = [&](size_t i) { return horizontally ? chosen[i].rect.width : chosen[i].rect.height; };
    std::vector<size_t> order(chosen.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting indices leaves `chosen` alone and lets each edit go back to its object's own slot;
    // equal edges keep the order given.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return low(a) < low(b); });
    const size_t first = order.front(), last = order.back();
    // Three objects 10 wide at 0, 12 and 41 span 51, leaving 21 pixels for two gaps: 11, then 10.
    // The middle one goes to 21, a move of 9.
    const int64_t span = low(last) + extent(last) - low(first);
    int64_t sizes = 0;
    for (size_t i : order) sizes += extent(i);
    const int64_t room = span - sizes, gaps = int64_t(order.size()) - 1;
    int64_t at = low(first);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        if (k > 0 && k + 1 < order.size()) {
            const int64_t by = at - low(i);
            edits[i] = horizontally ? moveEdit(chosen[i], by, 0, 1, false) : moveEdit(chosen[i], 0, by, 1, false);
        }
        // The gap after object k: the room shared out, the earlier gaps taking the remainder.
        const int64_t gap = room / gaps + (int64_t(k) < room % gaps ? 1 : 0);
        // Advances by the planned place, not by what moveEdit allowed, so a locked object in the
        // middle does not shift the places of those after it.
        at += extent(i) + gap;
    }
    return edits;
}

std::vector<PositionEdit> sameSizeEdits(std::span<const PlacedObject> chosen, bool width, bool height) {
    std::vector<PositionEdit> edits(chosen.size());
    if (chosen.empty()) return edits;
    const CanvasRect& to = chosen[0].rect;
    for (size_t i = 1; i < chosen.size(); ++i) {
        const ObjectGeometry& g = chosen[i].geometry;
        if (!g.sizeEditable || g.locked) continue;
        const CanvasRect& r = chosen[i].rect;
        // Only the size is written, so the top-left corner stays; an object already at that size
        // gets no text.
        if (width && !g.fullWidth && r.width != to.width) edits[i].width = std::to_string(to.width);
        if (height && !g.fullHeight && r.height != to.height) edits[i].height = std::to_string(to.height);
    }
    return edits;
}

std::vector<PositionEdit> moveAllEdits(std::span<const PlacedObject> chosen, int64_t dx, int64_t dy) {
    std::vector<PositionEdit> edits;
    edits.reserve(chosen.size());
    for (const PlacedObject& o : chosen) edits.push_back(moveEdit(o, dx, dy, 1, false));
    return edits;
}

// `others` should not hold the dragged objects: their starting edges would become targets and pull
// a short drag back to where it began.
SnappedMove snapMove(const CanvasRect& moving, int64_t dx, int64_t dy, std::span<const CanvasRect> others,
                     CanvasSize size, int grid) {
    SnappedMove out{dx, dy, {}};
    // `vertical` describes the guide line, not the movement: a vertical line is met by moving
    // along x. `d` is a reference, so the correction lands directly in `out`.
    auto axis = [&](bool vertical, int64_t& d) {
        if (d == 0) return;  // an axis that does not move stays where it is, as a single drag does
        const int64_t low = (vertical ? moving.left : moving.top) + d;
        const int64_t extent = vertical ? moving.width : moving.height;
        const int64_t edges[3] = {low, centreOf(low, extent), low + extent};
        // The desktop's centre line comes first and therefore wins ties against the other objects.
        std::vector<int64_t> targets{half(vertical ? size.width : size.height)};
        targets.reserve(1 + 3 * others.size());
        for (const CanvasRect& r : others) {
            const int64_t l = vertical ? r.left : r.top, e = vertical ? r.width : r.height;
            targets.insert(targets.end(), {l, centreOf(l, e), l + e});
        }
        if (std::optional<Pull> pull = nearestPull(edges, targets)) {
            d += pull->by;
            out.guides.push_back({vertical, pull->at});
        } else {
            // Adds only the correction, since `low` already includes the drag. A left edge at 13
            // dragged by 6 reaches 19; with grid 8 it goes to 16, so the offset becomes 3.
            d += nearestGrid(low, grid) - low;
        }
    };
    axis(true, out.dx);
    axis(false, out.dy);
    return out;
}

}  // namespace kae::theme
