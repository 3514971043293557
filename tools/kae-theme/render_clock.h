#pragma once
// kae-theme render clock FILE.vclock HH:MM:SS OUT.png [--preview COLOUR] [--24]:
// the preview frame of an analog clock at a time of day.

#include "commands.h"

namespace kae::tool {

// The arguments after "render clock".
int renderClock(const Args& args);

}  // namespace kae::tool
