#pragma once
// The date-time patterns of the clocks' "Clock Format" fields, as the shell
// formats them. Letters are read without regard to case:
//   h, hh        hour (0-23; 1-12 when the pattern holds am/pm or a/p), hh with a leading zero
//   m, mm        minute when it follows an hour, otherwise the month number
//   n, nn        minute
//   s, ss        second
//   d, dd        day of the month; ddd the short day name, dddd the long one
//   mmm, mmmm    short and long month name
//   yy, yyyy     year in two or four digits
//   am/pm, a/p   "am"/"pm" or "a"/"p", in the case the pattern writes them
//   "..." '...'  text as it stands
// Any other character stands for itself.

#include <chrono>
#include <string>
#include <string_view>

namespace kae::theme {

std::string formatClockTime(std::string_view pattern, std::chrono::local_seconds time);

}  // namespace kae::theme
