/*
 * Draws one frame of an analogue clock into an Image. drawClockFrame lays down the face, then the
 * digital text, the hour, minute and second hands and last the top picture, each over what is
 * already there. Hand angles are degrees clockwise from 12 o'clock; a hand is either a picture,
 * turned and sampled pixel by pixel, or a line whose ends handLine works out. Positions that come
 * from sines and cosines pass through snapToHalves or roundClock, so that floating-point noise
 * around a half does not move a pixel.
 */
#include "core/graphics/clock_preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/image/rounding.h"
#include "core/theme/clock_format.h"

namespace kae::graphics {

namespace {

constexpr double kNoise = 1e-9;

// Rounds half to even after removing noise around the halves. rint rounds
// halves to even in the default rounding mode; values near a half take the
// exact path.
int roundClock(double value) {
    // The slow path matters for a value such as 3.4999999999: rint gives 3, but the distance is
    // within kNoise of one half, so the value is snapped to 3.5 and rounds to 4.
    const double nearest = std::rint(value);
    if (std::fabs(value - nearest) < 0.5 - kNoise) return int(nearest);
    return int(roundHalfEven(snapToHalves(value)));
}

uint32_t packed(const Rgba& p) {
    return uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24;
}

bool isMagenta(const Rgba& p) { return p.r == 255 && p.g == 0 && p.b == 255; }

bool inside(const Image& canvas, int x, int y) { return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height; }

// A channel between `pixel` and `pen` by weight part / whole, rounded.
uint8_t mix(uint8_t pen, uint8_t pixel, int64_t part, int64_t whole) {
    // A weighted mean: pen 200 over pixel 100 with weight 1 of 4 gives (200 + 300) / 4 = 125.
    // `part` must lie in 0..whole, or the result could leave the range of a byte.
    return uint8_t(divideRoundHalfEven(part * pen + (whole - part) * pixel, whole));
}

// Alpha is not touched, so an opaque face stays opaque under what is blended onto it.
void blend(Rgba& pixel, Rgba pen, int64_t part, int64_t whole) {
    if (part <= 0) return;
    pixel.r = mix(pen.r, pixel.r, part, whole);
    pixel.g = mix(pen.g, pixel.g, part, whole);
    pixel.b = mix(pen.b, pixel.b, part, whole);
}

// The face: each channel c - round((c - b) * m / 255) with c the colour, b
// the preview colour and m the mask's blue byte (0 where the mask does not
// reach), the masked compositing of the clock background. m / 255 never
// meets a half exactly (255 is odd), so rounding to nearest needs no tie
// rule; a constant offset keeps the division on positive numbers.
Image compositeFace(const Image& colour, const Image& mask, uint32_t previewColorRef) {
    const Rgba back = rgbaFromColorRef(previewColorRef);
    Image face(colour.width, colour.height);
    auto channel = [](int c, int b, int m) {
        constexpr int kOffset = 255 * 256;  // above the largest |(c - b) * m|
        // The offset adds exactly 256 to the quotient, and the last term cancels it. With c 100, b
        // 200 and m 128 the sum is -12800 + 127 + 65280 = 52607, the quotient 206, and 100 - 206 +
        // 256 = 150. Mask 0 gives c and mask 255 gives b.
        return uint8_t(c - ((c - b) * m + 127 + kOffset) / 255 + 256);
    };
    for (int y = 0; y < colour.height; ++y) {
        const bool maskRow = y < mask.height;
        for (int x = 0; x < colour.width; ++x) {
            const Rgba c = colour.at(x, y);
            const int m = maskRow && x < mask.width ? mask.at(x, y).b : 0;
            face.at(x, y) = Rgba{channel(c.r, back.r, m), channel(c.g, back.g, m), channel(c.b, back.b, m), 255};
        }
    }
    return face;
}

}  // namespace

// The result is at least 0 and below 360. fmod keeps the sign, so -90 stays -90 until 360 is added
// to make 270.
double normalizedDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d = 0;  // a tiny negative value plus 360
    return d;
}

// Quarter turns are answered exactly because std::cos of a rounded pi / 2 is not quite 0. This
// keeps upright and level hands on one column or row.
double cosDegrees(double degrees) {
    double d = normalizedDegrees(degrees);
    if (d == 0) return 1;
    if (d == 90 || d == 270) return 0;
    if (d == 180) return -1;
    return std::cos(d * std::numbers::pi / 180.0);
}

