#pragma once
// kae-theme info FILE.vcal: the header fields of a calendar file and the
// size of its background.

#include "core/formats/vcal.h"
#include "output.h"

namespace kae::tool {

void calendarFileFields(const formats::CalendarFile& file, Fields& out);

}  // namespace kae::tool
