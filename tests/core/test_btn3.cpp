/*
 * Checks that three button state images become one horizontal strip and come back out of it.
 * Composing places the states side by side at multiples of the first state's width, over magenta.
 * Splitting cuts a strip of any width into three equal, opaque images. The last test runs both in
 * turn and expects the same pixels back.
 */
#include <gtest/gtest.h>

#include "core/formats/btn3.h"
#include "core/image/empty_picture.h"
#include "support/picture_builder.h"

using namespace kae;
using kae::formats::composeButtonStrip;
using kae::formats::splitButtonStrip;

namespace {
// Opaque magenta shows wherever no state covers the strip, and fills columns that splitting reads
// past the strip's end.
const Rgba kMagenta{255, 0, 255, 255};
Image filled(int w, int h, Rgba c) { return Image(w, h, c); }
}  // namespace

TEST(ButtonStrip, OnlyTheNormalStateLeavesTheOtherThirdsMagenta) {
    Image normal = filled(4, 2, Rgba{10, 20, 30, 255});
    Image empty = graphics::emptyPicture(0);
    // The strip takes its size from the first state: 3 * 4 = 12 wide and 2 high. The empty
    // pictures leave their thirds untouched.
    Image strip = composeButtonStrip({normal, empty, empty});
    ASSERT_EQ(strip.width, 12);
    ASSERT_EQ(strip.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(strip.at(x, y), (x < 4 ? Rgba{10, 20, 30, 255} : kMagenta)) << x;
}

TEST(ButtonStrip, StatesBlendOverMagentaAndOverrunIntoTheNextThird) {
    // w = 3 from state 1. State 2 is 5 wide: it runs over into the click third,
    // where state 3 (1 px narrower than w, half transparent) is drawn over it;
    // state 3 is taller than the strip and cut.
    Image normal = filled(3, 1, Rgba{0, 0, 0, 0});       // fully transparent: magenta stays
    Image highlight = filled(5, 1, Rgba{0, 255, 0, 255});
    Image click = filled(2, 3, Rgba{0, 0, 0, 128});
    Image strip = composeButtonStrip({normal, highlight, click});
    ASSERT_EQ(strip.width, 9);
    ASSERT_EQ(strip.height, 1);
    const Rgba green{0, 255, 0, 255};
    // Black at alpha 128 over green: 255 * 127 / 255 = 127.
    const Rgba darkGreen{0, 127, 0, 255};
    // Thirds start at x = 0, 3 and 6. State 2 covers 3 to 7, state 3 darkens 6 and 7, and x = 8 is
    // reached by neither.
    const Rgba expected[9] = {kMagenta, kMagenta, kMagenta, green, green, green, darkGreen, darkGreen, kMagenta};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(strip.at(x, 0), expected[x]) << x;
}

TEST(ButtonStrip, SplitWidthIsAThirdRounded) {
    struct Case { int stripWidth, stateWidth; };
    // 100 / 3 = 33.3 gives 33 and 101 / 3 = 33.7 gives 34. A strip 1 px wide would round to 0, but
    // a state is at least 1 px wide.
    const Case cases[] = {{100, 33}, {101, 34}, {10, 3}, {11, 4}, {3, 1}, {1, 1}};
    for (const Case& c : cases) {
        Image strip(c.stripWidth, 2);
        // Each pixel encodes its own position, so a wrong offset shows up. Alpha is 0 here but 255
        // is expected back.
        for (int x = 0; x < c.stripWidth; ++x)
            for (int y = 0; y < 2; ++y) strip.at(x, y) = Rgba{uint8_t(x), uint8_t(y), 7, 0};
        auto states = splitButtonStrip(strip);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::to_string(c.stripWidth) + " px, state " + std::to_string(i));
            ASSERT_EQ(states[size_t(i)].width, c.stateWidth);
            ASSERT_EQ(states[size_t(i)].height, 2);
            for (int x = 0; x < c.stateWidth; ++x) {
                // At 101 px the last state starts at 68 and its final column would be 101, one
                // past the end, hence magenta. At 100 px column 99 falls in no state.
                int from = i * c.stateWidth + x;
                Rgba want = from < c.stripWidth ? Rgba{uint8_t(from), 1, 7, 255} : kMagenta;
                EXPECT_EQ(states[size_t(i)].at(x, 1), want) << x;
            }
        }
    }
}

TEST(ButtonStrip, ComposeThenSplitGivesTheOpaqueStatesBack) {
    std::array<Image, 3> states = {test::patternImage(7, 5, true), test::patternImage(7, 5, true),
                                   test::patternImage(7, 5, true)};
    // Makes the middle state differ from its neighbours, so that states returned in the wrong
    // order are noticed.
    states[1].at(2, 2) = Rgba{1, 2, 3, 255};
    auto back = splitButtonStrip(composeButtonStrip(states));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back[i].pixels, states[i].pixels) << i;
}