double sinDegrees(double degrees) {
    double d = normalizedDegrees(degrees);
    if (d == 0 || d == 180) return 0;
    if (d == 90) return 1;
    if (d == 270) return -1;
    return std::sin(d * std::numbers::pi / 180.0);
}

double snapToHalves(double value) {
    double halves = std::round(value * 2);
    return std::fabs(value * 2 - halves) < 2 * kNoise ? halves / 2 : value;
}

namespace {

// A hand picture turned by an angle: the size of the turned picture and the
// inverse mapping of its pixels.
struct Turn {
    double c = 1, s = 0;  // of theta = -angle
    int w = 0, h = 0, outW = 0, outH = 0;
};

Turn turnOf(const Image& picture, double degrees) {
    Turn t;
    const double theta = normalizedDegrees(-degrees);
    t.c = cosDegrees(theta);
    t.s = sinDegrees(theta);
    t.w = picture.width;
    t.h = picture.height;
    // The bounding box of the turned rectangle: 10 by 100 turned by 90 degrees has c 0 and |s| 1,
    // so it becomes 100 by 10. Snapping must come before ceil, or noise such as 100.0000000001
    // would add a column.
    t.outW = int(std::ceil(snapToHalves(t.w * std::fabs(t.c) + t.h * std::fabs(t.s))));
    t.outH = int(std::ceil(snapToHalves(t.w * std::fabs(t.s) + t.h * std::fabs(t.c))));
    return t;
}

// The pixel at column `col`, row `row` of the turned picture: the bilinear
// blend of the four source pixels around its inverse image.
Rgba turnedPixel(const Image& picture, const Turn& t, int col, int row) {
    // Coordinates are taken from the centre with dy pointing up, turned back, then moved to the
    // centre of the source. For a 10 by 100 picture at 90 degrees (c 0, s -1), column 99 of row 5
    // gives dx 49 and dy 0, so sx = 5 and sy = -49 + 50 = 1: the top of the picture lands on the
    // right, a clockwise turn.
    const double dx = col - t.outW / 2.0, dy = t.outH / 2.0 - row;
    const double sx = snapToHalves(dx * t.c + dy * t.s + t.w / 2.0);
    const double sy = snapToHalves(dx * t.s - dy * t.c + t.h / 2.0);
    // Between -1 and 0 the right or lower neighbours are still source pixels, so the picture fades
    // out at its edges. Written as a negation, the test also turns away NaN before the casts.
    if (!(sx > -1 && sy > -1 && sx < t.w && sy < t.h)) return Rgba{0, 0, 0, 0};
    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    const double fx = sx - x0, fy = sy - y0;
    auto source = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= t.w || y >= t.h) ? Rgba{0, 0, 0, 0} : picture.at(x, y);
    };
    const Rgba p00 = source(x0, y0), p10 = source(x0 + 1, y0);
    const Rgba p01 = source(x0, y0 + 1), p11 = source(x0 + 1, y0 + 1);
    if ((packed(p00) | packed(p10) | packed(p01) | packed(p11)) == 0) return Rgba{0, 0, 0, 0};
    const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    auto channel = [&](uint8_t Rgba::*m) {
        return uint8_t(roundClock(w00 * (p00.*m) + w10 * (p10.*m) + w01 * (p01.*m) + w11 * (p11.*m)));
    };
    return Rgba{channel(&Rgba::r), channel(&Rgba::g), channel(&Rgba::b), channel(&Rgba::a)};
}

// A pixel with alpha onto a canvas pixel.
void blendWithAlpha(Rgba& q, const Rgba& p) {
    if (p.a == 0) return;
    if (p.a == 255) {
        q.r = p.r;
        q.g = p.g;
        q.b = p.b;
    } else {
        blend(q, p, p.a, 255);
    }
}

}  // namespace

Image rotatePicture(const Image& picture, double degrees) {
    if (picture.isNull()) return {};
    // Shares turnOf and turnedPixel with drawRotatedPicture, so a change to the sampling affects
    // both.
    const Turn t = turnOf(picture, degrees);
    if (t.outW <= 0 || t.outH <= 0) return {};
    Image out(t.outW, t.outH, Rgba{0, 0, 0, 0});
    for (int row = 0; row < t.outH; ++row)
        for (int col = 0; col < t.outW; ++col) out.at(col, row) = turnedPixel(picture, t, col, row);
    return out;
}

