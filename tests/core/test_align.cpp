// Align flags on the six toggles and back, and the decimal form of the
// theme-wide elements.

#include <gtest/gtest.h>

#include "core/theme/align.h"

using kae::theme::AlignToggles;
using kae::theme::alignFlags;
using kae::theme::alignFlagsFromDecimal;
using kae::theme::alignTogglesFromFlags;
using kae::theme::decimalAlignForm;

namespace {

AlignToggles toggles(bool l, bool t, bool r, bool b, bool fw, bool fh) { return {l, t, r, b, fw, fh}; }

}  // namespace

TEST(Align, StoredValueShownOnTheToggles) {
    struct Case {
        int stored;
        AlignToggles shown;
        int anchorsWritten, allWritten;
    } cases[] = {
        {0, toggles(1, 0, 0, 0, 0, 0), 1, 1},     // nothing stored: the left anchor
        {1, toggles(1, 0, 0, 0, 0, 0), 1, 1},
        {10, toggles(0, 1, 0, 1, 0, 0), 10, 10},  // top and bottom
        {15, toggles(1, 1, 1, 1, 0, 0), 15, 15},
        {16, toggles(1, 0, 0, 0, 1, 0), 1, 17},
        {32, toggles(1, 0, 0, 0, 0, 1), 1, 33},
        {48, toggles(1, 0, 0, 0, 1, 1), 1, 49},   // a button writes 1, a shape 49
        {58, toggles(0, 1, 0, 1, 1, 1), 10, 58},
        {70, toggles(0, 0, 0, 0, 1, 1), 0, 48},   // 70-32-16 = 22 is above 15: no anchor
        {-3, toggles(0, 0, 0, 0, 0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        AlignToggles shown = alignTogglesFromFlags(c.stored);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(alignFlags(shown, true), c.anchorsWritten);
        EXPECT_EQ(alignFlags(shown, false), c.allWritten);
        EXPECT_EQ(kae::theme::showsIndents(shown), c.shown.fullWidth || c.shown.fullHeight);
    }
}

TEST(Align, DecimalFormToFlags) {
    struct Case {
        int decimal, flags;
    } cases[] = {
        {0, 0},       {1, 1},     {10, 2},     {100, 4},    {1000, 8},  {1111, 15},
        {111011, 59},  // full height, full width, bottom, top, left
        {101011, 43},  // the same without full width
        {11001, 25},   {10000, 16}, {100000, 32},
        {1200, 0},     // a digit 2 is no anchor
        {11112, 16},   {-5, 0},  // full width stays; the rest 1112 gives no anchor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimal);
        EXPECT_EQ(alignFlagsFromDecimal(c.decimal), c.flags);
    }
}

TEST(Align, DecimalFormRoundTripsEveryToggleSet) {
    for (int bits = 0; bits < 64; ++bits) {
        AlignToggles t = toggles(bits & 1, bits & 2, bits & 4, bits & 8, bits & 16, bits & 32);
        SCOPED_TRACE(bits);
        EXPECT_EQ(alignFlags(t, false), bits);
        EXPECT_EQ(alignFlagsFromDecimal(decimalAlignForm(t)), bits);
    }
}
