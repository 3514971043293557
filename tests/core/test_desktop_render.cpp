// The desktop canvas drawing: wallpaper styles and effects, the objects'
// pictures, and the whole desktop checked pixel for pixel against a plain
// composition written out here, plus the kept pictures between redraws.
#include <gtest/gtest.h>

#include <cmath>

#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/graphics/calendar_layout.h"
#include "core/graphics/clock_preview.h"
#include "core/theme/analog_clock.h"
#include "core/theme/digital_clock.h"
#include "core/graphics/desktop_render.h"
#include "core/graphics/icon_draw.h"
#include "core/graphics/picture_effects.h"
#include "core/graphics/shape_preview.h"
#include "core/ini/ini_file.h"
#include "support/icon_builder.h"
#include "support/temp_folder.h"

using namespace kae;
using namespace kae::graphics;

namespace {

// The key colour. The expected pictures below skip pixels of this colour, so what lies behind
// shows. As a stored colour number, with red in the lowest byte, it is 255 + 255 * 65536 =
// 16711935, the value given as backcolor and to drawShapePreview.
constexpr Rgba kMagenta{255, 0, 255, 255};

// A picture whose pixels tell their place: red x * 40, green y * 40.
Image numbered(int w, int h) {
    // Sides must stay at 7 or less: x = 6 gives red 240, while x = 7 would give 280, which wraps
    // to 24 in a byte and no longer tells the place. The constant blue of 7 keeps these pixels
    // from ever equalling kMagenta.
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = Rgba{uint8_t(x * 40), uint8_t(y * 40), 7, 255};
    return out;
}

// Turns a numbered picture back into text: two digits a pixel, red / 40 then green / 40, with '|'
// between rows. The pixel at (2, 1) holds red 80 and green 40 and reads "21", so a moved pixel can
// be recognised in a failure message.
std::string rows(const Image& image) {
    std::string s;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) s += char('0' + image.at(x, y).r / 40) + std::string(1, char('0' + image.at(x, y).g / 40));
        s += y + 1 < image.height ? "|" : "";
    }
    return s;
}

// Text drawn as bars: line i fills row i of the box in the text colour.
struct BarPainter : TextPainter {
    // One entry for each drawText call, in the order of the calls, so a test can check both the
    // lines handed over and how many texts were drawn.
    std::vector<std::vector<std::string>> calls;
    void drawText(Image& picture, const theme::CanvasRect& box, const std::vector<std::string>& lines,
                  const TextStyle& style, TextAlign) override {
        // Recorded before any clipping, so a text that leaves no pixel in the picture is still
        // counted.
        calls.push_back(lines);
        for (size_t i = 0; i < lines.size(); ++i)
            for (int64_t x = box.left; x < box.right(); ++x) {
                int64_t y = box.top + int64_t(i);
                // The x loop already stays inside the box, so only its bottom needs a check here.
                // Two lines in a box one pixel high fill just the first row, which the composed
                // desktop test relies on for its placeholder.
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height && y < box.bottom())
                    picture.at(int(x), int(y)) = rgbaFromColorRef(style.colour);
            }
    }
};

}  // namespace

TEST(DesktopRender, EffectsFlipAndMirror) {
    // The odd width leaves a middle column that mirroring keeps: bit 4 copies the left column over
    // the right and gives 00 10 00, bit 8 does the reverse and gives 20 10 20. Bits 16 and 32 do
    // the same with the top and bottom rows.
    Image p = numbered(3, 2);  // 00 10 20 | 01 11 21
    struct Case {
        int bits;
        const char* rows;
    } const cases[] = {
        {0, "001020|011121"},  {1, "201000|211101"}, {2, "011121|001020"}, {3, "211101|201000"},
        {4, "001000|011101"},  {8, "201020|211121"}, {16, "001020|001020"}, {32, "011121|011121"},
        {1 | 4, "201020|211121"},  // flipped first, then the left half mirrored
        {64, "001020|011121"},     // bits no effect stands for
    };
    // For 1 | 4 the order matters: flipping gives 20 10 00 and mirroring its left half then gives
    // 20 10 20. Mirrored first, the row would be 00 10 00 and the flip would not change it.
    for (const Case& c : cases) EXPECT_EQ(rows(applyPictureEffects(p, c.bits)), c.rows) << c.bits;
}

TEST(DesktopRender, WallpaperStylesPlaceThePicture) {
    Image wall = numbered(2, 2);
    // '.' is the background, else the wallpaper pixel's red and green place.
    auto drawn = [&](int style, int W, int H, const Image& picture) {
        // Red 250 is no multiple of 40, so a pixel left untouched cannot be taken for one of the
        // wallpaper's.
        Image canvas(W, H, Rgba{250, 250, 250, 255});
        drawWallpaperStyle(canvas, picture, style);
        std::string s;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                Rgba p = canvas.at(x, y);
                s += p.r == 250 ? ".." : std::string{char('0' + p.r / 40), char('0' + p.g / 40)};
            }
            s += y + 1 < H ? "|" : "";
        }
        return s;
    };
    // For the 2 x 2 wallpaper on 4 x 3, centring leaves (4 - 2) / 2 = 1 column at the left and (3
    // - 2) / 2 = 0 rows above. Fitted by width on 4 x 6 it grows to 4 x 4, and the two spare rows
    // go below, half and half, or above for styles 3, 4 and 5. Styles 6 to 8 do the same with two
    // spare columns on 6 x 4.
    struct Case {
        int style, W, H;
        const char* rows;
    } const cases[] = {
        {0, 4, 3, "..0010..|..0111..|........"},  // centred, spare room halved downwards
        {1, 3, 3, "001000|011101|001000"},        // tiled from the corner
        {2, 4, 2, "00001010|01011111"},           // stretched
        {3, 4, 6, "00001010|00001010|01011111|01011111|........|........"},  // fit by width, top
        {4, 4, 6, "........|00001010|00001010|01011111|01011111|........"},  // centre
        {5, 4, 6, "........|........|00001010|00001010|01011111|01011111"},  // bottom
        {6, 6, 4, "00001010....|00001010....|01011111....|01011111...."},    // fit by height, left
        {7, 6, 4, "..00001010..|..00001010..|..01011111..|..01011111.."},
        {8, 6, 4, "....00001010|....00001010|....01011111|....01011111"},
        {12, 4, 3, "..0010..|..0111..|........"},  // a stored style no item stands for: centred
    };
    // The last check in this test has a negative offset: a 3 x 3 picture on a single pixel starts
    // at (1 - 3) / 2 = -1, so its middle pixel, "11", is the one that shows.
    for (const Case& c : cases) EXPECT_EQ(drawn(c.style, c.W, c.H, wall), c.rows) << "style " << c.style;
    // A picture larger than the desktop, centred: cut on both sides.
    EXPECT_EQ(drawn(0, 1, 1, numbered(3, 3)), "11");
}

