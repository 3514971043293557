/*
 * Adjusts picture values for display and leaves the stored ones as they are.
 */
#include "core/theme/picture_object.h"

#include <algorithm>

namespace kae::theme {

std::string_view unquotedPictureName(std::string_view shown) {
    if (!shown.starts_with('"')) return shown;
    shown.remove_prefix(1);
    // A lone quote leaves nothing here, and remove_suffix on an empty view is undefined.
    if (!shown.empty()) shown.remove_suffix(1);
    return shown;
}

int shownOpacity(int stored) { return std::clamp(stored, 0, 100); }

}  // namespace kae::theme