void drawWithAlpha(Image& canvas, const Image& picture, int left, int top) {
    // The limits are in picture coordinates: with left -3, copying starts at picture column 3,
    // which lands on canvas column 0.
    const int x0 = std::max(0, -left), y0 = std::max(0, -top);
    const int x1 = std::min(picture.width, canvas.width - left), y1 = std::min(picture.height, canvas.height - top);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blendWithAlpha(canvas.at(left + x, top + y), picture.at(x, y));
}

void drawRotatedPicture(Image& canvas, const Image& picture, int cx, int cy, double degrees) {
    if (picture.isNull()) return;
    const double theta = normalizedDegrees(-degrees);
    const int w = picture.width, h = picture.height;
    // An unturned hand needs no sampling. Half its size is rounded half to even, so w 7 moves it
    // left by 4 and w 5 by 2.
    if (theta == 0) {
        drawWithAlpha(canvas, picture, cx - roundClock(w / 2.0), cy - roundClock(h / 2.0));
        return;
    }
    // Only the part of the turned picture that lands on the canvas is made,
    // so a large picture costs no more than the face.
    const Turn t = turnOf(picture, degrees);
    if (t.outW <= 0 || t.outH <= 0) return;
    const double c = std::fabs(t.c), s = std::fabs(t.s);
    // The half size comes from the exact extent and not from outW, which was rounded up: an extent
    // of 22.4 gives 11, while half of outW 23 would round to 12.
    const int64_t left = int64_t(cx) - roundClock((h * s + w * c) / 2);
    const int64_t top = int64_t(cy) - roundClock((h * c + w * s) / 2);
    const int64_t x0 = std::max<int64_t>(0, left), y0 = std::max<int64_t>(0, top);
    const int64_t x1 = std::min<int64_t>(canvas.width, left + t.outW);
    const int64_t y1 = std::min<int64_t>(canvas.height, top + t.outH);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x)
            blendWithAlpha(canvas.at(int(x), int(y)), turnedPixel(picture, t, int(x - left), int(y - top)));
}

void drawWuLine(Image& canvas, uint32_t colour, ClockPoint from, ClockPoint to) {
    const Rgba pen = rgbaFromColorRef(colour);
    const int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t a0 = xMajor ? from.x : from.y, b0 = xMajor ? from.y : from.x;
    int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    const int64_t step = da > 0 ? 1 : -1;
    const int64_t steps = std::llabs(da);
    // Along the major axis the lower end is left out and the higher one drawn, so a line covers
    // the same pixels in either direction: 10 to 13 and 13 to 10 both plot 11, 12 and 13.
    const int64_t start = da > 0 ? a0 + 1 : a0;
    // Flipping both signs keeps the slope and makes da positive, as the rounding down below and
    // the weights in blend need.
    if (da < 0) {  // the exact minor position is b0 + db * (a - a0) / da
        da = -da;
        db = -db;
    }
    auto plot = [&](int64_t a, int64_t b, int64_t part) {
        const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
        blend(canvas.at(int(x), int(y)), pen, part, da);
    };
    // Only the steps whose major coordinate lies on the canvas draw anything.
    const int64_t extent = xMajor ? canvas.width : canvas.height;
    // Clipping k up front saves the steps off the canvas: start 120 going down with extent 100
    // begins at k = 21, where a is 99.
    const int64_t first = std::max<int64_t>(0, step > 0 ? -start : start - (extent - 1));
    const int64_t last = std::min<int64_t>(steps - 1, step > 0 ? extent - 1 - start : start);
    for (int64_t k = first; k <= last; ++k) {
        const int64_t a = start + k * step;
        // The product needs more than 64 bits only for ends far off the canvas.
        const __int128 numerator = __int128(db) * (a - a0);
        // Division truncates towards zero, so a negative remainder takes one more off to round
        // down. Numerator -7 with da 4 gives whole -2 and rest 1: at position -1.75, pixel -2 gets
        // weight 3/4 and pixel -1 gets 1/4.
        const int64_t whole = int64_t(numerator / da - (numerator % da < 0 ? 1 : 0));
        const int64_t rest = int64_t(numerator - __int128(whole) * da);  // the fraction is rest / da
        plot(a, b0 + whole, da - rest);
        plot(a, b0 + whole + 1, rest);
    }
}