TEST(DesktopRender, BlendingRoundsHalvesToEven) {
    // The three pixels take the two ends of the alpha range and one value between: alpha 0 must
    // leave the canvas as it is, even under a white overlay, and alpha 255 must replace it.
    Image canvas(3, 1, Rgba{0, 100, 200, 255});
    Image over(3, 1);
    over.at(0, 0) = {255, 255, 255, 0};
    over.at(1, 0) = {255, 255, 255, 255};
    // Each channel lies one above the canvas, so each would move by 0.2 and rounds back to its old
    // value. Rounding upwards would lighten the canvas a little with every faint layer.
    over.at(2, 0) = {1, 101, 201, 51};  // (1 * 51) / 255 = 0.2
    blendOnto(canvas, over, 0, 0);
    EXPECT_EQ(canvas.at(0, 0), (Rgba{0, 100, 200, 255}));
    EXPECT_EQ(canvas.at(1, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(canvas.at(2, 0), (Rgba{0, 100, 200, 255}));
    Image half(1, 1, Rgba{0, 0, 0, 255});
    // 1.494 must become 1, not 2, and the result stays opaque although the overlay's alpha is 127:
    // blending onto an opaque canvas never makes it see-through.
    blendOnto(half, Image(1, 1, Rgba{255, 1, 3, 127}), 0, 0);  // 127.0, 0.498, 1.494
    EXPECT_EQ(half.at(0, 0), (Rgba{127, 0, 1, 255}));

    // Onto a see-through picture first and that onto a colour gives what
    // blending straight onto the colour gives, within the rounding.
    struct Layer {
        Rgba under, over;
    } const layers[] = {{{0, 0, 0, 0}, {255, 0, 0, 128}},
                        {{0, 0, 255, 100}, {255, 0, 0, 128}},
                        {{10, 200, 30, 1}, {90, 9, 250, 254}}};
    // The renderer may draw an object onto a see-through picture and blend that onto the desktop
    // later, so both orders must agree. For red at alpha 128 over nothing, on green, both ways
    // come to red 128 and green 127.
    for (const Layer& l : layers) {
        Image picture(1, 1, l.under), straight(1, 1, Rgba{0, 255, 0, 255});
        // Here the canvas itself has an alpha below 255, so blendOnto has to work out a combined
        // alpha as well as the colours. The case with alpha 1 under 254 is the one where an error
        // in that weighting shows most.
        blendOnto(picture, Image(1, 1, l.over), 0, 0);
        blendOnto(straight, Image(1, 1, l.under), 0, 0);
        blendOnto(straight, Image(1, 1, l.over), 0, 0);
        Image composed(1, 1, Rgba{0, 255, 0, 255});
        blendOnto(composed, picture, 0, 0);
        Rgba a = composed.at(0, 0), b = straight.at(0, 0);
        // The two ways round a different number of times, so a sum of 3 over the channels is
        // allowed, which is one step for each.
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3)
            << int(l.over.a) << " over " << int(l.under.a) << ": " << int(a.r) << "," << int(a.g) << "," << int(a.b);
    }
}

// The whole form: colour, a flipped wallpaper centred, then a picture, a
// shape, a button off the left edge, a text block and an HTML view off the
// bottom right, each put together here pixel by pixel.
TEST(DesktopRender, TheComposedDesktopMatchesAPlainComposition) {
    test::TempFolder theme;
    const int W = 12, H = 10;
    Image wall = numbered(5, 4);
    // The lambda runs at once and turns the encoder's bytes into the std::string that write takes.
    theme.write("w.bmp", [&] { auto b = formats::encodeBmp(wall); return std::string(b.begin(), b.end()); }());
    Image pic = numbered(3, 2);
    // The form draws this picture with effect 1, flipped left to right, so the key pixel at (0, 1)
    // lands in the right column: with the object at (1, 1) it is canvas pixel (3, 2), where the
    // form's colour must show. The file is written as P.bmp but named p.bmp in the form, so the
    // lookup has to ignore case.
    pic.at(0, 1) = kMagenta;
    theme.write("P.bmp", [&] { auto b = formats::encodeBmp(pic); return std::string(b.begin(), b.end()); }());
    Image state = numbered(3, 2);
    // With the button at x = -1 this key pixel lands on canvas pixel (1, 7), inside the visible
    // part, so the cut at the left edge and the key colour are both put to the test.
    state.at(2, 0) = kMagenta;
    theme.write("b.btn3", [&] {
        // All three states hold the same picture, so the result does not depend on which state the
        // desktop draws.
        auto b = formats::encodeButtonStripFile({state, state, state});
        return std::string(b.begin(), b.end());
    }());
    // The colour 1189905 is red 17, green 40 and blue 18, since 17 + 40 * 256 + 18 * 65536 gives
    // that number. The text block's backcolor is the key colour, so only its text shows. The HTML
    // view needs 13 x 11 pixels from the corner and loses its last column and row on the 12 x 10
    // form.
    const std::string form = "[form1]\ntype=10\nwidthf=12\nheightf=10\ncolor=1189905\n"
                             "wallpaper=w.bmp\nwallpaper style=0\nwallpaper eff=2\n"
                             "[picture_1]\ntype=3\nx=1\ny=1\npicture=p.bmp\npic eff=1\n"
                             "[shape_1]\ntype=16\nx=6\ny=2\nwidth=4\nheight=3\ncolor=255\nborder width=1\n"
                             "[button_1]\ntype=1\nx=-1\ny=7\npicture=b.btn3\n"
                             "[text_1]\ntype=18\nx=0\ny=5\nwidth=3\nheight=3\nbackcolor=16711935\n"
                             "text=ab%cd%\nfontcolor1=65535\n"
                             "[html_1]\ntype=17\nx=8\ny=6\nwidth=5\nheight=5\n";
    theme.write("form1.ini", form);

    BarPainter painter;
    DesktopRenderer renderer(theme.folder(), &painter);
    // The screen size passed in differs from the form's own widthf and heightf on purpose of the
    // check below: the composed picture must come out as 12 x 10.
    DesktopDrawing drawing = renderer.draw("form1", {1024, 768});
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // entry, so an empty list is no danger here.
    EXPECT_TRUE(drawing.problems.empty()) << drawing.problems.front();
    ASSERT_EQ(drawing.objects.size(), 5u);
    Image composed = composeDesktop(drawing);

    ini::IniFile file = ini::IniFile::fromBytes("form1.ini", form);
    // The shape is taken from its own drawing function instead of being worked out here, so this
    // test covers where it stands and how its key colour is treated, not how it looks.
    Image shape = drawShapePreview(readShapeLook(file, "shape_1"), 4, 3, theme.folder(), 16711935);
    Image expected(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The layers are applied from back to front, each one overwriting p. The five objects
            // do not overlap, so their order among themselves plays no part; what counts is that
            // they come after the colour and the wallpaper.
            Rgba p = rgbaFromColorRef(1189905);
            int wx = x - 3, wy = y - 3;  // (12 - 5) / 2, (10 - 4) / 2
            // Wallpaper effect 2 turns the picture upside down, hence row 3 - wy: canvas row 3
            // shows wallpaper row 3 and canvas row 6 shows row 0.
            if (wx >= 0 && wx < 5 && wy >= 0 && wy < 4) p = wall.at(wx, 3 - wy);
            int px = x - 1, py = y - 1;
            if (px >= 0 && px < 3 && py >= 0 && py < 2 && pic.at(2 - px, py) != kMagenta) p = pic.at(2 - px, py);
            int sx = x - 6, sy = y - 2;
            if (sx >= 0 && sx < 4 && sy >= 0 && sy < 3 && shape.at(sx, sy) != kMagenta) p = shape.at(sx, sy);
            int bx = x + 1, by = y - 7;
            if (bx >= 0 && bx < 3 && by >= 0 && by < 2 && state.at(bx, by) != kMagenta) p = state.at(bx, by);
            // The block starts at y = 5 and BarPainter fills one row for each of its two lines,
            // over the block's width of 3. The third row of the block stays empty.
            if (x < 3 && (y == 5 || y == 6)) p = rgbaFromColorRef(65535);
            int hx = x - 8, hy = y - 6;
            if (hx >= 0 && hy >= 0) {
                bool border = hx == 0 || hy == 0 || hx == 4 || hy == 4;
                // The border test has to come first: the corner, where hx + hy is 0, would
                // otherwise count as hatching.
                Rgba s = border ? kPlaceholderBorder : (hx + hy) % 8 == 0 ? kPlaceholderHatch : kPlaceholderShade;
                // Works out the blend anew in floating point instead of calling blendOnto, so an
                // error there cannot cancel itself out. The cast to a byte cuts off the fraction,
                // which is why 0.5 is added first.
                auto mix = [&](uint8_t d, uint8_t c) { return uint8_t(std::floor(d + (c - d) * s.a / 255.0 + 0.5)); };
                p = Rgba{mix(p.r, s.r), mix(p.g, s.g), mix(p.b, s.b), 255};
                // This pixel is the painter's and replaces the blended shade outright. It is
                // canvas pixel (10, 8), and the second line of the placeholder's text falls below
                // the box.
                if (hx == 2 && hy == 2) p = kPlaceholderBorder;  // the painter's 1 x 1 text box
            }
            expected.at(x, y) = p;
        }
    ASSERT_EQ(composed.width, W);
    ASSERT_EQ(composed.height, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) EXPECT_EQ(composed.at(x, y), expected.at(x, y)) << x << "," << y;
    // The text block's lines and the placeholder's section and caption reached the painter.
    ASSERT_EQ(painter.calls.size(), 2u);
    // The '%' at the end of "ab%cd%" closes the second line and does not start an empty third one.
    // The text block comes before the HTML view here, so a change in the drawing order shows up as
    // swapped calls.
    EXPECT_EQ(painter.calls[0], (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(painter.calls[1], (std::vector<std::string>{"html_1", "HTML view (placeholder)"}));
}

// The first object section of a file is the front-most object: where
// objects overlap it shows, and the taskbar stands in front of them all.
TEST(DesktopRender, TheFirstSectionStandsInFront) {
    test::TempFolder theme;
    theme.write("desktop0.ini", "[desktop0]\ntype=0\ncolor=0\n"
                                "[shape_1]\ntype=16\nx=2\ny=2\nwidth=6\nheight=6\ncolor=255\n"
                                "[shape_2]\ntype=16\nx=4\ny=4\nwidth=6\nheight=6\ncolor=65280\n"
                                "[shape_3]\ntype=16\nx=0\ny=0\nwidth=12\nheight=12\ncolor=16711680\n"
                                "[taskbar]\ntype=11\ny=9\nwidth=12\nheight=3\n");
    DesktopRenderer renderer(theme.folder());
    DesktopDrawing d = renderer.draw("desktop0", {12, 12});
    ASSERT_EQ(d.objects.size(), 4u);
    const Image composed = composeDesktop(d);
    // The nested choice goes from front to back and takes the first shape that covers the pixel:
    // (5, 5) lies in all three and must be red, (8, 8) lies outside shape_1 and must be green.
    for (int y = 0; y < 9; ++y)  // above the taskbar, which takes the clicks below
        for (int x = 0; x < 12; ++x) {
            Rgba want = x >= 2 && x < 8 && y >= 2 && y < 8 ? Rgba{255, 0, 0, 255}
                        : x >= 4 && x < 10 && y >= 4         ? Rgba{0, 255, 0, 255}
                                                           : Rgba{0, 0, 255, 255};
            EXPECT_EQ(composed.at(x, y), want) << x << "," << y;
        }
    // Each number is used as both x and y, so the hits run down the diagonal. At (10, 10) the
    // taskbar, rows 9 to 11, must win over shape_3, which covers the same point.
    const std::pair<int, const char*> hits[] = {{5, "shape_1"}, {8, "shape_2"}, {1, "shape_3"}, {10, "taskbar"}};
    for (const auto& [at, section] : hits) {
        std::optional<size_t> hit = theme::objectAt(d.objects, at, at);
        ASSERT_TRUE(hit) << at;
        EXPECT_EQ(d.objects[*hit].geometry.section, section) << at;
    }
}

TEST(DesktopRender, ARedrawDrawsOnlyWhatChanged) {
    test::TempFolder theme;
    theme.write("p.bmp", [&] { auto b = formats::encodeBmp(numbered(2, 2)); return std::string(b.begin(), b.end()); }());
    const std::string head = "[desktop1]\ntype=0\ncolor=0\n[picture_1]\ntype=3\npicture=p.bmp\n";
    theme.write("desktop1.ini", head + "[shape_1]\ntype=16\ncolor=255\n");
    DesktopRenderer renderer(theme.folder());
    // Keeping `first` alive matters for the whole test: it holds its pictures through shared
    // pointers, so a newly drawn picture cannot get the address of an old one and be taken for it.
    DesktopDrawing first = renderer.draw("desktop1", {64, 48});
    DesktopDrawing again = renderer.draw("desktop1", {64, 48});
    ASSERT_EQ(first.pictures.size(), 2u);
    EXPECT_EQ(again.background, first.background);
    // This compares pointers, not pixels: equal means the renderer handed out the kept picture and
    // did not draw a second one.
    EXPECT_EQ(again.pictures, first.pictures);

    theme.write("desktop1.ini", head + "[shape_1]\ntype=16\ncolor=65280\n");
    DesktopDrawing recoloured = renderer.draw("desktop1", {64, 48});
    EXPECT_EQ(recoloured.background, first.background);
    EXPECT_EQ(recoloured.pictures[0], first.pictures[0]);
    EXPECT_NE(recoloured.pictures[1], first.pictures[1]);
    // The point is in the shape's own coordinates, not the desktop's. Row 50 lies below the 48
    // rows of the desktop, so the picture must be drawn at its full size even where it is cut
    // later.
    EXPECT_EQ(recoloured.pictures[1]->at(50, 50), (Rgba{0, 255, 0, 255}));
    // The three are the background, the bitmap of picture_1 and the green shape. A count of 4
    // would mean that each edit leaves its old picture behind.
    EXPECT_EQ(renderer.keptPictures(), 3u) << "the old shape picture is dropped";

    // Only the bitmap is rewritten here, not the INI file, so a renderer that watched the INI text
    // alone would go on showing the 2 x 2 picture.
    theme.write("p.bmp", [&] { auto b = formats::encodeBmp(numbered(3, 3)); return std::string(b.begin(), b.end()); }());
    DesktopDrawing repainted = renderer.draw("desktop1", {64, 48});
    EXPECT_NE(repainted.pictures[0], first.pictures[0]) << "the picture file changed";
    EXPECT_EQ(repainted.objects[0].rect.width, 3);
    EXPECT_EQ(repainted.background, first.background);
}

TEST(DesktopRender, DamagedFilesAreNamedAndLeftOut) {
    test::TempFolder theme;
    // The leading "BM" is what a bitmap starts with, so the file gets past a look at its first
    // bytes and has to fail in the decoding itself.
    theme.write("bad.bmp", "BMnot a bitmap");
    theme.write("desktop2.ini", "[desktop2]\ntype=0\ncolor=255\nwallpaper=bad.bmp\n"
                                "[shape_1]\ntype=16\npicture=bad.bmp\n[picture_1]\ntype=3\npicture=bad.bmp\n");
    DesktopRenderer renderer(theme.folder());
    DesktopDrawing d = renderer.draw("desktop2", {20, 10});
    // The same damaged file is used by the wallpaper, the shape and the picture, and each use must
    // report it. The check allows more than three reports but none that fails to name the file.
    EXPECT_GE(d.problems.size(), 3u);
    for (const std::string& p : d.problems) EXPECT_NE(p.find("bad.bmp"), std::string::npos) << p;
    Image composed = composeDesktop(d);
    // The far corner is read because one damaged picture must not stop the rest of the drawing:
    // the desktop's color=255, which is red, still fills the canvas.
    EXPECT_EQ(composed.at(19, 9), (Rgba{255, 0, 0, 255})) << "the colour stays";
}

TEST(DesktopRender, TheTaskbarOfDesktopZeroStandsOnEveryDesktop) {
    test::TempFolder theme;
    // The tray is hidden by visible=0, so the taskbar is the one object desktop0 adds. Its section
    // has no x, and the expected rectangle starts at 0.
    theme.write("desktop0.ini", "[desktop0]\ntype=0\n[taskbar]\ntype=11\ny=40\nwidth=64\nheight=8\n"
                                "[tray]\ntype=12\nvisible=0\n");
    theme.write("desktop1.ini", "[desktop1]\ntype=0\n[button_1]\ntype=1\n");
    theme.write("form1.ini", "[form1]\ntype=10\n");
    DesktopRenderer renderer(theme.folder());
    for (const char* file : {"desktop0", "desktop1"}) {
        DesktopDrawing d = renderer.draw(file, {64, 48});
        ASSERT_FALSE(d.objects.empty());
        // desktop1.ini has no taskbar section of its own, so drawing it has to read desktop0.ini
        // too. The taskbar comes first in the list because the first object is the front-most one.
        EXPECT_EQ(d.objects.front().geometry.section, "taskbar") << file << ": in front of the objects";
        EXPECT_EQ(d.objects.front().rect, (theme::CanvasRect{0, 40, 64, 8}));
    }
    EXPECT_TRUE(renderer.draw("form1", {64, 48}).objects.empty());
    // The desktop panel is a window of its own, without them.
    theme.write("desktop0.ini", "[desktop0]\ntype=0\npanelmode=1\nwidthf=30\nheightf=20\n"
                                "[taskbar]\ntype=11\ny=40\nwidth=64\nheight=8\n");
    EXPECT_TRUE(renderer.draw("desktop0", {64, 48}).objects.empty());
    // Without their sections there is no taskbar or tray (nor a button taken for one).
    theme.write("desktop0.ini", "[desktop0]\ntype=0\n");
    EXPECT_TRUE(renderer.draw("desktop0", {64, 48}).objects.empty());
    // What remains is desktop1's own button. The same renderer is used throughout, so the taskbar
    // it drew earlier must not outlive the section in desktop0.ini.
    EXPECT_EQ(renderer.draw("desktop1", {64, 48}).objects.size(), 1u);
}

// A calendar without its file: the layout of its page at the stored size for
// the day given, its fills drawn here over the form's colour; texts need fonts.
TEST(DesktopRender, CalendarsAreLaidOutAsTheirPageLaysThemOut) {
    test::TempFolder theme;
    theme.write("form2.ini", "[form2]\ntype=10\nwidthf=90\nheightf=100\ncolor=65793\n"
                             "[calendar_1]\ntype=30\nx=5\ny=6\nwidth=70\nheight=80\nshowg=0\nmonth=105\n");
    DesktopRenderer renderer(theme.folder());
    // The day is set before drawing so that the result does not hang on the machine's date. The
    // stored month 105 then shows as May of that day's year, as the check of scene.shown states.
    renderer.setToday({2026, 12, 21});
    DesktopDrawing drawing = renderer.draw("form2", {1024, 768});
    ASSERT_EQ(drawing.objects.size(), 1u);
    EXPECT_EQ(drawing.objects[0].rect, (theme::CanvasRect{5, 6, 70, 80}));
    Image composed = composeDesktop(drawing);

    CalendarLayoutInput in;
    in.settings.width = 70;
    in.settings.height = 80;
    // These settings repeat the keys of the INI text by hand: width, height, month=105, and
    // showg=0 as no grid. Change one side and the other has to follow.
    in.monthKey = 105;
    in.show.grid = false;
    in.today = {2026, 12, 21};
    // The layout needs text sizes even when no text is drawn, so this painter draws nothing and
    // leaves measuring to the base class.
    struct Fonts : TextPainter {
        void drawText(Image&, const theme::CanvasRect&, const std::vector<std::string>&, const TextStyle&,
                      TextAlign) override {}
    } measuring;
    CalendarScene scene = layOutCalendar(in, [&](theme::CalendarFontRole, std::string_view text) {
        return measuring.measure(TextStyle{}, text);
    });
    EXPECT_EQ(scene.shown, (theme::DisplayedMonth{2026, 5}));
    Image expected(90, 100, rgbaFromColorRef(65793));
    // Only fills are copied, in the order the scene lists them, so a later one covers an earlier
    // one. Each is cut to the scene's image and then moved by the image's offset and the
    // calendar's place at (5, 6).
    for (const CalendarDraw& op : scene.image)
        if (op.kind == CalendarDraw::Kind::Fill)
            for (int y = std::max(op.top, 0); y < std::min(op.bottom, scene.imageHeight); ++y)
                for (int x = std::max(op.left, 0); x < std::min(op.right, scene.imageWidth); ++x)
                    expected.at(5 + scene.imageX + x, 6 + scene.imageY + y) = rgbaFromColorRef(op.colour);
    EXPECT_EQ(composed.pixels, expected.pixels);

    // The month shown is still May, so the new picture must come from the day being part of what
    // the renderer compares, not from a different page.
    renderer.setToday({2026, 12, 22});
    EXPECT_NE(renderer.draw("form2", {1024, 768}).pictures[0], drawing.pictures[0]) << "another day, drawn again";
}

// A button's icon keeps its own alpha on the desktop: at its offsets from the
// picture's corner, or from the label when there is no picture.
TEST(DesktopRender, ButtonIconsKeepTheirAlpha) {
    test::TempFolder theme;
    test::IconPixels half;
    half.width = half.height = 16;
    // The left half is opaque blue and the right half is red at alpha 128, so one icon shows both
    // a plain copy and a real blend.
    half.pixel = [](int x, int) { return x < 8 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 128}; };
    std::vector<uint8_t> ico = test::makeIco({test::icoImage(test::makeIconImage(half), 16, 16, 32)});
    theme.write("i.ico", std::string(ico.begin(), ico.end()));
    // The first button stands at (2, 3) and its icon offsets are 4 and 5, so the icon's corner is
    // at (6, 8) on the form. The second has the same icon and differs by showicon=0.
    theme.write("form1.ini", "[form1]\ntype=10\nwidthf=60\nheightf=40\ncolor=65280\n"
                             "[button_1]\ntype=1\nx=2\ny=3\nwidth=30\nheight=30\nicon=i.ico\nsmallicon=1\n"
                             "x icon=4\ny icon=5\n"
                             "[button_2]\ntype=1\nx=40\ny=0\nicon=i.ico\nsmallicon=1\nshowicon=0\n");
    DesktopRenderer renderer(theme.folder());
    Image composed = composeDesktop(renderer.draw("form1", {1024, 768}));
    // As the icon drawer composites it straight onto the green, give or take the rounding.
    Image direct(16, 16, Rgba{0, 255, 0, 255});
    ASSERT_TRUE(graphics::drawIcon(theme.file("i.ico").string(), 0, 16, direct, 0, 0).drawn);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The renderer draws the icon onto a see-through picture and blends that later, while
            // `direct` holds it blended in one go, so a small difference from rounding is allowed.
            Rgba got = composed.at(2 + 4 + x, 3 + 5 + y), want = direct.at(x, y);
            EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 2) << x << "," << y;
        }
    EXPECT_EQ(composed.at(2 + 4, 3 + 5), (Rgba{0, 0, 255, 255}));
    EXPECT_NE(composed.at(2 + 4 + 15, 3 + 5 + 15), (Rgba{0, 255, 0, 255})) << "the half-transparent part shows";
    EXPECT_EQ(composed.at(2 + 3, 3 + 5), (Rgba{0, 255, 0, 255})) << "left of the icon";
    EXPECT_EQ(composed.at(45, 5), (Rgba{0, 255, 0, 255})) << "showicon=0 draws none";
}

