#pragma once
// The rules of the digital clock: the formats its format field offers, the
// section names of the day scripts, the place of the time label over the
// clock's picture and the name an exported clock picture is proposed under.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kae::theme {

// The formats "Clock Format:" offers, in list order (the spaces belong to them).
inline constexpr std::array<const char*, 7> kClockFormats = {
    "hh:mm",  "hh:mm:ss", "hh:mm am/pm", "hh:mm:ss am/pm", "dd mm yyyy   hh:mm", "dd mmm yyyy  hh:mm",
    "ddd dd mmm yyyy  hh:mm",
};

// The size the clock takes while it has no background picture.
inline constexpr int kClockEmptyWidth = 120, kClockEmptyHeight = 24;

// The section of dayscripts.txt that holds the script of a time, made from
// the texts of the hour and minute fields: the minute padded to two
// characters with a leading "0", the hour in front of it, and the whole
// padded with one "0" when it is shorter than four characters
// ("5", "7" gives "0507"; "23", "0" gives "2300").
std::string dayScriptSection(std::string_view hourText, std::string_view minuteText);

// Where a thing `inner` long starts so that it stands centred in a space
// `outer` long: half the difference, a half-way value rounded to the even
// neighbour (a difference of 49 gives 24, of 47 gives 24, of -3 gives -2).
int centredOffset(int outer, int inner);

// The name an exported clock picture is proposed under: "Clock", or when
// "Clock.bmp" exists, "Clock N" for the first N from 1 whose file does not.
std::string proposedClockExportName(const std::function<bool(const std::string& fileName)>& exists);

}  // namespace kae::theme
