// Where objects stand on the desktop canvas, which one a click finds, and
// what a drag, a nudge or a resize writes into the position fields.
#include <gtest/gtest.h>

#include "core/ini/ini_file.h"
#include "core/theme/canvas_geometry.h"

using namespace kae;
using namespace kae::theme;

namespace {

// Section texts are built in memory, so each test shows the exact keys it depends on.
ini::IniFile iniText(const std::string& text) { return ini::IniFile::fromBytes("desktop0.ini", text); }

// Reads the keys as one section and places it, giving the geometry and the rectangle together as
// the hit, move and resize functions take them. `natural` stands for the size of a drawn picture
// or clock face; left empty, placement has to manage without it.
PlacedObject placed(const std::string& sectionText, CanvasSize container = {800, 600},
                    std::optional<CanvasSize> natural = {}) {
    ini::IniFile file = iniText("[o]\n" + sectionText);
    std::optional<ObjectGeometry> g = readObjectGeometry(file, "o", true);
    // EXPECT_TRUE only records the failure and runs on, so the next line must return before the
    // empty optional is dereferenced. The caller then compares an empty object and the rest of its
    // table still runs.
    EXPECT_TRUE(g) << sectionText;
    if (!g) return {};
    return {*g, placeObject(*g, container, natural)};
}

}  // namespace

