// The analog clock preview: turned hand pictures and anti-aliased lines
// against straightforward second implementations written here from the
// drawing rules, pixel for pixel; the width copies, the digit strip, the hand
// ends and whole frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/formats/vclock.h"
#include "core/graphics/clock_preview.h"
#include "core/graphics/masked_picture.h"
#include "support/picture_builder.h"

using namespace kae;
using namespace kae::graphics;
using formats::AnalogClockSettings;
using formats::HandSettings;

namespace {

// ---- second implementations -------------------------------------------------

// Half to even on the true value: a value within 1e-9 of a half is that half.
int64_t halfEven(double v) {
    // Doubling turns halves into whole numbers, so floating-point noise can be measured against
    // the nearest one. 11.4999999999 becomes 11.5 here and then rounds to 12; without this step it
    // would round down to 11.
    if (std::fabs(v * 2 - std::round(v * 2)) < 2e-9) v = std::round(v * 2) / 2;
    double f = std::floor(v);
    double d = v - f;
    if (d > 0.5) return int64_t(f) + 1;
    if (d < 0.5) return int64_t(f);
    // On an exact half the even neighbour wins: 2.5 gives 2 and 3.5 gives 4. Starting from the
    // floor keeps this true below zero, where -2.5 has the floor -3 and gives -2.
    return (int64_t(f) % 2 == 0) ? int64_t(f) : int64_t(f) + 1;
}

// cos and sin of whole quarter turns exactly, otherwise the library's.
void trig(double degrees, double& c, double& s) {
    // Folding into 0 up to 360 lets -90 and 450 reach the exact cases below as 270 and 90.
    double d = degrees;
    while (d < 0) d += 360;
    while (d >= 360) d -= 360;
    // The library's cosine of 90 degrees is a tiny non-zero number. The exact values keep that
    // noise out of the size and the sample positions, where it could tip a pixel over an edge.
    if (d == 0) c = 1, s = 0;
    else if (d == 90) c = 0, s = 1;
    else if (d == 180) c = -1, s = 0;
    else if (d == 270) c = 0, s = -1;
    else c = std::cos(d * std::numbers::pi / 180), s = std::sin(d * std::numbers::pi / 180);
}

// The destination picture of a turned hand, read straight off the rules.
Image referenceRotation(const Image& src, double handDegrees) {
    // The picture is built by going from each destination pixel back to its source point, so the
    // angle is reversed. A hand at 90 degrees gives theta 270, with c = 0 and s = -1.
    double theta = -handDegrees;
    while (theta < 0) theta += 360;
    double c, s;
    trig(theta, c, s);
    int w = src.width, h = src.height;
    // The size is that of the box around the turned rectangle. A 5 by 9 hand at 90 degrees gives 5
    // * 0 + 9 * 1 = 9 across and 5 * 1 + 9 * 0 = 5 down. Taking off 1e-9 before rounding up stops
    // noise from adding an empty column or row.
    int W = int(std::ceil(w * std::fabs(c) + h * std::fabs(s) - 1e-9));
    int H = int(std::ceil(w * std::fabs(s) + h * std::fabs(c) - 1e-9));
    // The result starts transparent, because pixels whose source point falls outside the hand are
    // never written below.
    Image out(W, H, Rgba{0, 0, 0, 0});
    // Neighbours outside the source count as transparent black, which is what fades the edges of a
    // turned hand.
    auto px = [&](int x, int y) -> Rgba {
        if (x < 0 || y < 0 || x >= w || y >= h) return Rgba{0, 0, 0, 0};
        return src.at(x, y);
    };
    for (int r = 0; r < H; ++r)
        for (int col = 0; col < W; ++col) {
            // Offsets run from the picture's centre with y pointing up. Dividing by 2.0 keeps the
            // half pixel of odd sizes: with W = 5 the first column is at -2.5.
            double dx = col - W / 2.0, dy = H / 2.0 - r;
            double sx = dx * c + dy * s + w / 2.0;
            double sy = dx * s - dy * c + h / 2.0;
            // The accepted range starts one pixel before the source, since a point at -0.5 still
            // takes half its value from column 0. Points at w or h and beyond are left
            // transparent.
            if (sx > -1 && sy > -1 && sx < w && sy < h) {
                // A cast to int cuts towards zero and would turn -0.5 into 0, so the cell before
                // the first pixel is set to -1 by hand. The fraction then comes out as 0.5 and not
                // as -0.5.
                int fx0 = sx < 0 ? -1 : int(sx), fy0 = sy < 0 ? -1 : int(sy);
                double fx = sx - fx0, fy = sy - fy0;
                Rgba a = px(fx0, fy0), b = px(fx0 + 1, fy0), cc = px(fx0, fy0 + 1), d = px(fx0 + 1, fy0 + 1);
                auto mixed = [&](uint8_t pa, uint8_t pb, uint8_t pc, uint8_t pd) {
                    // The four weights sum to 1, and alpha is mixed in the same way as the
                    // colours. A white opaque pixel blended half and half with the outside gives
                    // 127.5, rounded to 128, in all four channels.
                    return uint8_t(halfEven((1 - fx) * (1 - fy) * pa + fx * (1 - fy) * pb + (1 - fx) * fy * pc +
                                            fx * fy * pd));
                };
                out.at(col, r) = {mixed(a.r, b.r, cc.r, d.r), mixed(a.g, b.g, cc.g, d.g), mixed(a.b, b.b, cc.b, d.b),
                                  mixed(a.a, b.a, cc.a, d.a)};
            }
        }
    // Width and height belong to the result as much as the pixels do, because firstDifference
    // compares the sizes first.
    return out;
}

// The Wu line, walked with a real-valued minor coordinate.
void referenceWuLine(Image& canvas, Rgba pen, int x0, int y0, int x1, int y1) {
    // The longer axis is walked one pixel at a time and the other coordinate is computed as a real
    // number, its fraction sharing the pen between two neighbouring pixels. A line without length
    // draws nothing.
    int dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    // Clipping happens per pixel, so lines may start and end anywhere. The canvas alpha is left
    // alone, and a weight of 0 leaves the pixel as it was.
    auto put = [&](int x, int y, double weight) {
        if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
        Rgba& p = canvas.at(x, y);
        p.r = uint8_t(halfEven(weight * pen.r + (1 - weight) * p.r));
        p.g = uint8_t(halfEven(weight * pen.g + (1 - weight) * p.g));
        p.b = uint8_t(halfEven(weight * pen.b + (1 - weight) * p.b));
    };
    // An exact diagonal counts as horizontal, because equal lengths take this branch.
    if (std::abs(dx) >= std::abs(dy)) {
        int step = dx > 0 ? 1 : -1;
        // The walk covers abs(dx) columns, one fewer than the span holds, and the one left out is
        // the leftmost in both directions. From 2 to 8 it draws 3 to 8, and from 8 to 2 it draws 8
        // down to 3.
        int x = dx > 0 ? x0 + 1 : x0;
        for (int i = 0; i < std::abs(dx); ++i, x += step) {
            // The position is worked out afresh from the start point, so no error builds up along
            // the line. For 2,2 to 17,7 at x = 3, y is 2 + 5 * 1 / 15 = 2.33: row 2 gets two
            // thirds of the pen and row 3 one third.
            double y = y0 + double(dy) * (x - x0) / dx;
            double f = y - std::floor(y);
            put(x, int(std::floor(y)), 1 - f);
            put(x, int(std::floor(y)) + 1, f);
        }
    } else {
        // The same walk with the axes exchanged; here the topmost row is the one left out.
        int step = dy > 0 ? 1 : -1;
        int y = dy > 0 ? y0 + 1 : y0;
        for (int i = 0; i < std::abs(dy); ++i, y += step) {
            double x = x0 + double(dx) * (y - y0) / dy;
            double f = x - std::floor(x);
            put(int(std::floor(x)), y, 1 - f);
            put(int(std::floor(x)) + 1, y, f);
        }
    }
}

// ---- helpers ----------------------------------------------------------------

Image canvasOf(int w, int h) {
    // The channels follow different ramps, so a blend with the wrong canvas pixel changes the
    // result, which a plain background would hide.
    Image canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) canvas.at(x, y) = {uint8_t(x * 13), uint8_t(y * 7), uint8_t(x + y), 255};
    return canvas;
}