std::vector<ClockPoint> smoothLineShifts(int width, double degrees, bool tipLeftOfTail) {
    // Per direction the copies for widths 2, 3, 4 and 5 as (dy, dx) pairs;
    // widths 4 and 5 of a diagonal add two copies each.
    struct Shift {
        int dy, dx;
    };
    using Row = std::array<std::vector<Shift>, 4>;
    static const Row verticalRight = {{{{0, -1}}, {{0, +1}}, {{0, -2}}, {{0, +2}}}};
    static const Row verticalLeft = {{{{0, +1}}, {{0, -1}}, {{0, +2}}, {{0, -2}}}};
    static const Row upRight = {{{{0, +1}}, {{-1, 0}}, {{+1, +1}, {-1, -1}}, {{+2, +1}, {-2, -1}}}};
    static const Row horizontal = {{{{-1, 0}}, {{+1, 0}}, {{-2, 0}}, {{+2, 0}}}};
    static const Row downRight = {{{{0, +1}}, {{+1, 0}}, {{-1, +1}, {+1, -1}}, {{-2, +1}, {+2, -1}}}};
    static const Row downLeft = {{{{0, -1}}, {{+1, 0}}, {{-1, -1}, {+1, +1}}, {{-2, -1}, {+2, +1}}}};
    static const Row upLeft = {{{{0, -1}}, {{-1, 0}}, {{+1, -1}, {-1, +1}}, {{+2, -1}, {-2, +1}}}};
    const double a = normalizedDegrees(degrees);
    const Row* row = &horizontal;
    // At exactly 0 or 180 degrees a hand's tip and tail share a column, so tipLeftOfTail is false
    // and both take verticalRight. An angle that no test fits, such as 270 for a hand pointing
    // left, keeps the horizontal row.
    if (!tipLeftOfTail && (a < 22.5 || a > 157.5)) row = &verticalRight;
    else if (tipLeftOfTail && ((a >= 180 && a < 202.5) || a > 337.5)) row = &verticalLeft;
    else if (a >= 22.5 && a <= 67.5) row = &upRight;
    else if (a > 67.5 && a < 112.5) row = &horizontal;
    else if (a >= 112.5 && a <= 157.5) row = &downRight;
    else if (a >= 202.5 && a <= 247.5) row = &downLeft;
    else if (a >= 292.5 && a <= 337.5) row = &upLeft;
    std::vector<ClockPoint> shifts;
    // Widths build on each other: width 4 takes the copies for 2, 3 and 4, so a horizontal line
    // gets rows -1, +1 and -2 besides its own. Width 1 adds none.
    for (int k = 2; k <= std::min(width, 5); ++k)
        for (const Shift& s : (*row)[size_t(k - 2)]) shifts.push_back({s.dx, s.dy});
    return shifts;
}

void drawSmoothLine(Image& canvas, uint32_t colour, int width, ClockPoint tail, ClockPoint tip, double degrees) {
    drawWuLine(canvas, colour, tail, tip);
    for (ClockPoint s : smoothLineShifts(width, degrees, tip.x < tail.x))
        drawWuLine(canvas, colour, {tail.x + s.x, tail.y + s.y}, {tip.x + s.x, tip.y + s.y});
}

