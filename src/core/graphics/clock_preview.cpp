#include "core/graphics/clock_preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/graphics/masked_picture.h"
#include "core/graphics/rounding.h"
#include "core/theme/clock_format.h"

namespace kae::graphics {

namespace {

constexpr double kNoise = 1e-9;

// Rounds half to even after removing noise around the halves.
int roundClock(double value) { return int(roundHalfEven(snapToHalves(value))); }

bool isMagenta(const Rgba& p) { return p.r == 255 && p.g == 0 && p.b == 255; }

bool inside(const Image& canvas, int x, int y) { return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height; }

// A channel between `pixel` and `pen` by weight part / whole, rounded.
uint8_t mix(uint8_t pen, uint8_t pixel, int64_t part, int64_t whole) {
    return uint8_t(divideRoundHalfEven(part * pen + (whole - part) * pixel, whole));
}

void blend(Rgba& pixel, Rgba pen, int64_t part, int64_t whole) {
    if (part <= 0) return;
    pixel.r = mix(pen.r, pixel.r, part, whole);
    pixel.g = mix(pen.g, pixel.g, part, whole);
    pixel.b = mix(pen.b, pixel.b, part, whole);
}

int64_t floorDivide(int64_t numerator, int64_t denominator) {  // denominator > 0
    int64_t q = numerator / denominator;
    if (numerator % denominator < 0) --q;
    return q;
}

}  // namespace

double normalizedDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d = 0;  // a tiny negative value plus 360
    return d;
}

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

Image rotatePicture(const Image& picture, double degrees) {
    const double theta = normalizedDegrees(-degrees);
    const double c = cosDegrees(theta), s = sinDegrees(theta);
    const int w = picture.width, h = picture.height;
    if (picture.isNull()) return {};
    const int outW = int(std::ceil(snapToHalves(w * std::fabs(c) + h * std::fabs(s))));
    const int outH = int(std::ceil(snapToHalves(w * std::fabs(s) + h * std::fabs(c))));
    if (outW <= 0 || outH <= 0) return {};
    Image out(outW, outH, Rgba{0, 0, 0, 0});
    auto source = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= w || y >= h) ? Rgba{0, 0, 0, 0} : picture.at(x, y);
    };
    for (int row = 0; row < outH; ++row) {
        const double dy = outH / 2.0 - row;
        for (int col = 0; col < outW; ++col) {
            const double dx = col - outW / 2.0;
            const double sx = snapToHalves(dx * c + dy * s + w / 2.0);
            const double sy = snapToHalves(dx * s - dy * c + h / 2.0);
            if (!(sx > -1 && sy > -1 && sx < w && sy < h)) continue;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            const Rgba p00 = source(x0, y0), p10 = source(x0 + 1, y0);
            const Rgba p01 = source(x0, y0 + 1), p11 = source(x0 + 1, y0 + 1);
            const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
            auto channel = [&](uint8_t Rgba::*m) {
                return uint8_t(roundClock(w00 * (p00.*m) + w10 * (p10.*m) + w01 * (p01.*m) + w11 * (p11.*m)));
            };
            out.at(col, row) = Rgba{channel(&Rgba::r), channel(&Rgba::g), channel(&Rgba::b), channel(&Rgba::a)};
        }
    }
    return out;
}

void drawWithAlpha(Image& canvas, const Image& picture, int left, int top) {
    const int x0 = std::max(0, -left), y0 = std::max(0, -top);
    const int x1 = std::min(picture.width, canvas.width - left), y1 = std::min(picture.height, canvas.height - top);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba& p = picture.at(x, y);
            if (p.a == 0) continue;
            Rgba& q = canvas.at(left + x, top + y);
            if (p.a == 255) {
                q.r = p.r;
                q.g = p.g;
                q.b = p.b;
            } else {
                blend(q, p, p.a, 255);
            }
        }
}