// What cannot show is not drawn: objects off the desktop, objects of absurd
// size (named), desktops beyond the largest canvas (cut).
TEST(DesktopRender, OnlyWhatCanShowIsDrawn) {
    test::TempFolder theme;
    // shape_1 runs from -200 to -100 and never reaches the form. shape_2 would take 400 million
    // pixels. shape_3 runs from column 4000 to 4199 and so crosses the edge of the canvas at 4096.
    theme.write("form1.ini", "[form1]\ntype=10\nwidthf=100000\nheightf=20\n"
                             "[shape_1]\ntype=16\nx=-200\nwidth=100\n"
                             "[shape_2]\ntype=16\nwidth=20000\nheight=20000\n"
                             "[shape_3]\ntype=16\nx=4000\nwidth=200\nheight=10\n");
    DesktopRenderer renderer(theme.folder());
    DesktopDrawing d = renderer.draw("form1", {1024, 768});
    EXPECT_EQ(d.size, (theme::CanvasSize{theme::kMaxCanvasSide, 20}));
    ASSERT_EQ(d.pictures.size(), 3u);
    // An object that is not drawn keeps an empty pointer in its place, so pictures and objects can
    // be used with the same index. Being off the desktop is no problem to report, being too large
    // is.
    EXPECT_FALSE(d.pictures[0]);
    EXPECT_FALSE(d.pictures[1]);
    ASSERT_TRUE(d.pictures[2]);
    EXPECT_EQ(d.pictures[2]->width, 200) << "drawn whole, cut where it is composited";
    ASSERT_EQ(d.problems.size(), 1u);
    EXPECT_EQ(d.problems[0], "[shape_2]: 20000 x 20000 pixels is too large to draw");
    EXPECT_EQ(theme::objectAt(d.objects, 5, 5), std::optional<size_t>(1)) << "still chosen by a click";
    Image composed = composeDesktop(d);
    // The last column of the canvas is column 95 of shape_3's picture. It has no colour key and
    // takes the default one.
    EXPECT_EQ(composed.at(4095, 5), rgbaFromColorRef(graphics::shapedefault::Colour));
    // Without its file a desktop falls back on the size passed in, with each side cut to 4096.
    EXPECT_EQ(renderer.draw("desktop9", {9000, 9000}).size, (theme::CanvasSize{4096, 4096})) << "a missing file";
}

