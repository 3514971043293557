/*
 * Runs a table of clock patterns against three fixed local times and compares the formatted
 * strings.
 */
#include <gtest/gtest.h>

#include "core/theme/clock_format.h"

using namespace std::chrono;

namespace {

TEST(ClockFormat, TheOfferedPatternsAndTheirTokens) {
    // Monday 21 December 2026.
    const local_seconds morning = local_days(year(2026) / 12 / 21) + hours(8) + minutes(5) + seconds(9);
    // Past noon, so patterns with an am/pm marker show the hour as 8 and those without it as 20.
    const local_seconds evening = local_days(year(2026) / 12 / 21) + hours(20) + minutes(30) + seconds(0);
    // A bare date is 00:00, shown as 12 with a marker and as 00 without.
    const local_seconds midnight = local_days(year(2027) / 1 / 3);
    struct Case {
        const char* pattern;
        local_seconds time;
        const char* shown;
    } cases[] = {
        {"hh:mm", morning, "08:05"},
        {"hh:mm:ss", morning, "08:05:09"},
        {"hh:mm am/pm", evening, "08:30 pm"},
        {"hh:mm:ss am/pm", morning, "08:05:09 am"},
        {"hh:mm AM/PM", midnight, "12:00 AM"},
        {"h:nn a/p", evening, "8:30 p"},
        {"dd mm yyyy   hh:mm", morning, "21 12 2026   08:05"},  // mm before the hour is the month
        {"dd mmm yyyy  hh:mm", morning, "21 Dec 2026  08:05"},
        {"ddd dd mmm yyyy  hh:mm", midnight, "Sun 03 Jan 2027  00:00"},
        {"dddd d mmmm yy", morning, "Monday 21 December 26"},
        {"HH:MM", evening, "20:30"},
        {"\"at\" hh 'h'", evening, "at 20 h"},
        {"", morning, ""},
        {"\"open", morning, "open"},
    };
    // Quoted text is copied literally, and an unclosed quote runs to the end of the pattern.
    for (const Case& c : cases) EXPECT_EQ(kae::theme::formatClockTime(c.pattern, c.time), c.shown) << c.pattern;
}

}  // namespace
