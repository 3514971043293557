// Shape skins, wallpapers and the shape preview, pixel for pixel against a
// second, plain implementation written here: it makes the whole picture and
// runs every loop from its start, where the code under test computes only
// the part of the picture that lands on the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vshape.h"
#include "core/image/rounding.h"
#include "core/graphics/shape_preview.h"
#include "core/graphics/shape_skin.h"
#include "core/ini/ini_file.h"
#include "support/picture_builder.h"
#include "support/shape_skin_builder.h"

using namespace kae;
using formats::ShapeSkin;

namespace {

constexpr uint32_t kShape = 0x00336699;    // the shape colour
constexpr uint32_t kPreview = 0x00102030;  // the preview colour
const Rgba kMagenta{255, 0, 255, 255};

// ---- the plain implementation --------------------------------------------

struct Picture {
    int64_t width, height;
    std::vector<Rgba> pixels;
    Picture(int64_t w, int64_t h, Rgba fill) : width(w), height(h), pixels(size_t(w * h), fill) {}
    Rgba& at(int64_t x, int64_t y) { return pixels[size_t(y * width + x)]; }

    void fill(int64_t l, int64_t t, int64_t r, int64_t b, Rgba c) {
        c.a = 255;
        for (int64_t y = t; y < b; ++y)
            for (int64_t x = l; x < r; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height) at(x, y) = c;
    }
    // Pictures with alpha blend by it; the others leave magenta out.
    void draw(const Image& p, int64_t x0, int64_t y0) {
        bool alpha = p.source == ImageSource::Png &&
                     (p.pngColorType == PngColorType::RgbAlpha || p.pngColorType == PngColorType::GrayAlpha);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                int64_t tx = x0 + x, ty = y0 + y;
                if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                Rgba s = p.at(x, y);
                Rgba& d = at(tx, ty);
                if (!alpha) {
                    if (!(s.r == 255 && s.g == 0 && s.b == 255)) d = {s.r, s.g, s.b, 255};
                    continue;
                }
                auto mix = [&](int over, int under) {
                    return uint8_t(under + roundHalfEven(double(over - under) * s.a / 255.0));
                };
                d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
            }
    }
};

// The skin as a whole width x height picture, step by step.
Picture referenceSkin(const ShapeSkin& skin, int64_t W, int64_t H, uint32_t shape, uint32_t preview) {
    Picture p(std::max<int64_t>(W, 0), std::max<int64_t>(H, 0), rgbaFromColorRef(preview));
    if (W <= 0 || H <= 0) return p;
    auto piece = [&](int i) -> const Image& { return skin.pieces[size_t(i - 1)]; };
    auto there = [&](int i) { return piece(i).width >= 2; };
    auto w = [&](int i) { return int64_t(piece(i).width); };
    auto h = [&](int i) { return int64_t(piece(i).height); };
    int64_t e = there(2) ? h(2) : 0, f = there(8) ? h(8) : 0, g = there(4) ? w(4) : 0, m = there(6) ? w(6) : 0;
    int64_t l = there(1) ? std::max(w(1), g) : g;
    int64_t r = there(9) ? std::max(w(9), m) : m;
    int64_t o = there(1) ? std::max(h(1), e) : e;
    int64_t u = there(9) ? std::max(h(9), f) : f;
    auto none = [&](std::initializer_list<int> pieces) {
        for (int i : pieces)
            if (there(i)) return false;
        return true;
    };
    if (none({4, 5, 6, 7, 8, 9}) && there(3)) r = w(3);
    if (none({4, 5, 6, 1, 2, 3}) && there(7)) l = w(7);
    if (none({1, 5, 2, 4, 8, 7}) && h(3) > 1) o = h(3);
    if (none({3, 2, 6, 5, 8, 9}) && h(7) > 1) u = h(7);
    Rgba fill = rgbaFromColorRef(preview);
    if (!there(5)) {
        fill = rgbaFromColorRef(shape);
        p.fill(g, e, W - m, H - f, fill);
    } else {
        for (int64_t y = e; y < H - f; y += h(5))
            for (int64_t x = g; x < W - m; x += w(5)) p.draw(piece(5), x, y);
        if (f > 0) p.fill(0, H - f, W, H, fill);
        if (m > 0) p.fill(W - m, 0, W, H, fill);
    }
    if (there(6)) {
        for (int64_t y = o; y < H - u; y += h(6)) p.draw(piece(6), W - w(6), y);
        if (u > 0) p.fill(W - w(6), H - u, W, H, fill);
    }
    if (there(4)) {
        for (int64_t y = o; y < H - u; y += h(4)) p.draw(piece(4), 0, y);
        if (u > 0) p.fill(0, H - u, w(4), H, fill);
    }
    if (there(8)) {
        for (int64_t x = l; x < W - r; x += w(8)) p.draw(piece(8), x, H - h(8));
        if (r > 0) p.fill(W - r, H - h(8), W, H, fill);
    }
    if (there(2)) {
        for (int64_t x = l; x < W - r; x += w(2)) p.draw(piece(2), x, 0);
        if (r > 0) p.fill(W - r, 0, W, h(2), fill);
    }
    if (there(1)) p.draw(piece(1), 0, 0);
    if (there(3)) p.draw(piece(3), W - w(3), 0);
    if (there(7)) p.draw(piece(7), 0, H - h(7));
    if (there(9)) p.draw(piece(9), W - w(9), H - h(9));
    return p;
}

