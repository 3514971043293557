#pragma once
// The analog clock as the shell draws it, for the preview: the face
// composited on the preview colour, the digit-picture display, the three
// hands as anti-aliased lines or turned pictures, and the top picture.
// Everything here draws on an opaque canvas (the alpha of its pixels is
// ignored and stays as it is); pictures with alpha blend onto it.
//
// Angles count clockwise from 12 o'clock; screen y grows downward. Every
// angle is first brought into [0, 360) by a true modulo (a 12-hour hour hand
// after noon reaches 720 degrees). Sines and cosines of multiples of 90
// degrees are exact, and a value that lies within 1e-9 of a multiple of 0.5
// counts as that multiple wherever a rule rounds or takes a ceiling, so that
// floating-point noise never moves a pixel. Rounding is half to even.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/vclock.h"
#include "core/image/image.h"

namespace kae::graphics {

struct ClockPoint {
    int x = 0, y = 0;
    friend bool operator==(const ClockPoint&, const ClockPoint&) = default;
};

// `degrees` brought into [0, 360).
double normalizedDegrees(double degrees);
// cos and sin of an angle in degrees, exact at multiples of 90.
double cosDegrees(double degrees);
double sinDegrees(double degrees);
// The value with noise below 1e-9 around a multiple of 0.5 removed.
double snapToHalves(double value);

// The hand picture turned clockwise by `degrees` (the picture points to 12
// o'clock): a picture of ceil(w |cos| + h |sin|) x ceil(w |sin| + h |cos|)
// pixels, each the bilinear blend of the four source pixels around its
// exact inverse image (each byte of colour and alpha blended alone, source
// pixels outside the picture transparent black), transparent black where the
// inverse image falls outside. Empty when either side comes to 0.
Image rotatePicture(const Image& picture, double degrees);

// Draws `picture` with its alpha onto the canvas at (left, top): alpha 0
// leaves a pixel, 255 replaces it, anything between gives
// round(alpha / 255 * (source - canvas) + canvas) per channel. Pixels outside
// the canvas are skipped.
void drawWithAlpha(Image& canvas, const Image& picture, int left, int top);

// The hand picture turned by `degrees` about its centre, drawn with its alpha
// so that the centre lies at (cx, cy). At 0 degrees the picture is drawn
// unrotated at (cx - round(w / 2), cy - round(h / 2)).
void drawRotatedPicture(Image& canvas, const Image& picture, int cx, int cy, double degrees);

// One anti-aliased line from `from` to `to` (colour 0x00BBGGRR). The walk
// steps one pixel along the longer axis (x when both are as long), starting
// one pixel past `from` when that axis grows toward `to` and at `from` when it
// shrinks, for max(|dx|, |dy|) steps; at each step the two pixels straddling
// the exact position of the other coordinate take the pen with weights 1 - f
// and f (f its fractional part): round(w * pen + (1 - w) * pixel). Pixels
// outside the canvas are skipped; equal ends draw nothing.
void drawWuLine(Image& canvas, uint32_t colour, ClockPoint from, ClockPoint to);

// The shifts (dx, dy) of the copies a smooth line of `width` (2 to 5) adds to
// its first line, for a hand at clock angle `degrees` whose tip lies left of
// its tail end or not. Near-vertical and near-horizontal hands get width - 1
// copies; diagonal hands two copies each for widths 4 and 5.
std::vector<ClockPoint> smoothLineShifts(int width, double degrees, bool tipLeftOfTail);

// A hand line of width 1 to 5: the Wu line from the tail end to the tip and
// its shifted copies.
void drawSmoothLine(Image& canvas, uint32_t colour, int width, ClockPoint tail, ClockPoint tip, double degrees);

// A solid line wider than 5 pixels: every pixel whose centre lies within
// width / 2 of the segment from `from` to `to` (round ends), no anti-aliasing.
void drawWideLine(Image& canvas, uint32_t colour, int width, ClockPoint from, ClockPoint to);

// A character of the digit display that the strip has no cell for: the
// caller draws it as text with the display's font in this rectangle.
struct DigitTextCell {
    std::string text;  // one character (a UTF-8 sequence)
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const DigitTextCell&, const DigitTextCell&) = default;
};

// Draws `text` with the 13-cell digit strip at (left, top): cells 0 to 9 the
// digits, 10 "am", 11 "pm", 12 the space (left half) and the colon (right
// half); the cell width is round(strip width / 13). The first "am" and the
// first "pm" each draw one cell. Digits and am/pm advance a cell width, space
// and colon half of it (rounded); magenta in the strip is transparent. Other
// characters advance a cell width and are returned for the caller to draw.
std::vector<DigitTextCell> drawDigits(Image& canvas, const std::string& text, const Image& strip, int left, int top);

// Where a line hand ends, for a hand at clock angle `degrees`: the tip at
// `length` from the centre, the tail end at `tail` on the other side. Centre,
// length and tail count at most kHandReach either way (far beyond any face;
// it keeps every line's arithmetic exact and its walk short).
inline constexpr int kHandReach = 1 << 20;
struct HandLine {
    ClockPoint tail, tip;
};
HandLine handLine(const formats::HandSettings& hand, double degrees);

// The clock angles of the three hands at a time of day (hour 0 to 23): the
// hour hand turns once in 12 hours (24 with `twentyFourHour`) and follows
// the minutes, the minute and second hands move in whole steps.
struct HandAngles {
    double hour = 0, minute = 0, second = 0;
};
HandAngles handAngles(int hour, int minute, int second, bool twentyFourHour);

// One preview frame.
struct ClockFrame {
    Image picture;       // the face's size, opaque
    std::string text;    // the time formatted with the clock's format
    // The font display: shown when the digital display is on and is not
    // drawn with the digit picture; its top-left relative to the face.
    bool showFontText = false;
    int textX = 0, textY = 0;
    // Characters of a digit-picture display without a cell (drawn as text by the caller).
    std::vector<DigitTextCell> textCells;
};

// The whole frame for the local time `time` (the caller applies the time
// zone) on the preview colour (0x00BBGGRR). The hour hand turns once in 24
// hours when `twentyFourHour`. A clock without a background gives an empty
// picture.
ClockFrame drawClockFrame(const formats::AnalogClockSettings& settings, std::chrono::local_seconds time,
                          uint32_t previewColorRef, bool twentyFourHour);

}  // namespace kae::graphics