// Returns an empty string for equal pictures, so that comparing with "" makes a failing test print
// the first differing pixel. The sizes are checked first, which also keeps the loops inside both
// pictures.
std::string firstDifference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height)
        return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Rgba p = a.at(x, y), q = b.at(x, y);
            if (!(p == q))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p.r) + "/" +
                       std::to_string(p.g) + "/" + std::to_string(p.b) + "/" + std::to_string(p.a) + " against " +
                       std::to_string(q.r) + "/" + std::to_string(q.g) + "/" + std::to_string(q.b) + "/" +
                       std::to_string(q.a);
        }
    return "";
}

// The date is fixed, as the hands and texts checked here depend on the time of day.
std::chrono::local_seconds at(int h, int m, int s) {
    using namespace std::chrono;
    return local_days{year{2030} / 3 / 4} + hours{h} + minutes{m} + seconds{s};
}

// ---- turned pictures ----------------------------------------------------------

TEST(ClockHandPicture, TurnsLikeTheSecondImplementation) {
    const Image hand = test::patternImage(5, 9);
    struct Case {
        double degrees;
        // A width of 0 marks a row without a size worked out by hand; its size is still compared
        // with that of the reference picture.
        int width, height;  // of the turned picture
    };
    // 450 and -90 lie outside one turn and must give the sizes of 90 and 270.
    const Case cases[] = {
        {0, 5, 9}, {90, 9, 5}, {180, 5, 9}, {270, 9, 5}, {450, 9, 5}, {-90, 9, 5},
        {6, 0, 0}, {37, 0, 0}, {123, 0, 0}, {200, 0, 0}, {333, 0, 0}, {354, 0, 0},
    };
    for (const Case& c : cases) {
        Image turned = rotatePicture(hand, c.degrees);
        Image expected = referenceRotation(hand, c.degrees);
        EXPECT_EQ(firstDifference(turned, expected), "") << c.degrees << " degrees";
        if (c.width) {
            EXPECT_EQ(turned.width, c.width) << c.degrees << " degrees";
            EXPECT_EQ(turned.height, c.height) << c.degrees << " degrees";
        }
    }
}

TEST(ClockHandPicture, QuarterTurnsMoveEveryPixelWhole) {
    // At a quarter turn no source pixel is blended with another.
    const Image hand = test::patternImage(3, 4);
    Image turned = rotatePicture(hand, 90);
    // These are assertions that stop the test, since the loops below index the turned picture by
    // this size.
    ASSERT_EQ(turned.width, 4);
    ASSERT_EQ(turned.height, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // theta 270: sx = -(1.5 - r) + 1.5 = r, sy = -(c - 2) + 2 = 4 - c
            int sx = r, sy = 4 - c;
            // Column 0 maps to sy = 4, just past the last source row, and so must be transparent.
            // Columns 1 to 3 show the source rows 3 down to 1.
            Rgba expected = sy < 4 && sx < 3 ? hand.at(sx, sy) : Rgba{0, 0, 0, 0};
            EXPECT_EQ(turned.at(c, r), expected) << c << "," << r;
        }
}

