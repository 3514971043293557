#pragma once
// The work area and the screen it lies on, read once when the editor starts.

#include "core/theme/editor_state.h"

namespace kae::app {

// From the primary screen: its geometry, and its available geometry (the
// screen less the panels the desktop reserves) as the work area. Right and
// bottom lie just past the last pixel. Without a screen nothing changes.
void readScreenWorkArea(EditorState& state);

}  // namespace kae::app
