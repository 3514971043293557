#pragma once
// kae-theme info FILE.vclock: the fields of an analog clock file as read and
// the sizes of its seven pictures.

#include "core/formats/vclock.h"
#include "output.h"

namespace kae::tool {

void clockFileFields(const formats::ClockFile& file, Fields& out);

}  // namespace kae::tool
