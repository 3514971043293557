/*
 * Turns a zone index into a caption and a shifted clock time, both treating index - 12 as whole
 * hours.
 */
#include "core/theme/zone_time.h"

namespace kae::theme {

std::string timeZoneCaption(int index) {
    if (index <= 0 || index >= kTimeZoneCount) return "Local";
    const int hours = index - 12;
    if (hours == 0) return "GMT";
    return std::string("GMT") + (hours < 0 ? "-" : "+") + std::to_string(hours < 0 ? -hours : hours) + ":00";
}

std::chrono::local_seconds zoneTime(int index, int localStandardOffsetMinutes, std::chrono::local_seconds localNow) {
    if (index <= 0 || index >= kTimeZoneCount) return localNow;
    // Index 17 at local 12:00 with offset 60: 12:00 + 5 h - 60 min = 16:00.
    return localNow + std::chrono::hours(index - 12) - std::chrono::minutes(localStandardOffsetMinutes);
}

}  // namespace kae::theme