// A pixel is set, without soft edges, when its distance to the segment is at most half the width,
// which gives round ends. Comparing squares of whole numbers keeps roots and rounding out of it.
void drawWideLine(Image& canvas, uint32_t colour, int width, ClockPoint from, ClockPoint to) {
    const Rgba pen = rgbaFromColorRef(colour);
    const int64_t reach = width / 2 + 1;
    const int left = int(std::max<int64_t>(0, int64_t(std::min(from.x, to.x)) - reach));
    const int right = int(std::min<int64_t>(canvas.width - 1, int64_t(std::max(from.x, to.x)) + reach));
    const int top = int(std::max<int64_t>(0, int64_t(std::min(from.y, to.y)) - reach));
    const int bottom = int(std::min<int64_t>(canvas.height - 1, int64_t(std::max(from.y, to.y)) + reach));
    // Exact in 128 bits for any ends a hand line can have.
    using Wide = __int128;
    const Wide vx = Wide(to.x) - from.x, vy = Wide(to.y) - from.y;
    const Wide length2 = vx * vx + vy * vy;
    const Wide w2 = Wide(width) * width;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Wide px = Wide(x) - from.x, py = Wide(y) - from.y;
            const Wide along = px * vx + py * vy;
            bool on;
            // Here the nearest point of the segment is `from`; with both ends equal the result is
            // a disc.
            if (length2 == 0 || along <= 0) {
                on = 4 * (px * px + py * py) <= w2;
            } else if (along >= length2) {
                const Wide qx = Wide(x) - to.x, qy = Wide(y) - to.y;
                on = 4 * (qx * qx + qy * qy) <= w2;
            } else {
                const Wide cross = px * vy - py * vx;  // distance = |cross| / length
                // This is distance <= width / 2, squared and multiplied out. On a line from (0, 0)
                // to (10, 0) with width 6, pixel (5, 3) has cross -30 and 3600 <= 3600, so it is
                // on; (5, 4) gives 6400 and is off.
                on = 4 * cross * cross <= w2 * length2;
            }
            if (on) {
                Rgba& q = canvas.at(x, y);
                q.r = pen.r;
                q.g = pen.g;
                q.b = pen.b;
            }
        }
}

std::vector<DigitTextCell> drawDigits(Image& canvas, const std::string& text, const Image& strip, int left, int top) {
    std::vector<DigitTextCell> textCells;
    if (strip.isNull()) return textCells;
    // The strip is read as 13 equal cells: the digits 0 to 9, am, pm, and one shared by the space
    // and the colon. As the cell width is rounded, the last cell can reach past the strip: 137 /
    // 13 gives cells of 11, which need 143 columns.
    const int cw = roundClock(strip.width / 13.0);
    const int half = roundClock(cw / 2.0);
    // Columns first .. first + width - 1 of the strip at (x, top), magenta
    // (and columns beyond the strip) transparent.
    auto drawColumns = [&](int first, int width, int x) {
        const int64_t rowEnd = std::min<int64_t>(strip.height, int64_t(canvas.height) - top);
        const int64_t colEnd = std::min<int64_t>(width, int64_t(canvas.width) - x);
        for (int64_t row = std::max<int64_t>(0, -int64_t(top)); row < rowEnd; ++row)
            for (int64_t col = std::max<int64_t>(0, -int64_t(x)); col < colEnd; ++col) {
                const int64_t sx = first + col;
                if (sx < 0 || sx >= strip.width) continue;
                const Rgba& p = strip.at(int(sx), int(row));
                if (isMagenta(p) || !inside(canvas, int(x + col), int(top + row))) continue;
                Rgba& q = canvas.at(int(x + col), int(top + row));
                q.r = p.r;
                q.g = p.g;
                q.b = p.b;
            }
    };
    // Only the first "am" and the first "pm" count as markers; a missing one is npos, which i
    // cannot equal.
    const size_t am = text.find("am"), pm = text.find("pm");
    int x = left;
    for (size_t i = 0; i < text.size();) {
        const char ch = text[i];
        if (i == am || i == pm) {
            drawColumns((i == am ? 10 : 11) * cw, cw, x);
            x += cw;
            i += 2;
        } else if (ch >= '0' && ch <= '9') {
            drawColumns((ch - '0') * cw, cw, x);
            x += cw;
            ++i;
        } else if (ch == ' ') {
            // The space is the left part of cell 12 and the colon the rest, and both move x by
            // half: with cw 10, "12:30" takes 45 pixels.
            drawColumns(12 * cw, half, x);
            x += half;
            ++i;
        } else if (ch == ':') {
            drawColumns(12 * cw + half, cw - half, x);
            x += half;
            ++i;
        } else {
            size_t length = 1;  // the whole UTF-8 sequence
            while (i + length < text.size() && (uint8_t(text[i + length]) & 0xC0) == 0x80) ++length;
            // Nothing is drawn for such a character. It goes back to the caller with its place,
            // and still takes a full cell so that what follows keeps its spacing.
            textCells.push_back({text.substr(i, length), x, top, cw, strip.height});
            x += cw;
            i += length;
        }
    }
    return textCells;
}