void drawRotatedPicture(Image& canvas, const Image& picture, int cx, int cy, double degrees) {
    if (picture.isNull()) return;
    const double theta = normalizedDegrees(-degrees);
    const int w = picture.width, h = picture.height;
    if (theta == 0) {
        drawWithAlpha(canvas, picture, cx - roundClock(w / 2.0), cy - roundClock(h / 2.0));
        return;
    }
    Image turned = rotatePicture(picture, degrees);
    if (turned.isNull()) return;
    const double c = std::fabs(cosDegrees(theta)), s = std::fabs(sinDegrees(theta));
    const int ox = -roundClock((h * s + w * c) / 2);
    const int oy = -roundClock((h * c + w * s) / 2);
    drawWithAlpha(canvas, turned, cx + ox, cy + oy);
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
    const int64_t start = da > 0 ? a0 + 1 : a0;
    if (da < 0) {  // the exact minor position is b0 + db * (a - a0) / da
        da = -da;
        db = -db;
    }
    auto plot = [&](int64_t a, int64_t b, int64_t part) {
        const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
        blend(canvas.at(int(x), int(y)), pen, part, da);
    };
    for (int64_t k = 0; k < steps; ++k) {
        const int64_t a = start + k * step;
        const int64_t numerator = db * (a - a0);
        const int64_t whole = floorDivide(numerator, da);
        const int64_t rest = numerator - whole * da;  // the fraction is rest / da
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
    if (!tipLeftOfTail && (a < 22.5 || a > 157.5)) row = &verticalRight;
    else if (tipLeftOfTail && ((a >= 180 && a < 202.5) || a > 337.5)) row = &verticalLeft;
    else if (a >= 22.5 && a <= 67.5) row = &upRight;
    else if (a > 67.5 && a < 112.5) row = &horizontal;
    else if (a >= 112.5 && a <= 157.5) row = &downRight;
    else if (a >= 202.5 && a <= 247.5) row = &downLeft;
    else if (a >= 292.5 && a <= 337.5) row = &upLeft;
    std::vector<ClockPoint> shifts;
    for (int k = 2; k <= std::min(width, 5); ++k)
        for (const Shift& s : (*row)[size_t(k - 2)]) shifts.push_back({s.dx, s.dy});
    return shifts;
}

void drawSmoothLine(Image& canvas, uint32_t colour, int width, ClockPoint tail, ClockPoint tip, double degrees) {
    drawWuLine(canvas, colour, tail, tip);
    for (ClockPoint s : smoothLineShifts(width, degrees, tip.x < tail.x))
        drawWuLine(canvas, colour, {tail.x + s.x, tail.y + s.y}, {tip.x + s.x, tip.y + s.y});
}

void drawWideLine(Image& canvas, uint32_t colour, int width, ClockPoint from, ClockPoint to) {
    const Rgba pen = rgbaFromColorRef(colour);
    const int reach = width / 2 + 1;
    const int left = std::max(0, std::min(from.x, to.x) - reach);
    const int right = std::min(canvas.width - 1, std::max(from.x, to.x) + reach);
    const int top = std::max(0, std::min(from.y, to.y) - reach);
    const int bottom = std::min(canvas.height - 1, std::max(from.y, to.y) + reach);
    const int64_t vx = int64_t(to.x) - from.x, vy = int64_t(to.y) - from.y;
    const int64_t length2 = vx * vx + vy * vy;
    const int64_t w2 = int64_t(width) * width;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const int64_t px = int64_t(x) - from.x, py = int64_t(y) - from.y;
            const int64_t along = px * vx + py * vy;
            bool on;
            if (length2 == 0 || along <= 0) {
                on = 4 * (px * px + py * py) <= w2;
            } else if (along >= length2) {
                const int64_t qx = int64_t(x) - to.x, qy = int64_t(y) - to.y;
                on = 4 * (qx * qx + qy * qy) <= w2;
            } else {
                const int64_t cross = px * vy - py * vx;  // distance = |cross| / length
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
    const int cw = roundClock(strip.width / 13.0);
    const int half = roundClock(cw / 2.0);
    // Columns first .. first + width - 1 of the strip at (x, top), magenta
    // (and columns beyond the strip) transparent.
    auto drawColumns = [&](int first, int width, int x) {
        for (int row = 0; row < strip.height; ++row)
            for (int col = 0; col < width; ++col) {
                const int sx = first + col;
                if (sx < 0 || sx >= strip.width) continue;
                const Rgba& p = strip.at(sx, row);
                if (isMagenta(p) || !inside(canvas, x + col, top + row)) continue;
                Rgba& q = canvas.at(x + col, top + row);
                q.r = p.r;
                q.g = p.g;
                q.b = p.b;
            }
    };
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
            textCells.push_back({text.substr(i, length), x, top, cw, strip.height});
            x += cw;
            i += length;
        }
    }
    return textCells;
}

HandLine handLine(const formats::HandSettings& hand, double degrees) {
    const double a = degrees - 90;  // from the x axis, clockwise on the screen
    const double c = cosDegrees(a), s = sinDegrees(a);
    HandLine line;
    line.tip = {hand.centreX + roundClock(c * hand.length), hand.centreY + roundClock(s * hand.length)};
    line.tail = {hand.centreX - roundClock(c * hand.tail), hand.centreY - roundClock(s * hand.tail)};
    return line;
}

HandAngles handAngles(int hour, int minute, int second, bool twentyFourHour) {
    const int minutes = hour * 60 + minute;
    return {minutes * (twentyFourHour ? 0.25 : 0.5), minute * 6.0, second * 6.0};
}

ClockFrame drawClockFrame(const formats::AnalogClockSettings& s, std::chrono::local_seconds time,
                          uint32_t previewColorRef, bool twentyFourHour) {
    ClockFrame frame;
    if (!s.background.isNull()) {
        if (s.backgroundMask.width < 4) {
            frame.picture = Image(s.background.width, s.background.height);
            for (size_t i = 0; i < s.background.pixels.size(); ++i) {
                Rgba p = s.background.pixels[i];
                p.a = 255;
                frame.picture.pixels[i] = p;
            }
        } else {
            frame.picture = compositeMaskedOnColour({s.background, s.backgroundMask}, previewColorRef);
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
    if (s.showDigital) {
        if (s.digitalUsesPicture && formats::hasDigitsPicture(s.digitsPicture))
            frame.textCells = drawDigits(canvas, frame.text, s.digitsPicture, s.digitalX, s.digitalY);
        else
            frame.showFontText = true;
    }

    const HandAngles angles = handAngles(hour, minute, second, twentyFourHour);
    const double lineAngles[formats::kClockHands] = {angles.hour, angles.minute, angles.second};
    const double pictureAngles[formats::kClockHands] = {double(roundHalfEven(angles.hour)), angles.minute,
                                                        angles.second};
    for (int i = 0; i < formats::kClockHands; ++i) {
        const formats::HandSettings& hand = s.hands[size_t(i)];
        if (!hand.show) continue;
        if (hand.usesPicture && formats::hasHandPicture(hand.picture)) {
            drawRotatedPicture(canvas, hand.picture, hand.centreX, hand.centreY, pictureAngles[i]);
        } else {
            const HandLine line = handLine(hand, lineAngles[i]);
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