// The picture onto the canvas at (left, top), magenta left out.
void putKeyed(Picture& p, Image& canvas, int64_t left, int64_t top) {
    for (int64_t y = 0; y < p.height; ++y)
        for (int64_t x = 0; x < p.width; ++x) {
            int64_t cx = left + x, cy = top + y;
            Rgba c = p.at(x, y);
            if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
            if (c.r == 255 && c.g == 0 && c.b == 255) continue;
            canvas.at(int(cx), int(cy)) = {c.r, c.g, c.b, 255};
        }
}

// The page's preview, as its steps say.
Image referencePreview(const graphics::ShapeLook& look, int boxW, int boxH, const ShapeSkin* skin,
                       const Image* tile) {
    Image preview(boxW, boxH, rgbaFromColorRef(kPreview));
    int64_t W = look.fullWidth ? boxW : look.width, H = look.fullHeight ? boxH : look.height;
    if (W <= 0 || H <= 0) return preview;
    Picture p(W, H, kMagenta);
    if (!look.transparent) {
        if (skin) {
            Picture s = referenceSkin(*skin, W, H, look.colour, kPreview);
            for (size_t i = 0; i < s.pixels.size(); ++i)
                if (!(s.pixels[i].r == 255 && s.pixels[i].g == 0 && s.pixels[i].b == 255)) p.pixels[i] = s.pixels[i];
        } else if (tile) {
            for (int64_t y = 0; y < H; y += tile->height)
                for (int64_t x = 0; x < W; x += tile->width) p.draw(*tile, x, y);
        } else if (look.wallpaper.empty()) {
            p.fill(0, 0, W, H, rgbaFromColorRef(look.colour));
        }
    }
    int64_t b = look.borderWidth;
    if (b > 0) {
        p.fill(0, 0, W, b, rgbaFromColorRef(look.borderColour));
        p.fill(0, 0, b, H, rgbaFromColorRef(look.borderColour));
        for (int64_t i = 1; i <= b; ++i) {
            for (int64_t y = i; y < H; ++y) p.fill(W - i, y, W - i + 1, y + 1, rgbaFromColorRef(look.borderColour2));
            for (int64_t x = i; x < W; ++x) p.fill(x, H - i, x + 1, H - i + 1, rgbaFromColorRef(look.borderColour2));
        }
    }
    putKeyed(p, preview, 0, 0);
    return preview;
}

// ---- fixtures --------------------------------------------------------------

ShapeSkin skinOf(const std::vector<uint8_t>& bytes) {
    return formats::decodeShapeSkin(bytes.data(), bytes.size(), "test.vshape");
}

bool diagonalHole(int x, int y) { return x == y; }

