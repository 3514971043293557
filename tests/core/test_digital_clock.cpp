/*
 * Checks three clock helpers, independent of one another, against tables of inputs and expected
 * results.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/theme/digital_clock.h"

using kae::theme::centredOffset;
using kae::theme::dayScriptSection;
using kae::theme::proposedClockExportName;

// A text shorter than two characters gets one 0 in front, so an empty minute becomes 0 and 9 with
// no minute gives 090.
TEST(DigitalClock, DayScriptSectionFromTheFieldTexts) {
    struct Case {
        const char* hour;
        const char* minute;
        const char* section;
    } const cases[] = {
        {"5", "7", "0507"},   {"23", "0", "2300"}, {"0", "0", "0000"}, {"8", "30", "0830"},
        {"12", "05", "1205"}, {"05", "7", "0507"}, {"9", "", "090"},  {"", "", "00"},  // texts as they stand
    };
    for (const Case& c : cases) EXPECT_EQ(dayScriptSection(c.hour, c.minute), c.section) << c.hour << ":" << c.minute;
}

// Half the difference goes to the even neighbour: 100 and 51 leave 24.5, giving 24, and 10 and 15
// leave -2.5, giving -2.
TEST(DigitalClock, CentringRoundsHalvesToEven) {
    struct Case {
        int outer, inner, offset;
    } const cases[] = {
        {100, 50, 25}, {100, 51, 24}, {100, 53, 24}, {100, 55, 22}, {100, 99, 0}, {100, 97, 2},
        {10, 13, -2},  {10, 11, 0},   {10, 15, -2},  {10, 17, -4},  {0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(centredOffset(c.outer, c.inner), c.offset) << c.outer << " " << c.inner;
}

// The callback gets names with .bmp, the proposal has no extension, and a gap is filled: with 1
// and 3 taken, 2 wins.
TEST(DigitalClock, ExportNameTakesTheFirstFreeNumber) {
    struct Case {
        std::set<std::string> present;
        const char* proposed;
    } const cases[] = {
        {{}, "Clock"},
        {{"Clock 1.bmp"}, "Clock"},
        {{"Clock.bmp"}, "Clock 1"},
        {{"Clock.bmp", "Clock 1.bmp", "Clock 3.bmp"}, "Clock 2"},
        {{"Clock.png", "clock"}, "Clock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedClockExportName([&](const std::string& name) { return c.present.count(name) > 0; }),
                  c.proposed);
}