// An analog clock is its face at the time given, the key colour of a face
// without a mask showing the desktop, as if drawn straight onto it.
TEST(DesktopRender, AnalogClocksShowTheirFaceAtTheTime) {
    test::TempFolder theme;
    // The stored width of 20 must not count, as the rectangle below is 100 x 100. With y = -3 the
    // top three rows of the face are cut off by the desktop.
    const std::string ini = "[desktop0]\ntype=0\ncolor=32768\n[aclock_1]\ntype=27\nx=7\ny=-3\nwidth=20\n";
    theme.write("desktop0.ini", ini);
    using namespace std::chrono;
    const local_seconds when = local_days{year{2026} / 12 / 21} + hours{10} + minutes{8} + seconds{30};
    DesktopRenderer renderer(theme.folder());
    renderer.setTime(when);
    DesktopDrawing d = renderer.draw("desktop0", {130, 110});
    ASSERT_EQ(d.objects.size(), 1u);
    EXPECT_EQ(d.objects[0].rect, (theme::CanvasRect{7, -3, 100, 100})) << "the drawn face's size";
    EXPECT_TRUE(d.problems.empty());
    Image composed = composeDesktop(d);

    ini::IniFile file = ini::IniFile::fromBytes("desktop0.ini", ini);
    // The reference frame is drawn with the desktop's colour 32768 behind it, so its soft edges
    // are already mixed with that colour. The renderer's picture gets mixed only when composited,
    // hence the tolerance below.
    Image frame = drawClockFrame(theme::olderClockSettings(theme.folder(), file, "aclock_1").settings, when, 32768,
                                 false)
                      .picture;
    ASSERT_EQ(frame.width, 100);
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 130; ++x) {
            Rgba want = rgbaFromColorRef(32768);
            int fx = x - 7, fy = y + 3;
            if (fx >= 0 && fy >= 0 && fx < 100 && fy < 100 && frame.at(fx, fy) != kMagenta) want = frame.at(fx, fy);
            Rgba got = composed.at(x, y);
            EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 3) << x << "," << y;
        }
    // Only the seconds change, so the time has to be part of what decides whether a kept picture
    // may be used again.
    renderer.setTime(when + seconds{1});
    EXPECT_NE(renderer.draw("desktop0", {130, 110}).pictures[0], d.pictures[0]) << "a second later, drawn again";
}

