#pragma once
// Alignment of objects and theme-wide elements. Objects store it as bits in
// "align"/"alignf" (1 left, 2 top, 4 right, 8 bottom, 16 full width, 32 full
// height); the taskbar, tray and clocks store the same six choices as decimal
// digits (1 left, 10 top, ... 100000 full height).

namespace kae::theme {

namespace alignbit {
inline constexpr int Left = 1;
inline constexpr int Top = 2;
inline constexpr int Right = 4;
inline constexpr int Bottom = 8;
inline constexpr int FullWidth = 16;
inline constexpr int FullHeight = 32;
}  // namespace alignbit

// The six toggles of the position panel.
struct AlignToggles {
    bool left = false, top = false, right = false, bottom = false;
    bool fullWidth = false, fullHeight = false;
    friend bool operator==(const AlignToggles&, const AlignToggles&) = default;
};

// The toggles a stored value shows. Full height takes 32 once, full width 16
// once; what is left presses its anchors when it is 2..15, and only the left
// anchor when it is 0 or 1, so 0, 16 and 32 come back with bit 1 set. A rest
// above 15 or a negative value presses no anchor (70 shows the two full
// toggles alone).
AlignToggles alignTogglesFromFlags(int value);

// The value the toggles store: all six bits, or the four anchors only for the
// kinds that never store full width and full height.
int alignFlags(const AlignToggles& toggles, bool anchorsOnly);

// The Indents button is shown only while full width or full height is on.
inline bool showsIndents(const AlignToggles& toggles) { return toggles.fullWidth || toggles.fullHeight; }

// The decimal form: left + 10 top + 100 right + 1000 bottom + 10000 full
// width + 100000 full height.
int decimalAlignForm(const AlignToggles& toggles);

// The decimal form back to align bits. After the full-height and full-width
// places are taken off, the rest must be written with the digits 0 and 1 in
// at most four places; any other rest gives no anchor (1200 gives 0).
int alignFlagsFromDecimal(int decimal);

}  // namespace kae::theme