TEST(ClockHandPicture, DrawnCentredOnThePivot) {
    const Image hand = test::patternImage(5, 9);
    struct Case {
        double degrees;
        int left, top;  // where the drawn picture starts for the pivot
        // Rows that name no pivot use 20, 20, where the whole hand fits on the canvas.
        int cx = 20, cy = 20;
    };
    // 0: 20 - round(2.5) = 18, 20 - round(4.5) = 16; 90: -round(9 / 2) = -4 across, -round(5 / 2) = -2 down.
    // Pivots near the corners let the picture overhang the canvas.
    const Case cases[] = {{0, 18, 16}, {90, 16, 18}, {180, 18, 16}, {270, 16, 18},
                          {90, -3, 36, 1, 38}, {180, 36, -3, 38, 1}, {0, -2, 35, 0, 39}};
    for (const Case& c : cases) {
        Image canvas = canvasOf(40, 40);
        Image expected = canvas;
        drawRotatedPicture(canvas, hand, c.cx, c.cy, c.degrees);
        // The reference would give the same pixels back at 0 degrees, so the hand is used
        // directly.
        Image picture = c.degrees == 0 ? hand : referenceRotation(hand, c.degrees);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                Rgba p = picture.at(x, y);
                if (c.left + x < 0 || c.top + y < 0 || c.left + x >= 40 || c.top + y >= 40) continue;
                Rgba& q = expected.at(c.left + x, c.top + y);
                // Opaque pixels replace the colour, fully transparent ones change nothing and the
                // rest are mixed; the canvas keeps its own alpha throughout. With alpha 51, a 200
                // over a 100 gives 0.2 * 100 + 100 = 120.
                if (p.a == 255) q = {p.r, p.g, p.b, q.a};
                else if (p.a != 0)
                    q = {uint8_t(halfEven(p.a / 255.0 * (p.r - q.r) + q.r)),
                         uint8_t(halfEven(p.a / 255.0 * (p.g - q.g) + q.g)),
                         uint8_t(halfEven(p.a / 255.0 * (p.b - q.b) + q.b)), q.a};
            }
        EXPECT_EQ(firstDifference(canvas, expected), "") << c.degrees << " degrees";
    }
}

TEST(ClockHandPicture, OddAnglesOverhangingTheCanvas) {
    // The part of a turned picture on the canvas is the same as the whole
    // turned picture drawn there and cut.
    const Image hand = test::patternImage(7, 16);
    for (double degrees : {17.0, 138.0, 251.0}) {
        // The canvas is 24 by 14 and the hand 16 high, so the turned picture is cut at different
        // sides depending on the pivot.
        for (ClockPoint pivot : {ClockPoint{2, 3}, ClockPoint{20, 12}, ClockPoint{23, 1}}) {
            Image canvas = canvasOf(24, 14);
            Image expected = canvas;
            drawRotatedPicture(canvas, hand, pivot.x, pivot.y, degrees);
            Image turned = referenceRotation(hand, degrees);
            double c, s;
            trig(-degrees, c, s);
            // The offset is half of the exact box size, before that size is rounded up to whole
            // pixels. At 17 degrees the box is 11.37 by 17.35, so the picture starts 6 left of the
            // pivot and 9 above it. The sign of the angle does not matter here because absolute
            // values are used.
            int left = pivot.x - int(halfEven((16 * std::fabs(s) + 7 * std::fabs(c)) / 2));
            int top = pivot.y - int(halfEven((16 * std::fabs(c) + 7 * std::fabs(s)) / 2));
            for (int y = 0; y < turned.height; ++y)
                for (int x = 0; x < turned.width; ++x) {
                    if (left + x < 0 || top + y < 0 || left + x >= 24 || top + y >= 14) continue;
                    Rgba p = turned.at(x, y);
                    Rgba& q = expected.at(left + x, top + y);
                    if (p.a == 255) q = {p.r, p.g, p.b, q.a};
                    else if (p.a != 0)
                        q = {uint8_t(halfEven(p.a / 255.0 * (p.r - q.r) + q.r)),
                             uint8_t(halfEven(p.a / 255.0 * (p.g - q.g) + q.g)),
                             uint8_t(halfEven(p.a / 255.0 * (p.b - q.b) + q.b)), q.a};
                }
            EXPECT_EQ(firstDifference(canvas, expected), "") << degrees << " degrees at " << pivot.x << "," << pivot.y;
        }
    }
}