// Pieces of distinct sizes, each with a magenta hole on its diagonal.
std::array<Image, 9> distinctPieces() {
    const int sizes[9][2] = {{5, 4}, {3, 2}, {6, 5}, {2, 3}, {4, 3}, {3, 4}, {4, 6}, {5, 3}, {7, 2}};
    std::array<Image, 9> pieces;
    for (size_t i = 0; i < 9; ++i)
        pieces[i] = test::skinPiece(sizes[i][0], sizes[i][1], uint8_t(30 + 25 * i), diagonalHole);
    return pieces;
}

std::array<Image, 9> onlyThese(const std::array<Image, 9>& from, const std::vector<int>& present) {
    std::array<Image, 9> pieces;
    pieces.fill(test::placeholderPiece());
    for (int i : present) pieces[size_t(i - 1)] = from[size_t(i - 1)];
    return pieces;
}

Image drawn(const ShapeSkin& skin, int canvasW, int canvasH, int64_t left, int64_t top, int64_t W, int64_t H,
            uint32_t preview = kPreview) {
    Image canvas(canvasW, canvasH, Rgba{1, 2, 3, 255});
    graphics::drawShapeSkin(skin, canvas, left, top, W, H, kShape, preview);
    return canvas;
}

Image expected(const ShapeSkin& skin, int canvasW, int canvasH, int64_t left, int64_t top, int64_t W, int64_t H,
               uint32_t preview = kPreview) {
    Image canvas(canvasW, canvasH, Rgba{1, 2, 3, 255});
    Picture p = referenceSkin(skin, W, H, kShape, preview);
    putKeyed(p, canvas, left, top);
    return canvas;
}

// The rows of a picture as letters, for messages: the first differing pixel.
std::string firstDifference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y))) {
                std::ostringstream out;
                Rgba p = a.at(x, y), q = b.at(x, y);
                out << "at " << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b) << " "
                    << int(p.a) << " instead of " << int(q.r) << " " << int(q.g) << " " << int(q.b) << " " << int(q.a);
                return out.str();
            }
    return "";
}

#define EXPECT_SAME_PICTURE(actual, wanted, what) EXPECT_EQ(firstDifference(actual, wanted), "") << (what)

}  // namespace

// Pieces all 2 x 2, the smallest that count.
std::array<Image, 9> smallestPieces() {
    std::array<Image, 9> pieces;
    for (size_t i = 0; i < 9; ++i) pieces[i] = test::skinPiece(2, 2, uint8_t(30 + 25 * i), diagonalHole);
    return pieces;
}

// Corners smaller than the edges beside them.
std::array<Image, 9> smallCornerPieces() {
    std::array<Image, 9> pieces = distinctPieces();
    for (size_t corner : {0, 2, 6, 8}) pieces[corner] = test::skinPiece(2, 2, uint8_t(200 + corner), diagonalHole);
    for (size_t edge : {1, 3, 5, 7}) pieces[edge] = test::skinPiece(4, 5, uint8_t(100 + edge), diagonalHole);
    return pieces;
}

// Every combination of present pieces that the rules tell apart, at sizes
// from smaller than the corners to several tiles, stored every way; the
// absent pieces 1 pixel wide and 1 or 4 pixels tall (the single-column rules
// look at the heights of corners whether they are present or not).
TEST(ShapeSkinDrawing, AgreesWithThePlainStepsForEverySetOfPieces) {
    const std::vector<std::vector<int>> sets = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9}, {5}, {1, 2, 3}, {7, 8, 9}, {1, 4, 7}, {3, 6, 9}, {1, 3, 7, 9},
        {1, 3, 5, 7, 9}, {2, 4, 6, 8}, {2, 8}, {4, 6}, {1}, {9}, {3}, {7}, {}, {1, 2, 3, 5}, {2, 5, 8},
        {4, 7}, {6, 9}, {3, 6}, {1, 4}, {4}, {6},
    };
    const int64_t sizes[][2] = {{1, 1}, {3, 2}, {9, 7}, {13, 11}, {31, 17}, {40, 40}};
    for (const std::array<Image, 9>& family : {distinctPieces(), smallestPieces(), smallCornerPieces()})
        for (const Image& absent : {test::placeholderPiece(), test::skinPiece(1, 4, 99)})
            for (test::PieceFile file : {test::PieceFile::PngRgb, test::PieceFile::Bmp24, test::PieceFile::PngRgba})
                for (const auto& set : sets) {
                    std::array<Image, 9> pieces;
                    pieces.fill(absent);
                    for (int i : set) pieces[size_t(i - 1)] = family[size_t(i - 1)];
                    ShapeSkin skin = skinOf(test::makeShapeSkin(pieces, file));
                    for (const auto& size : sizes) {
                        std::ostringstream what;
                        what << "pieces";
                        for (int i : set) what << " " << i;
                        what << " of " << family[0].width << " px, absent ones " << absent.height << " tall, at "
                             << size[0] << "x" << size[1] << " stored " << int(file);
                        EXPECT_SAME_PICTURE(drawn(skin, 48, 44, 2, 3, size[0], size[1]),
                                            expected(skin, 48, 44, 2, 3, size[0], size[1]), what.str());
                    }
                }
}

