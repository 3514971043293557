// The Button page's preview arithmetic: placing label and icon, the offsets a
// drop gives, and the button size rule.

#include <gtest/gtest.h>

#include "core/theme/button_layout.h"

using namespace kae::theme;

namespace {

// The scenes differ in whether there is a picture, its size, and whether there is text; without a
// picture the size is 1 x 1.
PreviewScene picture(int w, int h) { return {true, w, h, true}; }
PreviewScene textOnly() { return {false, 1, 1, true}; }
PreviewScene nothing() { return {false, 1, 1, false}; }

}  // namespace

// With a picture, label and icon both count from its corner: 100 x 50 in the 342 x 170 preview
// starts at 121, 60, so offset 5, 6 puts the label at 126, 66. Without one the label counts from
// 171, 85, and the icon from the label, or from 171, 85 if there is no text.
TEST(ButtonLayout, Placing) {
    struct Case {
        const char* name;
        PreviewScene scene;
        Offsets offsets;
        Placement placed;
    } cases[] = {
        {"picture", picture(100, 50), {5, 6, 3, 4}, {{126, 66}, {124, 64}}},
        // The label counts from 171 - round(W/2), the icon from round((342-W)/2).
        {"odd picture", picture(41, 21), {0, 0, 0, 0}, {{151, 75}, {150, 74}}},
        {"text only", textOnly(), {2, 3, 4, 5}, {{173, 88}, {177, 93}}},
        {"icon only", nothing(), {2, 3, 4, 5}, {{173, 88}, {175, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeLabelAndIcon(c.scene, c.offsets), c.placed);
    }
    EXPECT_EQ(pictureCorner(342, 170), (Point{0, 0}));
    EXPECT_EQ(pictureCorner(1, 1), (Point{170, 84}));  // 170.5 and 84.5 go to the even neighbour
}

// The reverse of placing: on a picture, a label dropped at 111, 70 gives 111 - 121 = -10 and 70 -
// 60 = 10, and the icon offsets stay. Beside text without a picture, either drop sets the label
// offsets to 0 and stores the icon relative to the label. An icon alone gets offsets 0.
TEST(ButtonLayout, Drops) {
    Offsets before{1, 2, 3, 4};
    struct Case {
        const char* name;
        PreviewScene scene;
        Dragged dragged;
        Point label, icon;
        Offsets after;
    } cases[] = {
        {"label on picture", picture(100, 50), Dragged::Label, {111, 70}, {0, 0}, {-10, 10, 3, 4}},
        {"label without picture", textOnly(), Dragged::Label, {180, 90}, {200, 95}, {0, 0, 20, 5}},
        {"icon on picture", picture(100, 50), Dragged::Icon, {0, 0}, {130, 65}, {1, 2, 9, 5}},
        {"icon beside text", textOnly(), Dragged::Icon, {180, 90}, {170, 80}, {0, 0, -10, -10}},
        {"icon alone", nothing(), Dragged::Icon, {0, 0}, {50, 60}, {1, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offsetsAfterDrop(c.scene, c.dragged, c.label, c.icon, before), c.after);
    }
}

TEST(ButtonLayout, IconBoxShiftAfterASizeChoice) {
    // The box moves by half the change in size, with the odd half dropped: (32 - 1) / 2 = 15, and
    // (16 - 32) / 2 = -8.
    EXPECT_EQ(shiftIconBox({100, 100, 1, 1}, 32), (Point{115, 115}));
    EXPECT_EQ(shiftIconBox({100, 100, 32, 32}, 16), (Point{92, 92}));
}

// The button is the rectangle around the picture and the boxes that count. A label from 211 to 241
// over a picture starting at 121 makes it 241 - 121 = 120 wide. Text offsets stay relative to the
// picture, while the icon point counts from the corner of the grown rectangle: 131 - 111 = 20
// after the drag to the left.
TEST(ButtonLayout, SizeRule) {
    struct Case {
        const char* name;
        // The three icon sizes matter through the largest: 48 around a box of 32 reaches 8 pixels
        // further on each side, so 100 becomes 108.
        SizeRuleInput in;
        SizeRuleResult out;
    } cases[] = {
        {"picture alone", {picture(100, 50), {121, 60, 30, 12}, {}, {32, 32, 32}, true, false}, {100, 50, 0, 0, {}}},
        {"label past the right edge",
         {picture(100, 50), {211, 60, 30, 12}, {}, {32, 32, 32}, false, true},
         {120, 50, 90, 0, {}}},
        // Dragged left: wider by the amount, and the icon offset shifts with it.
        {"label dragged left",
         {picture(100, 50), {111, 70, 30, 12}, {131, 62, 32, 32}, {32, 32, 32}, true, true},
         {110, 50, -10, 10, Point{20, 2}}},
        {"label above", {picture(100, 50), {121, 40, 30, 12}, {}, {32, 32, 32}, false, true}, {100, 70, 0, -20, {}}},
        {"text and icon, no picture",
         {textOnly(), {171, 85, 40, 14}, {171, 101, 16, 16}, {16, 16, 16}, true, true},
         {40, 32, 0, 0, Point{0, 16}}},
        {"icon only: the square, all offsets 0",
         {nothing(), {171, 85, 0, 13}, {171, 85, 32, 32}, {32, 32, 32}, true, true},
         {32, 32, 0, 0, Point{0, 0}}},
        {"icon box not drawn yet",
         {nothing(), {171, 85, 0, 13}, {150, 70, 1, 1}, {48, 16, 16}, true, true},
         {48, 48, 0, 0, Point{0, 0}}},
        // A bigger Highlight size grows the square around the box.
        {"larger highlight size",
         {picture(100, 50), {121, 60, 30, 12}, {121, 60, 32, 32}, {32, 48, 40}, true, true},
         {108, 58, 0, 0, Point{-8, -8}}},
        {"icons hidden", {picture(100, 50), {121, 60, 30, 12}, {300, 150, 32, 32}, {32, 32, 32}, false, true},
         {100, 50, 0, 0, {}}},
        {"icon past the corner",
         {picture(100, 50), {121, 60, 30, 12}, {211, 100, 32, 32}, {32, 32, 32}, true, true},
         {122, 72, 0, 0, Point{90, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buttonSizeRule(c.in), c.out);
    }
}
