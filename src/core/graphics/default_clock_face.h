#pragma once
// The default analog clock face that a new clock starts with: a round light
// dial with a dark rim, minute and hour marks, hour and minute hands as
// pictures, a thin second hand line and a centre cap as the top picture. The editor ships it as objects/clocks/default.vclock,
// written from these settings by the clock file writer.

#include "core/formats/vclock.h"

namespace kae::graphics {

inline constexpr int kDefaultClockFaceSize = 120;

formats::AnalogClockSettings defaultClockFace();

}  // namespace kae::graphics
