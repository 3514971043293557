#pragma once
// Rules of the analog clock objects outside their clock file: the face drawn
// for a clock without a picture of its own, and the older form in which a
// clock kept its face in keys of its section and a bitmap beside it.

#include <string>
#include <string_view>

#include "core/formats/vclock.h"
#include "core/image/image.h"
#include "core/ini/ini_file.h"

namespace kae::theme {

// The face of a clock with neither a clock file nor a background picture: a
// 100 x 100 bitmap in magenta (the transparent key colour) holding a silver
// (0xC0C0C0) disc of diameter 100 with a black outline one pixel wide.
Image drawnDefaultFace();

// The clock a section describes in the older keys (format, font, the hands'
// widths, lengths, tails, colours and switches, one centre for all hands,
// the digital display), with the hands drawn as lines, the top picture at
// 0, 0, no mask and no digit strip. The background is the picture file
// section + ".bmp" (for the section "aclock", "t_clock2.bmp") in the theme
// folder, or the drawn face when there is none.
struct OlderClock {
    formats::AnalogClockSettings settings;
    std::string problem;  // the error of a background file that could not be read (the drawn face then)
};
OlderClock olderClockSettings(std::string_view themePath, const ini::IniFile& file, std::string_view section);

}  // namespace kae::theme
