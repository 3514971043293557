#pragma once
// Arranging several objects of a desktop or form at once: align, distribute,
// same size, moving a selection and the snap guides of a drag. Every result
// is what each object's position panel would hold after the user typed it
// (the texts of canvas_geometry's PositionEdit): locked objects stay, an axis
// taken by full width or full height does not move, and only the kinds whose
// page writes their size are sized.
#include <cstdint>
#include <span>
#include <vector>

#include "core/theme/canvas_geometry.h"

namespace kae::theme {

enum class Alignment {
    Left,
    Right,
    Top,
    Bottom,
    HorizontalCentres,  // the centres on one vertical line
    VerticalCentres,    // the centres on one horizontal line
};

// One edit for each chosen object, in the order given. They are aligned to
// the first; one object alone is aligned to the desktop (or form) of `size`.
std::vector<PositionEdit> alignEdits(std::span<const PlacedObject> chosen, Alignment how, CanvasSize size);

// Equal gaps between the chosen objects along one axis, in the order of
// their left (top) edges: the first and the last stay, the others move so
// the gaps differ by at most one pixel (the earlier gaps take the extra).
// Fewer than three objects give empty edits.
std::vector<PositionEdit> distributeEdits(std::span<const PlacedObject> chosen, bool horizontally);

// The width, height or both of the first chosen object for the others whose
// size the page writes.
std::vector<PositionEdit> sameSizeEdits(std::span<const PlacedObject> chosen, bool width, bool height);

// Every chosen object moved by exactly (dx, dy).
std::vector<PositionEdit> moveAllEdits(std::span<const PlacedObject> chosen, int64_t dx, int64_t dy);

// The rectangle that holds all the given ones (empty for none).
CanvasRect boundingRect(std::span<const PlacedObject> objects);

// A line a dragged selection snapped to: x = at when `vertical`, else y = at.
struct SnapGuide {
    bool vertical = false;
    int64_t at = 0;
    friend bool operator==(const SnapGuide&, const SnapGuide&) = default;
};

struct SnappedMove {
    int64_t dx = 0, dy = 0;
    std::vector<SnapGuide> guides;
    friend bool operator==(const SnappedMove&, const SnappedMove&) = default;
};

inline constexpr int kSnapDistance = 5;

// A drag of `moving` (the selection's bounding rectangle) by (dx, dy): on each
// axis the left (top) edge, centre or right (bottom) edge that comes within
// kSnapDistance of an edge or centre of one of `others` or of the centre line
// of the desktop of `size` goes onto it (the nearest; a guide is drawn there);
// with none near, the left (top) edge goes to the grid. An axis the drag
// does not move stays.
SnappedMove snapMove(const CanvasRect& moving, int64_t dx, int64_t dy, std::span<const CanvasRect> others,
                     CanvasSize size, int grid);

}  // namespace kae::theme
