#include <gtest/gtest.h>

#include "core/theme/zone_time.h"

using namespace std::chrono;
using kae::theme::zoneTime;

namespace {

local_seconds at(int hour, int minute) { return local_days(year(2026) / 12 / 21) + hours(hour) + minutes(minute); }

TEST(ZoneTime, ShiftsByZoneLessTheLocalStandardOffset) {
    struct Case {
        int index;
        int offsetMinutes;
        local_seconds now;
        local_seconds shown;
    } cases[] = {
        {0, 120, at(10, 0), at(10, 0)},                       // Local
        {14, 120, at(10, 0), at(10, 0)},                      // GMT+2:00 on a system two hours east
        {12, 120, at(10, 0), at(8, 0)},                       // GMT
        {1, 0, at(10, 0), at(23, 0) - days(1)},               // GMT-11:00 goes back a day
        {24, 0, at(20, 0), at(8, 0) + days(1)},               // GMT+12:00 goes on a day
        {12, 330, at(10, 0), at(4, 30)},                      // half an hour east: minutes too
        {12, -210, at(10, 0), at(13, 30)},                    // west of Greenwich
        {25, 120, at(10, 0), at(10, 0)},                      // no such zone: local
        {-1, 120, at(10, 0), at(10, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(zoneTime(c.index, c.offsetMinutes, c.now), c.shown) << c.index;
}

TEST(ZoneTime, Captions) {
    EXPECT_EQ(kae::theme::timeZoneCaption(0), "Local");
    EXPECT_EQ(kae::theme::timeZoneCaption(1), "GMT-11:00");
    EXPECT_EQ(kae::theme::timeZoneCaption(11), "GMT-1:00");
    EXPECT_EQ(kae::theme::timeZoneCaption(12), "GMT");
    EXPECT_EQ(kae::theme::timeZoneCaption(13), "GMT+1:00");
    EXPECT_EQ(kae::theme::timeZoneCaption(24), "GMT+12:00");
}

}  // namespace