namespace {

// Text drawn as blocks: each line a block one pixel wide a character and
// three high, aligned in the box, clipped to the box and the picture.
struct BlockPainter : TextPainter {
    // Keeps what the renderer asked for, not what ended up as pixels, so a test can check the font
    // and the colour apart from the placing.
    struct Call {
        std::vector<std::string> lines;
        TextStyle style;
        theme::CanvasRect box;
    };
    std::vector<Call> calls;
    // This must agree with the blocks drawText fills, one pixel a character and three high,
    // because the renderer places text by these numbers. "10:08" measures 5 x 3.
    TextExtent measure(const TextStyle&, std::string_view text) override { return {int(text.size()), 3}; }
    void drawText(Image& picture, const theme::CanvasRect& box, const std::vector<std::string>& lines,
                  const TextStyle& style, TextAlign align) override {
        calls.push_back({lines, style, box});
        for (size_t i = 0; i < lines.size(); ++i) {
            // For text wider than the box, left falls outside it when centred or right-aligned,
            // and box.contains cuts the surplus. Three characters in a box 6 wide start at 0, 1 or
            // 3 for left, centre and right.
            int64_t w = int64_t(lines[i].size());
            int64_t left = align == TextAlign::Left     ? box.left
                           : align == TextAlign::Centre ? box.left + (box.width - w) / 2
                                                        : box.right() - w;
            for (int64_t y = box.top + 3 * int64_t(i); y < box.top + 3 * int64_t(i) + 3; ++y)
                for (int64_t x = left; x < left + w; ++x)
                    if (box.contains(x, y) && x >= 0 && y >= 0 && x < picture.width && y < picture.height)
                        picture.at(int(x), int(y)) = rgbaFromColorRef(style.colour);
        }
    }
    // Turned, the block stands on its corner: upwards from it at +90,
    // downwards and to its left at -90.
    void drawTextAt(Image& picture, int x, int y, std::string_view text, const TextStyle& style, int turn) override {
        // Four characters turned by 90 at (2, 5) fill columns 2 to 4 and rows 1 to 4; turned by
        // -90 at (5, 1) they fill the same block. The renderer must therefore pick a different
        // corner for each direction.
        const int w = int(text.size());
        const theme::CanvasRect block = turn == 90    ? theme::CanvasRect{x, y - w, 3, w}
                                        : turn == -90 ? theme::CanvasRect{x - 3, y, 3, w}
                                                      : theme::CanvasRect{x, y, w, 3};
        for (int64_t j = block.top; j < block.bottom(); ++j)
            for (int64_t i = block.left; i < block.right(); ++i)
                if (i >= 0 && j >= 0 && i < picture.width && j < picture.height)
                    picture.at(int(i), int(j)) = rgbaFromColorRef(style.colour);
    }
};

// Fills a w x h block at (x, y) of `image` in a colour, clipped to the image.
void fillBlock(Image& image, int x, int y, int w, int h, Rgba colour) {
    // Parts outside the image are skipped and a width or height of 0 or less fills nothing, so
    // callers need not cut their blocks first.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (i >= 0 && j >= 0 && i < image.width && j < image.height) image.at(i, j) = colour;
}

std::string bmpBytes(const Image& picture) {
    auto b = formats::encodeBmp(picture);
    return std::string(b.begin(), b.end());
}

}  // namespace