// A skin with only the centre piece tiles it over the whole rectangle.
TEST(ShapeSkinDrawing, CentreOnlyTilesTheWholeRectangle) {
    Image centre = test::skinPiece(3, 2, 200);
    std::array<Image, 9> pieces;
    pieces.fill(test::placeholderPiece());
    pieces[4] = centre;
    ShapeSkin skin = skinOf(test::makeShapeSkin(pieces, test::PieceFile::PngRgb));
    Image canvas = drawn(skin, 10, 7, 0, 0, 10, 7);
    Image wanted(10, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) wanted.at(x, y) = centre.at(x % 3, y % 2);
    EXPECT_SAME_PICTURE(canvas, wanted, "centre only");
}

// Only the three top pieces: the top edge runs between the corners and
// stops at the top-right corner's width (under the corner's holes the shape
// colour shows, not the edge); below it the shape colour.
TEST(ShapeSkinDrawing, ThreeTopPiecesDrawTheEdgeBetweenTheCorners) {
    Image left = test::skinPiece(4, 3, 10), top = test::skinPiece(3, 2, 90),
          right = test::skinPiece(5, 3, 170, diagonalHole);
    std::array<Image, 9> pieces;
    pieces.fill(test::placeholderPiece());
    pieces[0] = left, pieces[1] = top, pieces[2] = right;
    ShapeSkin skin = skinOf(test::makeShapeSkin(pieces, test::PieceFile::PngRgb));
    const int W = 20, H = 6;
    Image canvas = drawn(skin, W, H, 0, 0, W, H);
    Image wanted(W, H, rgbaFromColorRef(kShape));
    for (int x = 4; x < W - 5; ++x)
        for (int y = 0; y < 2; ++y) wanted.at(x, y) = top.at((x - 4) % 3, y);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) wanted.at(x, y) = left.at(x, y);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != y) wanted.at(W - 5 + x, y) = right.at(x, y);
    EXPECT_SAME_PICTURE(canvas, wanted, "three top pieces");
}

