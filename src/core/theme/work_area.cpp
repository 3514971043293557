/*
 * Measures each strip as an edge difference floored at zero: screen left 1920, work area left 1984
 * gives 64.
 */
#include "core/theme/work_area.h"

#include <algorithm>

namespace kae::theme {

WorkAreaStrips workAreaStrips(const Rect& screen, const Rect& workArea) {
    return {std::max(0, workArea.left - screen.left), std::max(0, workArea.top - screen.top),
            std::max(0, screen.right - workArea.right), std::max(0, screen.bottom - workArea.bottom)};
}

}  // namespace kae::theme