// The digital clock of desktop 0: its background where it stands and the
// time of its zone in its format centred over it (halves to the even pixel),
// against the same drawn here; its own font keys reach the painter.
TEST(DesktopRender, TheDigitalClockShowsTheTimeOfItsZoneOverItsPicture) {
    using namespace std::chrono;
    const local_seconds when = local_days{year{2026} / 12 / 21} + hours{10} + minutes{8} + seconds{30};
    // The offset is that of the local time, in minutes. 10:08 at +60 is 09:08 in UTC, which the
    // second row shows. At -300 it is 15:08 in UTC, and the third row shows twelve hours less. The
    // last row goes eleven hours back, over midnight into 20 December, so the date has to move
    // with the time.
    struct Case {
        const char* keys;
        int standardOffset;
        const char* text;
    } const cases[] = {
        {"", 60, "10:08"},
        {"format=hh:mm:ss\ntimezone=12\n", 60, "09:08:30"},
        {"format=hh:mm am/pm\ntimezone=24\n", -300, "03:08 am"},
        {"format=dd mmm yyyy  hh:mm\ntimezone=1\n", 0, "20 Dec 2026  23:08"},
    };
    const Image background = numbered(7, 6);
    for (const Case& c : cases) {
        test::TempFolder theme;
        // No key of the INI text names this file: the renderer finds the clock's picture by this
        // fixed name in the theme folder.
        theme.write("t_clock1.bmp", bmpBytes(background));
        theme.write("desktop0.ini", std::string("[desktop0]\ntype=0\ncolor=32768\n[clock]\nx=3\ny=2\n"
                                                "fontname=Tahoma\nfontsize=11\nfontstyle=BoldItalic\nfontcolor=255\n") +
                                        c.keys);
        BlockPainter painter;
        DesktopRenderer renderer(theme.folder(), &painter);
        // The time and the offset are set before draw, since both go into the text that is
        // asserted below.
        renderer.setTime(when);
        renderer.setStandardOffset(c.standardOffset);
        DesktopDrawing d = renderer.draw("desktop0", {16, 12});
        ASSERT_EQ(d.objects.size(), 1u) << c.text;
        EXPECT_EQ(d.objects[0].rect, (theme::CanvasRect{3, 2, 7, 6})) << "the picture's size";
        ASSERT_EQ(painter.calls.size(), 1u);
        EXPECT_EQ(painter.calls[0].lines, (std::vector<std::string>{c.text}));
        const TextStyle& style = painter.calls[0].style;
        // The single word BoldItalic has to set both flags, and fontcolor=255 is red.
        EXPECT_EQ(style, (TextStyle{"Tahoma", 11, true, true, 255}));

        Image expected(16, 12, rgbaFromColorRef(32768));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x) expected.at(3 + x, 2 + y) = background.at(x, y);
        int w = int(std::string(c.text).size());
        // "10:08" is 5 wide in a picture of 7, so it starts one pixel in, at x = 4. The height
        // leaves 3 / 2 = 1.5 rows, which goes to the even 2, so the text starts at y = 4.
        int left = 3 + theme::centredOffset(7, w), top = 2 + theme::centredOffset(6, 3);
        // Longer texts start left of the picture and are cut to its columns 3 to 9, so the clock
        // never paints beside its background.
        for (int y = top; y < top + 3; ++y)
            for (int x = std::max(left, 3); x < std::min(left + w, 10); ++x) expected.at(x, y) = Rgba{255, 0, 0, 255};
        Image composed = composeDesktop(d);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(composed.at(x, y), expected.at(x, y)) << c.text << " " << x << "," << y;
    }
}