TEST(ClockHandPicture, PartlyOutsideTheCanvasIsClipped) {
    Image canvas = canvasOf(6, 6);
    Image hand(4, 4, {1, 2, 3, 255});
    drawRotatedPicture(canvas, hand, 0, 0, 0);  // top-left at -2, -2
    // The 4 by 4 hand covers -2 to 1 in both directions, so 1,1 is its last pixel and 2,2 the
    // first one beyond it.
    EXPECT_EQ(canvas.at(1, 1), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(canvas.at(2, 2), canvasOf(6, 6).at(2, 2));
    drawRotatedPicture(canvas, hand, 100, -50, 33);  // wholly outside: nothing, no crash
}

// ---- lines --------------------------------------------------------------------

TEST(ClockHandLine, WuLineLikeTheSecondImplementation) {
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {2, 2, 17, 7},   {17, 7, 2, 2},  {2, 17, 9, 1},  {9, 1, 2, 17},  {10, 10, 10, 1}, {10, 10, 19, 10},
        {10, 10, 1, 10}, {10, 10, 10, 19}, {3, 3, 15, 15}, {15, 3, 3, 15}, {4, 12, 16, 9},  {16, 9, 4, 12},
        {10, 10, 3, 13}, {-5, 3, 25, 9}, {12, 12, 30, 25}, {7, 7, 7, 7},  {0, 0, 19, 1},   {5, 18, 11, 0},
        // ends far off the canvas: only the part across it is walked
        {-1000000, 5, 1000000, 15}, {1000000, 15, -1000000, 5}, {3, -700000, 12, 900000},
    };
    // Colours are packed with red in the lowest byte, so this is red 0x99, green 0x66 and blue
    // 0x33.
    const uint32_t colour = 0x00336699;
    for (const Case& c : cases) {
        Image canvas = canvasOf(20, 20);
        Image expected = canvas;
        drawWuLine(canvas, colour, {c.x0, c.y0}, {c.x1, c.y1});
        // For the far-off rows the reference really walks up to two million steps and drops the
        // pixels outside, which is the result the clipped walk has to match exactly.
        referenceWuLine(expected, rgbaFromColorRef(colour), c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(firstDifference(canvas, expected), "")
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(ClockHandLine, WalkStartsPastTheTailOnlyWhenTheAxisGrows) {
    const Rgba pen{255, 255, 255, 255};
    struct Case {
        ClockPoint from, to;
        ClockPoint drawn, untouched;
    };
    const Case cases[] = {
        {{2, 5}, {8, 5}, {8, 5}, {2, 5}},  // rightward: the tip is drawn, the tail end not
        {{8, 5}, {2, 5}, {8, 5}, {2, 5}},  // leftward: the tail end is drawn, the tip not
        {{5, 2}, {5, 8}, {5, 8}, {5, 2}},
        {{5, 8}, {5, 2}, {5, 8}, {5, 2}},
    };
    for (const Case& c : cases) {
        Image canvas(10, 10, {0, 0, 0, 255});
        drawWuLine(canvas, 0xFFFFFF, c.from, c.to);
        // These lines run along an axis, so the minor coordinate is whole and the drawn end has
        // the full pen colour with no blending.
        EXPECT_EQ(canvas.at(c.drawn.x, c.drawn.y), pen) << c.from.x << "," << c.from.y;
        EXPECT_EQ(canvas.at(c.untouched.x, c.untouched.y), (Rgba{0, 0, 0, 255})) << c.from.x << "," << c.from.y;
    }
}

TEST(ClockHandLine, WidthCopiesFollowTheClockAngle) {
    struct Case {
        double degrees;
        bool tipLeft;
        int width;
        // These are the offsets of the extra lines drawn beside the main one, which is not listed
        // itself; width 1 therefore has none. Their order is compared too, since copies overlap
        // and every blend is rounded to whole values.
        std::vector<ClockPoint> shifts;  // (dx, dy)
    };
    // At 0, 90, 270 and 350 degrees a width of n gives n - 1 copies, placed on alternating sides.
    // On the diagonals the count grows faster: width 4 has four copies and width 5 has six. The
    // third field also matters, as it can turn the side on which the copies begin.
    const Case cases[] = {
        {0, false, 1, {}},
        {0, false, 5, {{-1, 0}, {1, 0}, {-2, 0}, {2, 0}}},
        {350, true, 3, {{1, 0}, {-1, 0}}},
        {190, true, 2, {{1, 0}}},
        {45, false, 4, {{1, 0}, {0, -1}, {1, 1}, {-1, -1}}},
        {45, false, 5, {{1, 0}, {0, -1}, {1, 1}, {-1, -1}, {1, 2}, {-1, -2}}},
        {90, false, 3, {{0, -1}, {0, 1}}},
        {135, false, 4, {{1, 0}, {0, 1}, {1, -1}, {-1, 1}}},
        {225, true, 4, {{-1, 0}, {0, 1}, {-1, -1}, {1, 1}}},
        {270, true, 4, {{0, -1}, {0, 1}, {0, -2}}},
        {315, true, 5, {{-1, 0}, {0, -1}, {-1, 1}, {1, -1}, {-1, 2}, {1, -2}}},
        {22.5, false, 2, {{1, 0}}},    // the diagonal row starts at 22.5
        {67.5, false, 2, {{1, 0}}},    // and ends at 67.5
        {112.5, false, 3, {{1, 0}, {0, 1}}},
        {450, false, 3, {{0, -1}, {0, 1}}},  // a 3 pm hour hand: the copies of 90 degrees
        {720 + 45, false, 2, {{1, 0}}},
        {-45, true, 2, {{-1, 0}}},
        {10, true, 2, {{0, -1}}},  // a tip left of the tail at another angle
    };
    for (const Case& c : cases)
        EXPECT_EQ(smoothLineShifts(c.width, c.degrees, c.tipLeft), c.shifts) << c.degrees << " width " << c.width;
}

TEST(ClockHandLine, SmoothLineIsTheWuLineAndItsCopies) {
    const uint32_t colour = 0x00102030;
    struct Case {
        int width;
        double degrees;
        ClockPoint tail, tip;
    };
    const Case cases[] = {
        {1, 90, {10, 10}, {18, 10}}, {2, 0, {10, 12}, {10, 2}},  {3, 45, {8, 12}, {16, 4}},
        {4, 200, {10, 8}, {7, 17}},  {5, 300, {12, 12}, {4, 7}}, {5, 450, {10, 10}, {18, 10}},
    };
    for (const Case& c : cases) {
        Image canvas = canvasOf(20, 20);
        Image expected = canvas;
        // The angle is passed beside the two ends because it selects the copies, while the ends
        // fix the line itself. The last row uses 450 degrees with ends that point to 90.
        drawSmoothLine(canvas, colour, c.width, c.tail, c.tip, c.degrees);
        referenceWuLine(expected, rgbaFromColorRef(colour), c.tail.x, c.tail.y, c.tip.x, c.tip.y);
        // The offsets come from smoothLineShifts, whose values the test before this one pins down.
        // What is checked here is that both ends move by the same offset and that the copies are
        // blended after the main line, in list order.
        for (ClockPoint s : smoothLineShifts(c.width, c.degrees, c.tip.x < c.tail.x))
            referenceWuLine(expected, rgbaFromColorRef(colour), c.tail.x + s.x, c.tail.y + s.y, c.tip.x + s.x,
                            c.tip.y + s.y);
        EXPECT_EQ(firstDifference(canvas, expected), "") << "width " << c.width << " at " << c.degrees;
    }
}

TEST(ClockHandLine, WideLinesAreSolidWithRoundEnds) {
    Image canvas(30, 30, {0, 0, 0, 255});
    // A pixel is on when it lies within half the width, 3, of the segment, with the limit
    // included. Width 6 thus fills seven rows, 12 to 18, and the ends reach out to x = 2 and x =
    // 28.
    drawWideLine(canvas, 0x0000FF, 6, {5, 15}, {25, 15});
    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    struct Probe {
        int x, y;
        bool on;
    };
    const Probe probes[] = {
        {15, 15, true}, {15, 12, true}, {15, 18, true}, {15, 11, false}, {15, 19, false},
        {2, 15, true},  {1, 15, false}, {28, 15, true}, {29, 15, false}, {3, 13, true},  // the round end: 4 + 4 <= 9
        {3, 12, false},                                                                  // 4 + 9 > 9
    };
    for (const Probe& p : probes) EXPECT_EQ(canvas.at(p.x, p.y), p.on ? red : black) << p.x << "," << p.y;
}

// The tip lies at length * sin across and length * cos up from the centre, and the tail goes the
// opposite way. For the last two rows the tail of 5 gives 5 * 0.5 = 2.5, which rounds to the even
// 2.
TEST(ClockHandLine, HandEndsAtTheirAngles) {
    HandSettings hand;
    hand.centreX = 50;
    hand.centreY = 40;
    hand.length = 30;
    hand.tail = 5;
    struct Case {
        double degrees;
        int length;
        ClockPoint tip, tail;
    };
    const Case cases[] = {
        {0, 30, {50, 10}, {50, 45}},   {90, 30, {80, 40}, {45, 40}}, {180, 30, {50, 70}, {50, 35}},
        {270, 30, {20, 40}, {55, 40}}, {450, 30, {80, 40}, {45, 40}},
        // sin(30) * 23 = 11.5 rounds to 12 and cos(60) * 21 = 10.5 to 10, whatever the noise
        {120, 23, {50 + 20, 40 + 12}, {50 - 4, 40 - 2}},
        {150, 21, {50 + 10, 40 + 18}, {50 - 2, 40 - 4}},
    };
    for (const Case& c : cases) {
        // The length differs by row, while the centre and the tail of 5 stay as set above.
        hand.length = c.length;
        HandLine line = handLine(hand, c.degrees);
        EXPECT_EQ(line.tip, c.tip) << c.degrees;
        EXPECT_EQ(line.tail, c.tail) << c.degrees;
    }
}

TEST(ClockHandLine, AbsurdHandsReachBeyondTheFaceAndStop) {
    HandSettings hand;
    hand.centreX = 20;
    hand.centreY = 20;
    hand.length = 2000000000;
    // A negative tail points the same way as the tip, so both ends are limited to the same point
    // at 90 degrees.
    hand.tail = -2000000000;
    HandLine line = handLine(hand, 90);
    EXPECT_EQ(line.tip, (ClockPoint{20 + kHandReach, 20}));
    EXPECT_EQ(line.tail, (ClockPoint{20 + kHandReach, 20}));
    hand.tail = 2000000000;
    hand.centreX = -2000000000;
    line = handLine(hand, 45);
    // The limit leaves room for one reach from the centre and one from the tail, so an extreme
    // centre must be bounded as well as the lengths.
    EXPECT_LE(std::abs(line.tail.x), 2 * kHandReach);
    // Drawn as any line: wide and smooth, across the canvas.
    Image canvas(30, 30, {0, 0, 0, 255});
    // Half of width 9 is 4.5, so row 19, four below the line, is painted and row 20, five below,
    // is not.
    drawWideLine(canvas, 0xFFFFFF, 9, {-kHandReach, 15}, {2 * kHandReach, 15});
    EXPECT_EQ(canvas.at(0, 15), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(canvas.at(29, 19), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(canvas.at(29, 20), (Rgba{0, 0, 0, 255}));
}

// The hour hand turns 30 degrees an hour, or 15 on a 24-hour face, and moves on with the minutes
// but not with the seconds. 23:59:59 gives 23 * 15 + 59 * 0.25 = 359.75. Nothing is folded, so
// 15:00 is 450, and the minute hand ignores the seconds.
TEST(ClockHandLine, HandAnglesOfTheDay) {
    struct Case {
        int h, m, s;
        bool twentyFour;
        double hour, minute, second;
    };
    const Case cases[] = {
        {3, 0, 0, false, 90, 0, 0},    {15, 0, 0, false, 450, 0, 0}, {12, 0, 0, true, 180, 0, 0},
        {0, 0, 0, true, 0, 0, 0},      {1, 30, 45, false, 45, 180, 270}, {23, 59, 59, true, 359.75, 354, 354},
    };
    for (const Case& c : cases) {
        // The expected angles are whole numbers or end in .75, which a double holds exactly, so
        // they can be compared without a tolerance.
        HandAngles a = handAngles(c.h, c.m, c.s, c.twentyFour);
        EXPECT_EQ(a.hour, c.hour) << c.h << ":" << c.m;
        EXPECT_EQ(a.minute, c.minute) << c.h << ":" << c.m;
        EXPECT_EQ(a.second, c.second) << c.h << ":" << c.m;
    }
}

// ---- digits -------------------------------------------------------------------

// A strip of 13 cells of width 4 and height 2: cell i is colour {i, 100, 200}
// with its last column magenta.
Image digitStrip() {
    // Cells 0 to 9 are the digits, 10 is am, 11 is pm, and 12 holds the space in its left half and
    // the colon in its right. Red carries the cell and blue the column within it, so one pixel
    // tells where it was copied from.
    Image strip(52, 2);
    for (int x = 0; x < 52; ++x)
        for (int y = 0; y < 2; ++y)
            strip.at(x, y) = x % 4 == 3 ? Rgba{255, 0, 255, 255} : Rgba{uint8_t(x / 4), 100, uint8_t(200 + x % 4), 255};
    return strip;
}

TEST(ClockDigits, CellsAdvanceByTheirWidth) {
    Image canvas(40, 4, {9, 9, 9, 255});
    // The returned list holds the characters that have no cell in the strip; here there are none.
    std::vector<DigitTextCell> rest = drawDigits(canvas, "10:05 pm", digitStrip(), 1, 1);
    EXPECT_TRUE(rest.empty());
    // x: "1" 1, "0" 5, ":" 9 (2 columns of cell 12's right half, advance 2),
    // "0" 11, "5" 15, " " 19 (cell 12's left half, advance 2), "pm" 21 .. 24.
    struct Probe {
        int x;
        int cell;  // -1: untouched, -2: magenta column (untouched)
        int column;
    };
    const Probe probes[] = {
        {0, -1, 0},  {1, 1, 0},  {3, 1, 2},  {4, -2, 0}, {5, 0, 0},  {9, 12, 2}, {10, -2, 0},
        {11, 0, 0},  {15, 5, 0}, {17, 5, 2}, {19, 12, 0}, {20, 12, 1}, {21, 11, 0}, {23, 11, 2},
        {24, -2, 0}, {25, -1, 0},
    };
    for (const Probe& p : probes) {
        // Magenta is the strip's see-through colour, so a magenta column expects the same canvas
        // colour as a place that was never reached.
        Rgba expected = p.cell < 0 ? Rgba{9, 9, 9, 255} : Rgba{uint8_t(p.cell), 100, uint8_t(200 + p.column), 255};
        EXPECT_EQ(canvas.at(p.x, 1), expected) << "x " << p.x;
        EXPECT_EQ(canvas.at(p.x, 2), expected) << "x " << p.x;
        // The strip is 2 high and drawn from row 1, so row 0 has to stay as it was.
        EXPECT_EQ(canvas.at(p.x, 0), (Rgba{9, 9, 9, 255})) << "above, x " << p.x;
    }
}

TEST(ClockDigits, OnlyTheFirstAmOrPmIsACellAndOtherCharactersAreText) {
    Image canvas(80, 3, {9, 9, 9, 255});
    // The second am is returned letter by letter, and each letter takes a full cell of 4. The two
    // bytes of é are one character and so one cell.
    std::vector<DigitTextCell> rest = drawDigits(canvas, "am amT\xc3\xa9", digitStrip(), 0, 0);
    // "am" 0..3, " " 4..5, "a" 6, "m" 10, "T" 14, "é" 18
    const std::vector<DigitTextCell> expected = {
        {"a", 6, 0, 4, 2}, {"m", 10, 0, 4, 2}, {"T", 14, 0, 4, 2}, {"\xc3\xa9", 18, 0, 4, 2}};
    EXPECT_EQ(rest, expected);
    // The first am was drawn from cell 10, whose number shows up as the red value.
    EXPECT_EQ(canvas.at(0, 0), (Rgba{10, 100, 200, 255}));
}

TEST(ClockDigits, PartlyOffTheCanvasIsCut) {
    // Drawn on a small canvas at (left, top), the digits are the crop of the
    // same digits drawn whole on a larger canvas.
    const ClockPoint places[] = {{-5, -1}, {30, 2}, {-60, 0}, {4, 3}, {0, -2}};
    for (ClockPoint at : places) {
        Image small(34, 4, {9, 9, 9, 255});
        Image large(134, 14, {9, 9, 9, 255});
        drawDigits(small, "12:34 am", digitStrip(), at.x, at.y);
        // The shift of 70 and 5 brings all the places fully onto the large canvas: -60 starts at
        // 10, and the 24 columns of text from 30 end before 124 of 134.
        drawDigits(large, "12:34 am", digitStrip(), at.x + 70, at.y + 5);
        Image crop(34, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 34; ++x) crop.at(x, y) = large.at(x + 70, y + 5);
        EXPECT_EQ(firstDifference(small, crop), "") << at.x << "," << at.y;
    }
}

TEST(ClockDigits, CellWidthIsRounded) {
    // 45 / 13 = 3.46: cells of 3; half cell round(1.5) = 2
    Image strip(45, 1);
    for (int x = 0; x < 45; ++x) strip.at(x, 0) = {uint8_t(x), 0, 0, 255};
    Image canvas(20, 1, {9, 9, 9, 255});
    drawDigits(canvas, "2:1", strip, 0, 0);
    // "2" at 0, ":" at 3 (column 38 only, advance 2), "1" at 5
    const uint8_t expected[] = {6, 7, 8, 38, 9, 3, 4, 5, 9};
    // Red is the source column, so the table shows what was copied. Cell 12 spans columns 36 to 38
    // and its right half starts at 38: the colon draws one column but advances 2, leaving canvas
    // column 4 at 9.
    for (int x = 0; x < 9; ++x) EXPECT_EQ(canvas.at(x, 0).r, expected[x]) << x;
}

// ---- frames -------------------------------------------------------------------

AnalogClockSettings lineClock() {
    // The hands are red, green and blue and share the pivot 20, 20. The values run show, width,
    // length, tail, colour, centre, and then the picture flag and picture. The longest hand, 18,
    // still fits the 40 by 40 face.
    AnalogClockSettings s;
    s.background = Image(40, 40, {200, 200, 200, 255});
    s.hands[formats::kHourHand] = {true, 3, 12, 2, 0x0000FF, 20, 20, false, {}};
    s.hands[formats::kMinuteHand] = {true, 2, 16, 0, 0x00FF00, 20, 20, false, {}};
    s.hands[formats::kSecondHand] = {true, 1, 18, 4, 0xFF0000, 20, 20, false, {}};
    return s;
}

TEST(ClockFrame, HandsAreDrawnInOrderOverTheFace) {
    AnalogClockSettings s = lineClock();
    ClockFrame frame = drawClockFrame(s, at(3, 10, 25), 0, false);
    Image expected(40, 40, {200, 200, 200, 255});
    // 3:10:25 gives 3 * 30 + 10 * 0.5 = 95 for the hour, 10 * 6 = 60 for the minute and 25 * 6 =
    // 150 for the second. The hands overlap at the centre, so drawing them in another order would
    // change the picture.
    const double angles[] = {95, 60, 150};
    for (int i = 0; i < 3; ++i) {
        const HandSettings& hand = s.hands[size_t(i)];
        HandLine line = handLine(hand, angles[i]);
        drawSmoothLine(expected, hand.colour, hand.width, line.tail, line.tip, angles[i]);
    }
    EXPECT_EQ(firstDifference(frame.picture, expected), "");
    // The time text is filled in even though the frame does not ask for it to be shown.
    EXPECT_EQ(frame.text, "03:10");
    EXPECT_FALSE(frame.showFontText);
}

TEST(ClockFrame, AfternoonHoursLookLikeTheMorning) {
    AnalogClockSettings s = lineClock();
    // Width 4 brings in the extra copies, which are chosen by angle: 15:00 is 450 degrees and must
    // pick those of 90.
    for (HandSettings& hand : s.hands) hand.width = 4;
    s.hands[formats::kMinuteHand].show = s.hands[formats::kSecondHand].show = false;
    EXPECT_EQ(firstDifference(drawClockFrame(s, at(15, 0, 0), 0, false).picture,
                              drawClockFrame(s, at(3, 0, 0), 0, false).picture),
              "");
    // 24 hours: down at noon, up at midnight
    Image noon = drawClockFrame(s, at(12, 0, 0), 0, true).picture;
    Image midnight = drawClockFrame(s, at(0, 0, 0), 0, true).picture;
    // The tip is 12 from the centre, at row 32 at noon and row 8 at midnight. The tail of 2 ends
    // far short of the probe on the other side, which therefore shows the bare face.
    EXPECT_EQ(noon.at(20, 31), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(noon.at(20, 9), (Rgba{200, 200, 200, 255}));
    EXPECT_EQ(midnight.at(20, 9), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(midnight.at(20, 31), (Rgba{200, 200, 200, 255}));
}

TEST(ClockFrame, PictureHandsTurnAndWideHandsAreSolid) {
    AnalogClockSettings s = lineClock();
    s.hands[formats::kHourHand].picture = test::patternImage(4, 12);
    s.hands[formats::kHourHand].usesPicture = true;
    s.hands[formats::kMinuteHand].width = 7;
    s.hands[formats::kSecondHand].usesPicture = true;  // without a picture: still a line
    ClockFrame frame = drawClockFrame(s, at(1, 30, 15), 0, false);
    Image expected(40, 40, {200, 200, 200, 255});
    // At 1:30 the hour hand stands at 30 + 15 = 45 degrees and turns about its centre at 20, 20.
    drawRotatedPicture(expected, s.hands[0].picture, 20, 20, 45);
    HandLine minute = handLine(s.hands[1], 180);
    // A hand of width 7 is drawn as one solid line, without the blended copies that narrower hands
    // get.
    drawWideLine(expected, s.hands[1].colour, 7, minute.tail, minute.tip);
    HandLine second = handLine(s.hands[2], 90);
    drawSmoothLine(expected, s.hands[2].colour, 1, second.tail, second.tip, 90);
    EXPECT_EQ(firstDifference(frame.picture, expected), "");
    // The hour picture turns by whole degrees: 1:01 is 30.5, drawn at 30 (halves to even).
    Image at101 = drawClockFrame(s, at(1, 1, 15), 0, false).picture;
    Image byHand(40, 40, {200, 200, 200, 255});
    drawRotatedPicture(byHand, s.hands[0].picture, 20, 20, 30);
    HandLine minute6 = handLine(s.hands[1], 6);
    drawWideLine(byHand, s.hands[1].colour, 7, minute6.tail, minute6.tip);
    // The seconds are 15 in both frames, so the second hand computed above can be used again.
    drawSmoothLine(byHand, s.hands[2].colour, 1, second.tail, second.tip, 90);
    EXPECT_EQ(firstDifference(at101, byHand), "");
}

TEST(ClockFrame, TheFaceIsTheMaskedBackgroundOnThePreviewColour) {
    // Every mask value against colours on both sides of the preview colour,
    // and a mask smaller than the background (opaque beyond it).
    AnalogClockSettings s;
    // With the hands hidden, the frame is nothing but the face and can be compared with the
    // composite as a whole.
    for (HandSettings& hand : s.hands) hand.show = false;
    s.background = Image(256, 6);
    // Columns from 200 on and row 5 lie outside the mask and test the opaque border.
    s.backgroundMask = Image(200, 5);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 256; ++x) {
            s.background.at(x, y) = {uint8_t(x * 37 + y * 101), uint8_t(255 - x), uint8_t(x * y), 255};
            // The steps of 51 per row carry red and green through all values from 0 to 255,
            // wrapping in the later rows. Blue runs differently, so the channel the mask is read
            // from makes a difference.
            if (x < 200 && y < 5) s.backgroundMask.at(x, y) = {uint8_t(x + 51 * y), uint8_t(x + 51 * y), uint8_t(x + y), 255};
        }
    for (uint32_t preview : {0u, 0x00FFFFFFu, 0x00804020u}) {
        Image expected = compositeMaskedOnColour({s.background, s.backgroundMask}, preview);
        EXPECT_EQ(firstDifference(drawClockFrame(s, at(1, 2, 3), preview, false).picture, expected), "") << preview;
    }
}

TEST(ClockFrame, FaceDigitsAndTopPicture) {
    AnalogClockSettings s;
    s.background = Image(30, 10, {255, 0, 255, 255});
    s.background.at(0, 0) = {10, 20, 30, 255};
    // The magenta background becomes transparent in the mask, which leaves the pixel at 0,0 as the
    // one opaque spot of the face.
    s.backgroundMask = formats::deriveMaskFromMagenta(s.background);
    for (HandSettings& hand : s.hands) hand.show = false;
    s.showDigital = true;
    s.format = "hh:mm";
    s.digitsPicture = digitStrip();
    s.digitalUsesPicture = true;
    s.digitalX = 2;
    s.digitalY = 3;
    s.topPicture = Image(2, 2, {0, 0, 0, 255});
    // The top picture takes its transparency from alpha and not from magenta. Placed at 28, 8 it
    // fills the corner of the 30 by 10 face, and this pixel lands on 29, 9.
    s.topPicture.at(1, 1) = {50, 60, 70, 0};
    s.topX = 28;
    s.topY = 8;
    ClockFrame frame = drawClockFrame(s, at(9, 7, 0), 0x00332211, false);
    EXPECT_EQ(frame.picture.at(0, 0), (Rgba{10, 20, 30, 255})) << "the opaque face";
    // The preview colour 0x00332211 has red in its low byte and so appears as 0x11, 0x22, 0x33.
    EXPECT_EQ(frame.picture.at(5, 1), (Rgba{0x11, 0x22, 0x33, 255})) << "transparent: the preview colour";
    EXPECT_EQ(frame.picture.at(2, 3), (Rgba{0, 100, 200, 255})) << "the first digit, 0 of 09";
    EXPECT_EQ(frame.picture.at(6, 3), (Rgba{9, 100, 200, 255})) << "9";
    EXPECT_EQ(frame.picture.at(28, 8), (Rgba{0, 0, 0, 255})) << "the top picture";
    EXPECT_EQ(frame.picture.at(29, 9), (Rgba{0x11, 0x22, 0x33, 255})) << "its transparent pixel";
    EXPECT_FALSE(frame.showFontText);
    EXPECT_EQ(frame.text, "09:07");

    // A strip of 13 pixels or the Text tab: the font display, nothing drawn.
    s.digitsPicture = Image(13, 2, {1, 1, 1, 255});
    ClockFrame text = drawClockFrame(s, at(9, 7, 0), 0x00332211, false);
    EXPECT_TRUE(text.showFontText);
    // The position set for the digits is handed on, so the caller can place the font text there.
    EXPECT_EQ(text.textX, 2);
    EXPECT_EQ(text.textY, 3);
    EXPECT_EQ(text.picture.at(2, 3), (Rgba{0x11, 0x22, 0x33, 255}));
    // A mask narrower than 4 pixels: the background as it is.
    s.backgroundMask = Image(3, 10, {255, 255, 255, 255});
    // Ignoring the mask makes the magenta itself visible where the preview colour stood before.
    EXPECT_EQ(drawClockFrame(s, at(9, 7, 0), 0x00332211, false).picture.at(5, 1), (Rgba{255, 0, 255, 255}));
}

}  // namespace
