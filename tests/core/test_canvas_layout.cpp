// Arranging several objects: align, distribute, same size and the snap of a
// dragged selection, as tables of rectangles in and position texts out.
#include <gtest/gtest.h>

#include <ostream>

#include "core/ini/ini_file.h"
#include "core/theme/canvas_layout.h"

using namespace kae;
using namespace kae::theme;

namespace kae::theme {
void PrintTo(const PositionEdit& e, std::ostream* os) {
    for (const auto* v : {&e.x, &e.y, &e.width, &e.height}) *os << (*v ? **v : "-") << " ";
}
void PrintTo(const SnappedMove& m, std::ostream* os) {
    *os << m.dx << "," << m.dy;
    for (const SnapGuide& g : m.guides) *os << (g.vertical ? " x=" : " y=") << g.at;
}
}  // namespace kae::theme

namespace {

// A button at (x, y) of w x h; `extra` adds keys (locked, align, type).
PlacedObject at(int64_t x, int64_t y, int64_t w, int64_t h, const std::string& extra = "") {
    ini::IniFile file = ini::IniFile::fromBytes(
        "desktop0.ini", "[o]\n" + extra + (extra.find("type=") == std::string::npos ? "type=1\n" : "") + "x=" + std::to_string(x) + "\ny=" + std::to_string(y) +
                            "\nwidth=" + std::to_string(w) + "\nheight=" + std::to_string(h) + "\n");
    std::optional<ObjectGeometry> g = readObjectGeometry(file, "o", false);
    EXPECT_TRUE(g);
    return {*g, placeObject(*g, {800, 600})};
}

using Edits = std::vector<PositionEdit>;
const PositionEdit none{};

}  // namespace

TEST(CanvasLayout, AlignToTheFirstOrToTheDesktop) {
    const std::vector<PlacedObject> three = {at(100, 50, 40, 20), at(10, 200, 60, 30), at(300, 5, 20, 41)};
    struct Case {
        Alignment how;
        Edits edits;
    } const cases[] = {
        {Alignment::Left, {none, {"100", {}, {}, {}}, {"100", {}, {}, {}}}},
        {Alignment::Right, {none, {"80", {}, {}, {}}, {"120", {}, {}, {}}}},
        {Alignment::Top, {none, {{}, "50", {}, {}}, {{}, "50", {}, {}}}},
        {Alignment::Bottom, {none, {{}, "40", {}, {}}, {{}, "29", {}, {}}}},
        {Alignment::HorizontalCentres, {none, {"90", {}, {}, {}}, {"110", {}, {}, {}}}},
        {Alignment::VerticalCentres, {none, {{}, "45", {}, {}}, {{}, "39", {}, {}}}},  // (20 - 41) / 2 halves down
    };
    for (const Case& c : cases) EXPECT_EQ(alignEdits(three, c.how, {800, 600}), c.edits) << int(c.how);

    // One object alone goes to the desktop's edge or centre.
    const std::vector<PlacedObject> one = {at(100, 50, 40, 20)};
    EXPECT_EQ(alignEdits(one, Alignment::Right, {800, 600}), (Edits{{"760", {}, {}, {}}}));
    EXPECT_EQ(alignEdits(one, Alignment::VerticalCentres, {800, 600}), (Edits{{{}, "290", {}, {}}}));
    EXPECT_EQ(alignEdits(one, Alignment::Left, {800, 600}), (Edits{{"0", {}, {}, {}}}));
}

TEST(CanvasLayout, LockedObjectsAndFixedAxesStay) {
    const std::vector<PlacedObject> chosen = {at(100, 50, 40, 20), at(10, 200, 60, 30, "locked=1\n"),
                                              at(0, 300, 800, 30, "type=16\nalign=16\n")};  // a full-width shape
    EXPECT_EQ(alignEdits(chosen, Alignment::Left, {800, 600}), (Edits{none, none, none}));
    EXPECT_EQ(alignEdits(chosen, Alignment::Top, {800, 600}), (Edits{none, none, {{}, "50", {}, {}}}));
    EXPECT_EQ(sameSizeEdits(chosen, true, true), (Edits{none, none, {{}, {}, {}, "20"}}));
    EXPECT_EQ(moveAllEdits(chosen, 5, -5), (Edits{{"105", "45", {}, {}}, none, {{}, "295", {}, {}}}));
}

