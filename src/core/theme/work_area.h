#pragma once
// The work area of the panel page: the widths of the strips of the screen
// that the system's own panels reserve at its left, top, right and bottom
// edges, as the theme's "wx", "wy", "wr" and "wb" hold them.

#include "core/theme/editor_state.h"

namespace kae::theme {

struct WorkAreaStrips {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const WorkAreaStrips&, const WorkAreaStrips&) = default;
};

// `screen` and `workArea` in the same coordinates, right and bottom just past
// the last pixel. The strips are measured from the screen's own edges, so a
// screen that does not start at 0, 0 gives the same strips as one that does;
// a work area reaching past the screen counts as no strip on that side.
WorkAreaStrips workAreaStrips(const Rect& screen, const Rect& workArea);

}  // namespace kae::theme
