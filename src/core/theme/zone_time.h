#pragma once
// The time a clock shows in its chosen time zone. Clocks offer 25 zones by
// index: 0 "Local", 1 to 11 "GMT-11:00" to "GMT-1:00", 12 "GMT", 13 to 24
// "GMT+1:00" to "GMT+12:00".

#include <chrono>
#include <string>

namespace kae::theme {

inline constexpr int kTimeZoneCount = 25;

// The zone's caption as the clock pages list it ("Local", "GMT-11:00", "GMT", "GMT+5:00").
std::string timeZoneCaption(int index);

// Local wall-clock time `localNow` seen in zone `index`: the local time, less
// the local standard offset (minutes east of Greenwich, without daylight
// saving), plus the zone's offset of index - 12 hours. Index 0, and an index
// outside 0..24 (a value no clock page stores), give the local time.
std::chrono::local_seconds zoneTime(int index, int localStandardOffsetMinutes, std::chrono::local_seconds localNow);

}  // namespace kae::theme