// 1-pixel placeholders for the edges: the four corners over the filled
// centre, no trace of the placeholders.
TEST(ShapeSkinDrawing, PlaceholderEdgesLeaveTheCornersOverTheCentre) {
    std::array<Image, 9> all = distinctPieces();
    for (bool withCentre : {false, true}) {
        std::array<Image, 9> pieces = onlyThese(all, {1, 3, 7, 9});
        if (withCentre) pieces[4] = test::skinPiece(2, 2, 240);
        ShapeSkin skin = skinOf(test::makeShapeSkin(pieces, test::PieceFile::Bmp24));
        const int W = 16, H = 14;
        Image canvas = drawn(skin, W, H, 0, 0, W, H);
        Image wanted(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                wanted.at(x, y) = withCentre ? pieces[4].at(x % 2, y % 2) : rgbaFromColorRef(kShape);
        auto corner = [&](const Image& c, int x0, int y0) {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    if (x != y) wanted.at(x0 + x, y0 + y) = c.at(x, y);  // the diagonal is its magenta hole
        };
        corner(all[0], 0, 0);
        corner(all[2], W - all[2].width, 0);
        corner(all[6], 0, H - all[6].height);
        corner(all[8], W - all[8].width, H - all[8].height);
        EXPECT_SAME_PICTURE(canvas, wanted, withCentre ? "with a centre piece" : "without one");
    }
}

// Magenta inside the skin's picture is transparent on the canvas: the
// preview colour shows where pieces have holes, and a magenta preview
// colour lets the canvas show through.
TEST(ShapeSkinDrawing, MagentaPreviewColourLetsTheCanvasShowThrough) {
    std::array<Image, 9> all = distinctPieces();
    ShapeSkin skin = skinOf(test::makeShapeSkin(onlyThese(all, {1, 2, 3, 5}), test::PieceFile::PngRgb));
    Image canvas = drawn(skin, 20, 12, 0, 0, 20, 12, kKeyColorRef);
    EXPECT_EQ(canvas.at(0, 0), (Rgba{1, 2, 3, 255}));  // the corner's hole
    EXPECT_SAME_PICTURE(canvas, expected(skin, 20, 12, 0, 0, 20, 12, kKeyColorRef), "magenta preview colour");
}

// Only the part on the canvas is made: a skin placed partly off the canvas,
// or far larger than it, gives the same pixels as the whole picture.
TEST(ShapeSkinDrawing, ClippedAndHugeSkinsMatchTheWholePicture) {
    ShapeSkin skin = skinOf(test::makeShapeSkin(distinctPieces(), test::PieceFile::PngRgba));
    struct Case {
        int64_t left, top, W, H;
    };
    for (Case c : {Case{-7, -5, 30, 25}, Case{20, 15, 30, 25}, Case{-40, 0, 30, 25}, Case{50, 50, 10, 10},
                   Case{3, 3, 0, 10}, Case{3, 3, 10, -4}, Case{-(100000 - 40), 2, 100000, 12},
                   Case{1, -(80000 - 30), 19, 80000}}) {
        std::ostringstream what;
        what << c.W << "x" << c.H << " at " << c.left << "," << c.top;
        EXPECT_SAME_PICTURE(drawn(skin, 40, 30, c.left, c.top, c.W, c.H),
                            expected(skin, 40, 30, c.left, c.top, c.W, c.H), what.str());
    }
    // Sizes no picture could hold cost no more than the canvas. The right
    // end of a skin 2^40 + 20 wide looks like that of one 96 wide: both
    // widths leave the same rest by the tile widths 3, 4 and 5.
    const int64_t huge = (int64_t(1) << 40) + 20;
    EXPECT_SAME_PICTURE(drawn(skin, 40, 30, 20 - huge, 0, huge, 30), expected(skin, 40, 30, 20 - 96, 0, 96, 30),
                        "2^40 + 20 wide");
}

// ---- the shape preview ------------------------------------------------------

namespace {

graphics::ShapeLook plainLook(int64_t w, int64_t h, int64_t border) {
    graphics::ShapeLook look;
    look.width = w;
    look.height = h;
    look.colour = kShape;
    look.borderColour = 0x0000ff00;
    look.borderColour2 = 0x000000ff;
    look.borderWidth = border;
    return look;
}

// A picture spelt as letters, one string a row.
Image spelt(const std::vector<std::string>& rows, const std::map<char, Rgba>& colours) {
    Image image(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.at(x, y) = colours.at(rows[size_t(y)][size_t(x)]);
    return image;
}

const std::map<char, Rgba> kLetters = {{'.', rgbaFromColorRef(kPreview)}, {'s', rgbaFromColorRef(kShape)},
                                       {'1', rgbaFromColorRef(0x0000ff00)}, {'2', rgbaFromColorRef(0x000000ff)}};

}  // namespace

// Border 0 draws none; border 3 gives three lines of each colour, meeting
// on the diagonals at the top-right and bottom-left corners.
TEST(ShapePreview, BordersMeetOnTheDiagonals) {
    EXPECT_SAME_PICTURE(graphics::drawShapePreview(plainLook(6, 4, 0), 8, 5, "/", kPreview),
                        spelt({"ssssss..", "ssssss..", "ssssss..", "ssssss..", "........"}, kLetters), "border 0");
    EXPECT_SAME_PICTURE(graphics::drawShapePreview(plainLook(9, 8, 3), 10, 9, "/", kPreview),
                        spelt({"111111111.",
                               "111111112.",
                               "111111122.",
                               "111sss222.",
                               "111sss222.",
                               "111222222.",
                               "112222222.",
                               "122222222.",
                               ".........."},
                              kLetters),
                        "border 3");
}

// A transparent shape with a border shows only the border; the inside is
// the preview colour.
TEST(ShapePreview, TransparentShapeShowsOnlyItsBorder) {
    graphics::ShapeLook look = plainLook(6, 5, 1);
    look.transparent = true;
    EXPECT_SAME_PICTURE(graphics::drawShapePreview(look, 7, 6, "/", kPreview),
                        spelt({"111111.", "1....2.", "1....2.", "1....2.", "122222.", "......."}, kLetters),
                        "transparent");
}

// Sizes, full width and full height, a border wider than the shape, and
// shapes larger than the box, against the plain steps.
TEST(ShapePreview, AgreesWithThePlainStepsForSizesAndFullToggles) {
    struct Case {
        int64_t w, h, border;
        bool fullWidth, fullHeight, transparent;
    };
    const Case cases[] = {
        {30, 20, 4, false, false, false}, {30, 20, 150, false, false, false}, {5, 5, 2, true, false, false},
        {5, 5, 2, false, true, false},    {5, 5, 2, true, true, true},        {500, 400, 7, false, false, false},
        {0, 20, 3, false, false, false},  {20, -1, 3, false, false, false},   {-5, -5, 3, true, true, false},
    };
    for (const Case& c : cases) {
        graphics::ShapeLook look = plainLook(c.w, c.h, c.border);
        look.fullWidth = c.fullWidth;
        look.fullHeight = c.fullHeight;
        look.transparent = c.transparent;
        std::ostringstream what;
        what << c.w << "x" << c.h << " border " << c.border << (c.fullWidth ? " full width" : "")
             << (c.fullHeight ? " full height" : "") << (c.transparent ? " transparent" : "");
        EXPECT_SAME_PICTURE(graphics::drawShapePreview(look, 64, 48, "/", kPreview),
                            referencePreview(look, 64, 48, nullptr, nullptr), what.str());
    }
    // A shape 2^40 wide shows as one 66 wide: its right border lines lie past the box either way.
    EXPECT_SAME_PICTURE(graphics::drawShapePreview(plainLook(int64_t(1) << 40, 30, 2), 64, 48, "/", kPreview),
                        referencePreview(plainLook(66, 30, 2), 64, 48, nullptr, nullptr), "2^40 wide");
}

// The wallpaper: a skin, a bitmap tiled with magenta transparent, a PNG
// tiled by its alpha, a name in quotes; a missing file, a picture 1 pixel
// wide and a file of another kind leave the shape unfilled.
TEST(ShapePreview, WallpapersFillTheShape) {
    test::ScratchFolder theme;
    std::vector<uint8_t> skinBytes = test::makeShapeSkin(distinctPieces(), test::PieceFile::PngRgb);
    test::writeBytes(theme.file("Frame.VSHAPE"), skinBytes);
    ShapeSkin skin = skinOf(skinBytes);
    Image bmpTile = test::skinPiece(5, 3, 77, diagonalHole);
    test::writeBytes(theme.file("tile.bmp"), formats::encodeBmp(bmpTile));
    Image pngTile = test::patternImage(4, 3);
    test::writeBytes(theme.file("glass.png"), formats::encodePng(pngTile));
    test::writeBytes(theme.file("thin.bmp"), formats::encodeBmp(Image(1, 5, {9, 9, 9, 255})));
    test::writeBytes(theme.file("picture.gif"), {'G', 'I', 'F', '8', '9', 'a'});
    std::vector<uint8_t> png = formats::encodePng(pngTile);
    const std::vector<uint8_t> pngBytes = png;
    pngTile = formats::decodePng(pngBytes.data(), pngBytes.size(), "glass.png");

    struct Case {
        std::string name;
        const ShapeSkin* skin;
        const Image* tile;
    };
    const Case cases[] = {
        {"frame.vshape", &skin, nullptr},
        {"\"Frame.vshape\"", &skin, nullptr},
        {theme.file("Frame.VSHAPE").string(), &skin, nullptr},
        {"tile.bmp", nullptr, &bmpTile},
        {"glass.png", nullptr, &pngTile},
        {"gone.png", nullptr, nullptr},
        {"gone.vshape", nullptr, nullptr},
        {"thin.bmp", nullptr, nullptr},
        {"picture.gif", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        for (int64_t border : {0, 2}) {
            graphics::ShapeLook look = plainLook(23, 17, border);
            look.wallpaper = c.name;
            EXPECT_SAME_PICTURE(graphics::drawShapePreview(look, 30, 20, theme.folder(), kPreview),
                                referencePreview(look, 30, 20, c.skin, c.tile), c.name + " border " + std::to_string(border));
        }
    }
}

// A damaged skin or picture stops the preview with the decoder's message
// naming the file.
TEST(ShapePreview, DamagedWallpaperStopsWithTheDecodersMessage) {
    test::ScratchFolder theme;
    std::vector<uint8_t> skinBytes = test::makeShapeSkin(distinctPieces(), test::PieceFile::PngRgb);
    skinBytes.resize(skinBytes.size() - 30);
    test::writeBytes(theme.file("cut.vshape"), skinBytes);
    test::writeBytes(theme.file("cut.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    for (const char* name : {"cut.vshape", "cut.png"}) {
        graphics::ShapeLook look = plainLook(10, 10, 0);
        look.wallpaper = name;
        try {
            graphics::drawShapePreview(look, 20, 20, theme.folder(), kPreview);
            ADD_FAILURE() << name << " was drawn";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

// The section as the page loads it: read defaults, the border width shown
// as 0 outside 0..100, only 1 making it transparent, full width and height
// from the align toggles, the integer message for a width that is none.
TEST(ShapePreview, SectionAsThePageShowsIt) {
    ini::IniFile empty = ini::IniFile::fromBytes("desktop0.ini", "[shape_1]\r\ntype=16\r\n");
    graphics::ShapeLook look = graphics::readShapeLook(empty, "shape_1");
    EXPECT_EQ(look.width, 100);
    EXPECT_EQ(look.height, 100);
    EXPECT_EQ(look.colour, 12632256u);
    EXPECT_EQ(look.borderColour, 16777215u);
    EXPECT_EQ(look.borderColour2, 8421504u);
    EXPECT_EQ(look.borderWidth, 0);
    EXPECT_FALSE(look.transparent || look.fullWidth || look.fullHeight);
    EXPECT_EQ(look.wallpaper, "");

    struct Case {
        const char* keys;
        int64_t border;
        bool transparent, fullWidth, fullHeight;
    };
    for (Case c : {Case{"border width=150\r\ntransparent=2\r\nalign=48", 0, false, true, true},
                   Case{"border width=-1\r\ntransparent=1\r\nalign=16", 0, true, true, false},
                   Case{"border width=100\r\ntransparent=01\r\nalign=70", 100, true, true, true},
                   Case{"border width=abc\r\ntransparent=yes\r\nalign=33", 0, false, false, true}}) {
        ini::IniFile file = ini::IniFile::fromBytes("desktop0.ini", std::string("[shape_1]\r\n") + c.keys + "\r\n");
        graphics::ShapeLook read = graphics::readShapeLook(file, "shape_1");
        EXPECT_EQ(read.borderWidth, c.border) << c.keys;
        EXPECT_EQ(read.transparent, c.transparent) << c.keys;
        EXPECT_EQ(read.fullWidth, c.fullWidth) << c.keys;
        EXPECT_EQ(read.fullHeight, c.fullHeight) << c.keys;
    }
    ini::IniFile bad = ini::IniFile::fromBytes("desktop0.ini", "[shape_1]\r\nwidth=abc\r\n");
    try {
        graphics::readShapeLook(bad, "shape_1");
        ADD_FAILURE() << "a width of abc was read";
    } catch (const UserError& e) {
        EXPECT_EQ(std::string(e.what()), "'abc' is not a valid integer value");
    }
}