HandLine handLine(const formats::HandSettings& hand, double degrees) {
    // Taking off 90 puts 0 degrees at the top: at 0, a hand with centre (50, 50), length 30 and
    // tail 10 gets its tip at (50, 20) and its tail end at (50, 60).
    const double a = degrees - 90;  // from the x axis, clockwise on the screen
    const double c = cosDegrees(a), s = sinDegrees(a);
    // With centre, length and tail clamped, each end coordinate stays within twice kHandReach of
    // 0.
    auto bounded = [](int v) { return std::clamp(v, -kHandReach, kHandReach); };
    const int cx = bounded(hand.centreX), cy = bounded(hand.centreY);
    const int length = bounded(hand.length), tail = bounded(hand.tail);
    HandLine line;
    line.tip = {cx + roundClock(c * length), cy + roundClock(s * length)};
    line.tail = {cx - roundClock(c * tail), cy - roundClock(s * tail)};
    return line;
}

HandAngles handAngles(int hour, int minute, int second, bool twentyFourHour) {
    const int minutes = hour * 60 + minute;
    // The hour hand also moves with the minutes, by 360 / 720 or 360 / 1440 degrees each. 15:30
    // gives 465, which normalizedDegrees later brings down to 105, or 232.5 on a 24-hour dial.
    return {minutes * (twentyFourHour ? 0.25 : 0.5), minute * 6.0, second * 6.0};
}

ClockFrame drawClockFrame(const formats::AnalogClockSettings& s, std::chrono::local_seconds time,
                          uint32_t previewColorRef, bool twentyFourHour) {
    ClockFrame frame;
    if (!s.background.isNull()) {
        // A mask narrower than 4 pixels counts as none: the background is copied and made opaque.
        if (s.backgroundMask.width < 4) {
            frame.picture = Image(s.background.width, s.background.height);
            for (size_t i = 0; i < s.background.pixels.size(); ++i) {
                Rgba p = s.background.pixels[i];
                p.a = 255;
                frame.picture.pixels[i] = p;
            }
        } else {
            frame.picture = compositeFace(s.background, s.backgroundMask, previewColorRef);
        }
    }
    Image& canvas = frame.picture;

    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::hh_mm_ss<std::chrono::seconds> clock(time - day);
    const int hour = int(clock.hours().count()), minute = int(clock.minutes().count());
    const int second = int(clock.seconds().count());

    frame.text = theme::formatClockTime(s.format, time);
    frame.textX = s.digitalX;
    frame.textY = s.digitalY;
    // Digits from the strip are drawn now, so the hands pass over them, and characters without a
    // picture come back in textCells. Font text is only flagged in the frame.
    if (s.showDigital) {
        if (s.digitalUsesPicture && formats::hasDigitsPicture(s.digitsPicture))
            frame.textCells = drawDigits(canvas, frame.text, s.digitsPicture, s.digitalX, s.digitalY);
        else
            frame.showFontText = true;
    }

    const HandAngles angles = handAngles(hour, minute, second, twentyFourHour);
    const double lineAngles[formats::kClockHands] = {angles.hour, angles.minute, angles.second};
    // Hour pictures turn in whole degrees while hour lines use the exact angle: 10:15 is 307.5 for
    // the line and 308 for the picture.
    const double pictureAngles[formats::kClockHands] = {double(roundHalfEven(angles.hour)), angles.minute,
                                                        angles.second};
    for (int i = 0; i < formats::kClockHands; ++i) {
        const formats::HandSettings& hand = s.hands[size_t(i)];
        if (!hand.show) continue;
        if (hand.usesPicture && formats::hasHandPicture(hand.picture)) {
            drawRotatedPicture(canvas, hand.picture, hand.centreX, hand.centreY, pictureAngles[i]);
        } else {
            const HandLine line = handLine(hand, lineAngles[i]);
            // The shift table ends at width 5, so wider hands are filled with hard edges instead.
            if (hand.width > 5)
                drawWideLine(canvas, hand.colour, hand.width, line.tail, line.tip);
            else
                drawSmoothLine(canvas, hand.colour, hand.width, line.tail, line.tip, lineAngles[i]);
        }
    }
    if (formats::hasTopPicture(s.topPicture)) drawWithAlpha(canvas, s.topPicture, s.topX, s.topY);
    return frame;
}

}  // namespace kae::graphics