// Each row is placed in 800 x 600. With align=16 the stored x=9 gives way to the indent: left is 3
// and the width 800 - 3 - 7 = 790. With align=33 the same happens vertically: top is 2 and the
// height 600 - 2 - 8 = 590, while the width keeps its default. align=48 holds both bits, 16 and
// 32; 800 - 900 would be negative, so the width stops at 1 while the left edge stays at 900.
TEST(CanvasGeometry, RectanglesFollowTheKeysOfEachKind) {
    struct Case {
        const char* keys;
        CanvasRect rect;
    } const cases[] = {
        {"type=1\n", {10, 10, 40, 40}},                                   // button defaults
        {"type=1\nx=5\ny=-7\nwidth=30\nheight=12\n", {5, -7, 30, 12}},   // as stored, off the edge too
        {"type=1\nx=abc\nwidth=0\n", {10, 10, 1, 40}},                   // no number: default; at least 1
        {"type=16\n", {0, 0, 100, 100}},                                  // shape defaults
        {"type=16\nx=9\nalign=16\nileft=3\niright=7\n", {3, 0, 790, 100}},  // full width less the indents
        {"type=18\ny=9\nalign=33\nitop=2\nibot=8\n", {0, 2, 200, 590}},    // full height on a text block
        {"type=16\nalign=48\nileft=900\n", {900, 0, 1, 600}},              // indents wider than the desktop
        {"type=1\nx=4\nalign=16\n", {4, 10, 40, 40}},     // a button never stretches: it stores anchors only
        {"type=1\nx=4\nalign=4\n", {4, 10, 40, 40}},      // right anchor: x is still the corner
        {"type=26\nx=1\nxf=60\nyf=70\nwidthf=90\nheightf=80\n", {60, 70, 90, 80}},  // lists use the f keys
        {"type=26\n", {50, 50, 160, 400}},
        {"type=24\nx=3\ny=4\nwidth=999\n", {3, 4, 160, 200}},  // theme lists: a frame of their own size
        {"type=19\n", {0, 0, 150, 20}},
        {"type=30\nx=7\nwidth=220\nheight=170\n", {7, 0, 220, 170}},
        {"type=3\nx=2\nwidth=50\nheight=60\nfixed=1\n", {2, 0, 50, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(placed(c.keys).rect, c.rect) << c.keys;
}

TEST(CanvasGeometry, PicturesAndClocksTakeTheirOwnSize) {
    // Without fixed=1 the picture's 120 x 80 wins over the stored 50 x 60; x is still read from
    // the keys.
    EXPECT_EQ(placed("type=3\nx=2\nwidth=50\nheight=60\n", {800, 600}, CanvasSize{120, 80}).rect,
              (CanvasRect{2, 0, 120, 80}));
    EXPECT_EQ(placed("type=3\nwidth=50\nheight=60\nfixed=1\n", {800, 600}, CanvasSize{120, 80}).rect,
              (CanvasRect{0, 0, 50, 60}));
    // An analog clock is its face: defaults 200, 100, and the drawn face of 100 x 100.
    EXPECT_EQ(placed("type=27\nx=5\ny=6\nwidth=50\nalign=110000\n", {800, 600}, CanvasSize{120, 90}).rect,
              (CanvasRect{5, 6, 120, 90}));
    EXPECT_EQ(placed("type=27\n").rect, (CanvasRect{200, 100, 100, 100}));
    // The size may be edited only where the keys decide it: never for this clock, and for a
    // picture only once fixed=1 makes width and height count.
    EXPECT_FALSE(placed("type=27\n").geometry.sizeEditable);
    EXPECT_FALSE(placed("type=3\n").geometry.sizeEditable);
    EXPECT_TRUE(placed("type=3\nfixed=1\n").geometry.sizeEditable);
}

// Here align=11001 is read by its decimal digits, not as a sum of bits. As bits, 11001 would
// include both 16 and 32 and stretch the height as well, yet the expected bar keeps its height of
// 24.
TEST(CanvasGeometry, TaskbarAndTrayUseTheDecimalAlignForm) {
    ini::IniFile file = iniText("[taskbar]\ntype=11\nx=5\ny=700\nwidth=300\nheight=24\nalign=11001\n"
                            "[tray]\ntype=12\nvisible=0\n"
                            "[taskbar_2]\ntype=11\n");
    std::optional<ObjectGeometry> taskbar = readObjectGeometry(file, "taskbar", true);
    ASSERT_TRUE(taskbar);
    // Full width replaces x=5 and width=300 with 0 and the screen's 1024; y and height stay as
    // stored.
    EXPECT_EQ(placeObject(*taskbar, {1024, 768}), (CanvasRect{0, 700, 1024, 24}));
    std::optional<ObjectGeometry> tray = readObjectGeometry(file, "tray", true);
    ASSERT_TRUE(tray);
    // With no position keys the tray falls back to its defaults. Being hidden does not stop it
    // from being read and placed; `visible` only reports the state.
    EXPECT_EQ(placeObject(*tray, {1024, 768}), (CanvasRect{300, 0, 300, 20}));
    EXPECT_FALSE(tray->visible);
    EXPECT_FALSE(readObjectGeometry(file, "taskbar", false)) << "only when asked for";
    EXPECT_FALSE(readObjectGeometry(file, "taskbar_2", true)) << "a stray type is no taskbar";
}

// The digital clock is its section, whatever its type says; only its
// anchors count in its align, and it is moved, never resized.
TEST(CanvasGeometry, TheDigitalClockIsKnownByItsSection) {
    // [clock] has no type key at all and clock_2 has the type without the name, so the two
    // sections separate the name rule from the type.
    ini::IniFile file = iniText("[clock]\nx=40\ny=7\nalign=11101\nlocked=1\nwidth=9\n"
                                "[clock_2]\ntype=13\n[desktop0]\ntype=0\n");
    std::optional<ObjectGeometry> clock = readObjectGeometry(file, "clock", true);
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->look, CanvasLook::DigitalClock);
    EXPECT_EQ(clock->keys, PositionKeys::ThemeWide);
    EXPECT_FALSE(clock->fullWidth || clock->fullHeight) << "full width and height do not count";
    EXPECT_FALSE(clock->sizeEditable);
    EXPECT_TRUE(clock->locked);
    EXPECT_EQ(placeObject(*clock, {800, 600}, CanvasSize{60, 20}), (CanvasRect{40, 7, 60, 20})) << "the picture's size";
    // The point is the exact top left corner, where a resizable object would give a handle. This
    // clock is locked and its size is not editable, so the answer is 0.
    EXPECT_EQ(handleAt({*clock, {40, 7, 60, 20}}, 40, 7, 7), 0);
    EXPECT_FALSE(readObjectGeometry(file, "clock", false)) << "only when asked for, and never an object";
    EXPECT_FALSE(readObjectGeometry(file, "clock_2", true)) << "a stray type is no clock";
    std::optional<ObjectGeometry> defaults = readObjectGeometry(iniText("[clock]\n"), "clock", true);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(placeObject(*defaults, {800, 600}), (CanvasRect{200, 0, 120, 24}));
    // A locked object yields an empty edit, so the lock is cleared before the move is checked: 200
    // + 13 = 213 and 0 + 4 = 4. Width and height stay empty because a move never writes them.
    defaults->locked = false;
    EXPECT_EQ(moveEdit({*defaults, {200, 0, 120, 24}}, 13, 4, 1, true), (PositionEdit{"213", "4", {}, {}}));
}

// A desktop section takes the screen size and ignores widthf, unless panelmode=1 makes it use its
// own size as a form does. A missing widthf or heightf counts as 400, and a negative one is raised
// to 1.
TEST(CanvasGeometry, ContainersAreTheScreenOrTheirOwnSize) {
    CanvasSize screen{1024, 768};
    EXPECT_EQ(containerSize(iniText("[desktop1]\ntype=0\nwidthf=10\n"), "desktop1", screen), screen);
    EXPECT_EQ(containerSize(iniText("[desktop0]\ntype=0\nwidthf=10\n"), "desktop0", screen), screen);
    EXPECT_EQ(containerSize(iniText("[desktop0]\ntype=0\npanelmode=1\nwidthf=10\n"), "desktop0", screen),
              (CanvasSize{10, 400}));
    EXPECT_EQ(containerSize(iniText("[form1]\ntype=10\n"), "form1", screen), (CanvasSize{400, 400}));
    EXPECT_EQ(containerSize(iniText("[form1]\ntype=10\nwidthf=-5\nheightf=300\n"), "form1", screen),
              (CanvasSize{1, 300}));
}

// The first object section stands in front: where two overlap, it takes the click.
TEST(CanvasGeometry, ObjectsComeInFileOrderAndTheFirstInFrontIsHit) {
    // Only three of these sections become objects: the desktop itself, the unknown type 9999, the
    // second button_1 and the taskbar all drop out.
    ini::IniFile file = iniText("[desktop0]\ntype=0\n"
                            "[button_1]\ntype=1\nx=0\ny=0\nwidth=50\nheight=50\n"
                            "[menu]\ntype=9999\n"
                            "[shape_1]\ntype=16\nx=25\ny=25\nwidth=50\nheight=50\n"
                            "[aclock_1]\ntype=27\nx=200\n"
                            "[button_1]\ntype=1\nx=300\n"
                            "[taskbar]\ntype=11\n");
    std::vector<PlacedObject> objects = placeObjects(file, {800, 600}, false, {});
    // ASSERT rather than EXPECT, because the lines below index the vector and would read past a
    // shorter one.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].geometry.section, "button_1");
    EXPECT_EQ(objects[0].rect.left, 0) << "a repeated section is read as its first";
    EXPECT_EQ(objects[1].geometry.section, "shape_1");
    EXPECT_EQ(objects[2].geometry.look, CanvasLook::Clock);

    // Rectangles include their left and top edges but not left + width or top + height. The button
    // covers 0 to 49, so (49,49) still hits it and (50,50) falls through to the shape, which
    // covers 25 to 74. (30,30) lies in both and goes to the first. The clock stands at its default
    // y of 100, so (200,99) just misses it.
    struct Hit {
        int x, y;
        std::optional<size_t> object;
    } const hits[] = {{10, 10, 0}, {30, 30, 0}, {49, 49, 0}, {50, 50, 1}, {74, 74, 1}, {75, 75, std::nullopt},
                      {0, 60, std::nullopt}, {200, 100, 2}, {200, 99, std::nullopt}, {-1, 0, std::nullopt}};
    for (const Hit& h : hits) EXPECT_EQ(objectAt(objects, h.x, h.y), h.object) << h.x << "," << h.y;
}

TEST(CanvasGeometry, MovesWriteTheCornerTheWayThePanelWould) {
    // An empty field in the edit means that key is not written. Snapping applies to the resulting
    // corner, not to the distance: 10 + 5 = 15 goes to 16 and 20 + 9 = 29 to 32 on a grid of 8,
    // while 10 + 1 = 11 falls back to 8. Below zero it is still the nearest line, so 3 - 10 = -7
    // becomes -8 on a grid of 4.
    struct Case {
        const char* keys;
        int dx, dy, grid;
        bool snap;
        PositionEdit edit;
    } const cases[] = {
        {"type=1\nx=10\ny=20\n", 5, -3, 1, true, {"15", "17", {}, {}}},
        {"type=1\nx=10\ny=20\n", 0, 4, 1, true, {{}, "24", {}, {}}},       // only the axis that moves
        {"type=1\nx=10\ny=20\n", 0, 0, 1, true, {}},
        {"type=1\nx=10\ny=20\nlocked=1\n", 5, 5, 1, true, {}},            // locked: nothing
        {"type=1\nx=10\ny=20\n", 5, 9, 8, true, {"16", "32", {}, {}}},    // a drag lands on the grid
        {"type=1\nx=10\ny=20\n", 1, 1, 8, true, {"8", "24", {}, {}}},     // snapping may pull back
        {"type=1\nx=10\ny=20\n", 2, 0, 4, true, {"12", {}, {}, {}}},      // halves go up
        {"type=1\nx=10\ny=20\n", 1, 0, 8, false, {"11", {}, {}, {}}},     // a nudge moves exactly
        {"type=1\nx=10\ny=20\n", -8, 0, 8, false, {"2", {}, {}, {}}},     // Shift+Left: one grid step
        {"type=1\nx=3\ny=20\n", -10, 0, 4, true, {"-8", {}, {}, {}}},     // negative corners snap too
        {"type=16\nx=10\ny=20\nalign=16\n", 5, 5, 1, true, {{}, "25", {}, {}}},  // full width: y only
        {"type=16\nx=10\ny=20\nalign=48\n", 5, 5, 1, true, {}},                   // both full: nothing
        {"type=26\nxf=10\nyf=20\n", 5, 5, 1, true, {"15", "25", {}, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveEdit(placed(c.keys), c.dx, c.dy, c.grid, c.snap), c.edit)
            << c.keys << " by " << c.dx << "," << c.dy << " grid " << c.grid;
}

TEST(CanvasGeometry, ResizeHandlesDragTheirEdges) {
    PlacedObject button = placed("type=1\nx=10\ny=20\nwidth=40\nheight=30\n");
    // The button covers 10 to 49 across and 20 to 49 down. Handles reach inwards only: (12,22) is
    // within 6 of two edges and gives both, but (5,20), though just 5 to the left, lies outside
    // and gives none.
    struct Handle {
        int x, y, edges;
    } const handles[] = {
        {10, 20, edge::Left | edge::Top}, {49, 49, edge::Right | edge::Bottom}, {30, 20, edge::Top},
        {49, 35, edge::Right},            {12, 22, edge::Left | edge::Top},     {30, 35, 0},
        {5, 20, 0},
    };
    for (const Handle& h : handles) EXPECT_EQ(handleAt(button, h.x, h.y, 6), h.edges) << h.x << "," << h.y;
    EXPECT_EQ(handleAt(placed("type=1\nx=10\ny=20\nlocked=1\n"), 10, 20, 6), 0);
    EXPECT_EQ(handleAt(placed("type=30\nx=10\ny=20\n"), 10, 20, 6), 0) << "a calendar's size is not typed";
    // The shape is 800 wide and 100 high by default, so y=99 is its last row, and the middle of
    // that row can still drag the height.
    EXPECT_EQ(handleAt(placed("type=16\nalign=16\n"), 400, 99, 6), edge::Bottom);
    // This point is near the left edge too, which full width holds in place. The corner then gives
    // nothing at all instead of falling back to the bottom edge.
    EXPECT_EQ(handleAt(placed("type=16\nalign=16\n"), 0, 99, 6), 0) << "corners of a full side";

    // Dragging the left or top edge keeps the opposite one still, so two keys change: left 10 to
    // 14 takes the width from 40 to 36, and the right edge stays at 50. Pulling the top down by
    // 100 stops at 49, one above the bottom edge at 50, with height 1. The grid applies to the
    // dragged edge, not to the size: 50 + 3 = 53 snaps to 56, so the width is 56 - 10 = 46. On a
    // full-width shape the right edge is ignored and only the height is written.
    struct Case {
        const char* keys;
        int edges, dx, dy, grid;
        PositionEdit edit;
    } const cases[] = {
        {"type=1\nx=10\ny=20\nwidth=40\nheight=30\n", edge::Right | edge::Bottom, 5, -5, 1, {{}, {}, "45", "25"}},
        {"type=1\nx=10\ny=20\nwidth=40\nheight=30\n", edge::Left, 4, 9, 1, {"14", {}, "36", {}}},
        {"type=1\nx=10\ny=20\nwidth=40\nheight=30\n", edge::Top, 0, 100, 1, {{}, "49", {}, "1"}},  // at least 1
        {"type=1\nx=10\ny=20\nwidth=40\nheight=30\n", edge::Right, -100, 0, 1, {{}, {}, "1", {}}},
        {"type=1\nx=10\ny=20\nwidth=40\nheight=30\n", edge::Right, 3, 0, 8, {{}, {}, "46", {}}},  // right edge to 56
        {"type=1\nx=10\ny=20\nwidth=40\nheight=30\nlocked=1\n", edge::Right, 3, 0, 1, {}},
        {"type=24\n", edge::Right, 3, 0, 1, {}},
        {"type=16\nalign=16\n", edge::Right | edge::Bottom, 3, 3, 1, {{}, {}, {}, "103"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resizeEdit(placed(c.keys), c.edges, c.dx, c.dy, c.grid), c.edit) << c.keys << " edges " << c.edges;
    // Applies an edit to the object's rectangle: empty fields keep the present values, here top 20
    // and height 30.
    EXPECT_EQ(editedRect(button, {"14", {}, "36", {}}), (CanvasRect{14, 20, 36, 30}));
}