// Without a picture (none, or the empty file its page writes) the clock
// takes its page's empty size; hidden, on another desktop or on the desktop
// panel it is not there. The next second draws it again.
TEST(DesktopRender, TheDigitalClockStandsOnDesktopZeroWhenShown) {
    using namespace std::chrono;
    const local_seconds when = local_days{year{2026} / 12 / 21} + hours{10} + minutes{8} + seconds{30};
    test::TempFolder theme;
    // This clock section is complete but stands on desktop 1, where it must be ignored.
    theme.write("desktop1.ini", "[desktop1]\ntype=0\n[clock]\ntype=13\n");
    BlockPainter painter;
    DesktopRenderer renderer(theme.folder(), &painter);
    renderer.setTime(when);
    renderer.setStandardOffset(0);
    struct Case {
        const char* desktop0;
        const char* picture;  // nullptr: no file
        size_t objects;
    } const cases[] = {
        {"[desktop0]\ntype=0\n[clock]\ny=5\n", nullptr, 1},
        {"[desktop0]\ntype=0\n[clock]\ny=5\nvisible=1\n", "", 1},
        {"[desktop0]\ntype=0\n[clock]\nvisible=0\n", nullptr, 0},
        {"[desktop0]\ntype=0\npanelmode=1\n[clock]\n", nullptr, 0},
        {"[desktop0]\ntype=0\n", nullptr, 0},
    };
    for (const Case& c : cases) {
        theme.write("desktop0.ini", c.desktop0);
        // Takes away the picture the case before may have left; a file that is not there is no
        // error for remove.
        std::filesystem::remove(theme.file("t_clock1.bmp"));
        if (c.picture) theme.write("t_clock1.bmp", c.picture);
        DesktopDrawing d = renderer.draw("desktop0", {400, 300});
        ASSERT_EQ(d.objects.size(), c.objects) << c.desktop0;
        EXPECT_TRUE(d.problems.empty()) << c.desktop0;
        if (!c.objects) continue;
        // Neither of the files that show a clock gives an x, and the expected place is then 200,
        // with y taken from the file.
        EXPECT_EQ(d.objects[0].rect, (theme::CanvasRect{200, 5, theme::kClockEmptyWidth, theme::kClockEmptyHeight}));
        const Image& picture = *d.pictures[0];
        EXPECT_EQ(picture.at(0, 0).a, 0) << "nothing but the time";
        int left = theme::centredOffset(theme::kClockEmptyWidth, 5), top = theme::centredOffset(theme::kClockEmptyHeight, 3);
        EXPECT_EQ(picture.at(left, top), (Rgba{0, 0, 0, 255}));
        // The pixel just left of the text is still see-through, so the text is laid straight onto
        // the desktop without a box behind it.
        EXPECT_EQ(picture.at(left - 1, top).a, 0);
    }
    EXPECT_TRUE(renderer.draw("desktop1", {400, 300}).objects.empty()) << "desktop 0 alone";
    theme.write("desktop0.ini", "[desktop0]\ntype=0\n[clock]\n");
    DesktopDrawing first = renderer.draw("desktop0", {400, 300});
    EXPECT_EQ(renderer.draw("desktop0", {400, 300}).pictures[0], first.pictures[0]);
    renderer.setTime(when + seconds{1});
    EXPECT_NE(renderer.draw("desktop0", {400, 300}).pictures[0], first.pictures[0]) << "a second later, drawn again";
    // Unlike the empty file in the cases above, which is no problem, a file with content that
    // cannot be read must be reported by name.
    theme.write("t_clock1.bmp", "BMnot a bitmap");
    DesktopDrawing damaged = renderer.draw("desktop0", {400, 300});
    ASSERT_EQ(damaged.problems.size(), 1u);
    EXPECT_NE(damaged.problems[0].find("t_clock1.bmp"), std::string::npos) << damaged.problems[0];
    ASSERT_EQ(damaged.objects.size(), 1u) << "the time still shows";
}

// Text blocks and button labels carry their shadow colour one pixel right
// and down under the text; the key colour (their default) is no shadow.
TEST(DesktopRender, ShadowsLieOnePixelUnderTheirText) {
    // textX and textY are the text's place inside the object. In the case with alignment=3, three
    // characters in a width of 6 start at 3; with alignment=2, two characters in 7 start at 2. A
    // shadowcolor of 0 is black and does draw a shadow, so zero must not be read as "none".
    struct Case {
        const char* section;
        int x, y, w, h;
        std::optional<Rgba> fill;  // the object's own background
        int textX, textY, textW;
        std::optional<Rgba> shadow;
    } const cases[] = {
        {"[text_1]\ntype=18\nx=1\ny=1\nwidth=6\nheight=5\nbackcolor=16776960\nshadowcolor=255\n"
         "fontcolor1=65280\ntext=abc%\n",
         1, 1, 6, 5, Rgba{0, 255, 255, 255}, 0, 0, 3, Rgba{255, 0, 0, 255}},
        {"[text_1]\ntype=18\nx=1\ny=1\nwidth=6\nheight=5\nbackcolor=16776960\nalignment=3\n"
         "fontcolor1=65280\ntext=abc%\n",
         1, 1, 6, 5, Rgba{0, 255, 255, 255}, 3, 0, 3, std::nullopt},
        {"[text_1]\ntype=18\nx=2\ny=3\nwidth=7\nheight=4\nbackcolor=16776960\nalignment=2\nshadowcolor=0\n"
         "fontcolor1=65280\ntext=ab%\n",
         2, 3, 7, 4, Rgba{0, 255, 255, 255}, 2, 0, 2, Rgba{0, 0, 0, 255}},
        {"[button_1]\ntype=1\nx=3\ny=2\nwidth=8\nheight=6\ntext=go\nx label=2\ny label=1\nshadow=16711680\n"
         "fontcolor1=65280\n",
         3, 2, 8, 6, std::nullopt, 2, 1, 2, Rgba{0, 0, 255, 255}},
        {"[button_1]\ntype=1\nx=3\ny=2\nwidth=8\nheight=6\ntext=go\nx label=2\ny label=1\nfontcolor1=65280\n", 3,
         2, 8, 6, std::nullopt, 2, 1, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        test::TempFolder theme;
        theme.write("form1.ini", std::string("[form1]\ntype=10\nwidthf=12\nheightf=10\ncolor=8421504\n") + c.section);
        BlockPainter painter;
        DesktopRenderer renderer(theme.folder(), &painter);
        Image composed = composeDesktop(renderer.draw("form1", {1024, 768}));

        // Starts from the form's grey, 8421504 being 128 in each channel, so an object without a
        // background of its own lets the form show.
        Image object(c.w, c.h, Rgba{128, 128, 128, 255});
        if (c.fill) fillBlock(object, 0, 0, c.w, c.h, *c.fill);
        // The shadow is cut at the object's right edge: a text that reaches the edge has a shadow
        // one pixel narrower than itself.
        if (c.shadow) fillBlock(object, c.textX + 1, c.textY + 1, std::min(c.textW, c.w - c.textX - 1), 3, *c.shadow);
        // The text goes on after the shadow and hides most of it. For "abc" at (0, 0) the shadow
        // stays visible in column 3 and row 3 only.
        fillBlock(object, c.textX, c.textY, c.textW, 3, Rgba{0, 255, 0, 255});
        Image expected(12, 10, Rgba{128, 128, 128, 255});
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) expected.at(c.x + x, c.y + y) = object.at(x, y);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) EXPECT_EQ(composed.at(x, y), expected.at(x, y)) << c.section << x << "," << y;
    }
}

