#pragma once
// kae-theme info FILE.vcal: the header fields of a calendar file and the
// size of its background, one name=value a line.

#include "core/formats/vcal.h"

namespace kae::tool {

void printCalendarFile(const formats::CalendarFile& file);

}  // namespace kae::tool