TEST(CanvasLayout, DistributeMakesEqualGaps) {
    struct Case {
        std::vector<PlacedObject> chosen;
        bool horizontally;
        Edits edits;
    } const cases[] = {
        // Gaps of 30 between 0..10, 40..60 and 90..100; the middle one goes to 40.
        {{at(0, 0, 10, 10), at(90, 0, 10, 10), at(20, 0, 20, 10)}, true, {none, none, {"40", {}, {}, {}}}},
        // The order is by place, not by choice; a room of 91 gives gaps 31, 30, 30.
        {{at(0, 0, 10, 10), at(5, 0, 10, 10), at(121, 0, 10, 10), at(50, 0, 10, 10)},
         true,
         {none, {"41", {}, {}, {}}, none, {"81", {}, {}, {}}}},
        {{at(0, 0, 10, 10), at(0, 100, 10, 20), at(0, 30, 10, 10)}, false, {none, none, {{}, "50", {}, {}}}},
        {{at(0, 0, 10, 10), at(90, 0, 10, 10)}, true, {none, none}},
        // Overlapping objects spread with negative gaps all the same.
        {{at(0, 0, 50, 10), at(20, 0, 50, 10), at(30, 0, 50, 10)}, true, {none, {"15", {}, {}, {}}, none}},
    };
    for (const Case& c : cases) EXPECT_EQ(distributeEdits(c.chosen, c.horizontally), c.edits);
}

TEST(CanvasLayout, SameSizeForTheKindsWhosePageWritesIt) {
    ini::IniFile calendar = ini::IniFile::fromBytes("d.ini", "[c]\ntype=30\nx=0\ny=0\n");
    std::optional<ObjectGeometry> g = readObjectGeometry(calendar, "c", false);
    ASSERT_TRUE(g);
    const std::vector<PlacedObject> chosen = {at(0, 0, 40, 20), at(0, 0, 60, 20), {*g, placeObject(*g, {800, 600})}};
    EXPECT_EQ(sameSizeEdits(chosen, true, false), (Edits{none, {{}, {}, "40", {}}, none}));
    EXPECT_EQ(sameSizeEdits(chosen, false, true), (Edits{none, none, none}));
}

TEST(CanvasLayout, SnapToEdgesCentresAndTheDesktopCentre) {
    const std::vector<CanvasRect> others = {{200, 100, 50, 40}};
    struct Case {
        CanvasRect moving;
        int64_t dx, dy;
        int grid;
        SnappedMove out;
    } const cases[] = {
        // Left edge 3 px from the other's right edge; top 2 px below its top.
        {{0, 0, 20, 20}, 253, 102, 1, {250, 100, {{true, 250}, {false, 100}}}},
        // Right edge onto the other's left edge (the nearest pull); centres level already.
        {{0, 0, 20, 20}, 178, 110, 1, {180, 110, {{true, 200}, {false, 120}}}},
        // Nothing within 5 px: the grid takes the corner.
        {{0, 0, 20, 20}, 103, 7, 10, {100, 10, {}}},
        {{0, 0, 20, 20}, 103, 7, 1, {103, 7, {}}},
        // The desktop's centre lines (400, 300).
        {{0, 0, 30, 30}, 387, 0, 1, {385, 0, {{true, 400}}}},
        // An axis that does not move stays, near a guide or off the grid.
        {{3, 3, 20, 20}, 0, 95, 10, {0, 97, {{false, 100}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapMove(c.moving, c.dx, c.dy, others, {800, 600}, c.grid), c.out) << c.dx << "," << c.dy;
}

TEST(CanvasLayout, TheBoundingRectangleHoldsThemAll) {
    const std::vector<PlacedObject> chosen = {at(10, 20, 5, 5), at(-4, 40, 10, 10)};
    EXPECT_EQ(boundingRect(chosen), (CanvasRect{-4, 20, 19, 30}));
    EXPECT_EQ(boundingRect({}), CanvasRect{});
}