// A turned label takes the box of its turned text from its offsets, as the
// Button page's preview turns it, and its shadow turns with it: one pixel
// right and up at +90, left and down at -90. Other flags leave it flat.
TEST(DesktopRender, TurnedLabelsTurnWithTheirShadow) {
    // The label "abcd" measures 4 x 3 flat and 3 x 4 turned, and in each case the offsets 2 and 1
    // give the top left corner of the box after turning.
    struct Case {
        const char* flags;
        theme::CanvasRect text, shadow;  // in the button
    } const cases[] = {
        {"1", {2, 1, 3, 4}, {1, 2, 3, 4}},  // 270 degrees: downwards
        {"2", {2, 1, 3, 4}, {3, 0, 3, 4}},  // 90 degrees: upwards
        {"0", {2, 1, 4, 3}, {3, 2, 4, 3}},
        {"3", {2, 1, 4, 3}, {3, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        test::TempFolder theme;
        theme.write("form1.ini", std::string("[form1]\ntype=10\nwidthf=14\nheightf=12\ncolor=8421504\n"
                                             "[button_1]\ntype=1\nx=3\ny=1\nwidth=10\nheight=10\ntext=abcd\n"
                                             "x label=2\ny label=1\nshadow=16711680\nfontcolor1=65280\ntextflags=") +
                                     c.flags + "\n");
        BlockPainter painter;
        DesktopRenderer renderer(theme.folder(), &painter);
        Image composed = composeDesktop(renderer.draw("form1", {1024, 768}));

        Image expected(14, 12, Rgba{128, 128, 128, 255});
        // The button's place (3, 1) is added to both blocks, and the shadow has to be filled first
        // because the two overlap.
        fillBlock(expected, 3 + int(c.shadow.left), 1 + int(c.shadow.top), int(c.shadow.width), int(c.shadow.height),
                  Rgba{0, 0, 255, 255});
        fillBlock(expected, 3 + int(c.text.left), 1 + int(c.text.top), int(c.text.width), int(c.text.height),
                  Rgba{0, 255, 0, 255});
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) EXPECT_EQ(composed.at(x, y), expected.at(x, y)) << c.flags << ": " << x << "," << y;
    }
}

// A second on, only the clocks are drawn again: those that look different
// are named, everything else keeps its picture, and compositing their places
// alone gives the desktop composited whole.
TEST(DesktopRender, ClocksAloneAreDrawnAgainAtTheNextSecond) {
    test::TempFolder theme;
    theme.write("desktop0.ini", "[desktop0]\ntype=0\ncolor=32768\n[shape_1]\ntype=16\nx=2\ny=2\nwidth=20\nheight=20\n"
                                "color=255\n[aclock_1]\ntype=27\nx=10\ny=-3\n[shape_2]\ntype=16\nx=60\ny=50\nwidth=30\n"
                                "height=30\ncolor=16711680\n[clock]\nx=0\ny=100\nformat=hh:mm:ss\n");
    using namespace std::chrono;
    const local_seconds when = local_days{year{2026} / 12 / 21} + hours{10} + minutes{8} + seconds{30};
    // The digital clock's text changes each second, but "hh:mm:ss" is always eight characters, so
    // its block looks the same. That is why redrawClocks below may name only the analog clock.
    BlockPainter painter;  // the same blocks for every second of the digital clock
    DesktopRenderer renderer(theme.folder(), &painter);
    renderer.setTime(when);
    DesktopDrawing d = renderer.draw("desktop0", {130, 130});
    ASSERT_EQ(d.objects.size(), 4u);
    ASSERT_EQ(d.objects[2].geometry.section, "aclock_1");  // behind the digital clock and shape_1
    // Copies the shared pointers, because redrawClocks changes d in place; the copies also keep
    // the old pictures alive for comparing.
    const std::vector<std::shared_ptr<const Image>> before = d.pictures;
    const size_t kept = renderer.keptPictures();
    Image composed = composeDesktop(d);

    EXPECT_TRUE(renderer.redrawClocks(d).empty()) << "the same second";
    renderer.setTime(when + seconds{1});
    // The result holds indexes into d.objects. The digital clock at index 0 was due as well but
    // looks the same, so it is not named.
    EXPECT_EQ(renderer.redrawClocks(d), std::vector<size_t>{2});
    EXPECT_NE(d.pictures[2], before[2]);
    EXPECT_NE(d.pictures[2]->pixels, before[2]->pixels);
    for (size_t i : {1u, 3u}) EXPECT_EQ(d.pictures[i], before[i]) << i;
    // The new face takes the place of the old one; otherwise a clock left running would add a
    // picture every second.
    EXPECT_EQ(renderer.keptPictures(), kept) << "the second before is not kept";
    EXPECT_TRUE(d.problems.empty());

    const Image part = composeArea(d, d.objects[2].rect);
    const theme::CanvasRect area = onDesktop(d, d.objects[2].rect);
    // The face stands at y = -3, so three of its 100 rows are lost and the area starts at row 0
    // with a height of 97.
    EXPECT_EQ(area, (theme::CanvasRect{10, 0, 100, 97}));
    // Pastes the new area into the desktop composited a second earlier. It matches the whole only
    // if composeArea also draws shape_1 in front of the face and shape_2 behind it.
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) composed.at(int(area.left) + x, int(area.top) + y) = part.at(x, y);
    const Image whole = composeDesktop(d);
    EXPECT_EQ(composed.pixels, whole.pixels);

    // Any part, on the desktop or partly off it, is that part of the whole.
    for (const theme::CanvasRect& r : {theme::CanvasRect{-5, -5, 30, 200}, theme::CanvasRect{0, 0, 130, 130},
                                       theme::CanvasRect{70, 55, 200, 3}, theme::CanvasRect{140, 0, 5, 5}}) {
        // The rectangle (-5, -5, 30, 200) is cut to 25 x 130 at the corner, and (70, 55, 200, 3)
        // to 60 x 3. The one at x = 140 lies beyond the desktop, so there is no pixel to compare,
        // and the sizes must still agree.
        const theme::CanvasRect on = onDesktop(d, r);
        const Image p = composeArea(d, r);
        ASSERT_EQ(p.width, int(on.width));
        ASSERT_EQ(p.height, int(on.height));
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                EXPECT_EQ(p.at(x, y), whole.at(int(on.left) + x, int(on.top) + y)) << r.left << "," << r.top;
    }
}
