#pragma once
// What a calendar holds besides its INI keys: its style, rectangle, caption,
// fonts and colours, as its page shows them and its .vcal file stores them.

#include <array>
#include <cstdint>
#include <string>

namespace kae::formats {

enum class CalendarStyle { Classic = 0, HorizontalLine = 1, VerticalLine = 2 };

// The six elements that have a text, background and shadow colour, in the
// order the page, the file and the layout number them.
enum CalendarElement { kDays = 0, kToday, kWeekNames, kCaption, kSelected, kEvents, kCalendarElements };

// The three fonts: the day numbers, the names of the days of the week, the caption.
enum CalendarFontRole { kDaysFont = 0, kWeekNamesFont, kCaptionFont, kCalendarFonts };

struct CalendarColours {
    uint32_t text = 0, background = 0, shadow = 0;  // 0x00BBGGRR; magenta draws nothing
    friend bool operator==(const CalendarColours&, const CalendarColours&) = default;
};

struct CalendarFont {
    std::string name = "Arial";
    int size = 8;   // points
    int style = 0;  // 1 bold, 2 italic, 3 both
    friend bool operator==(const CalendarFont&, const CalendarFont&) = default;
};

// Caption alignment: 1 left, 2 centre, 3 right; 0 when no toggle is down
// (drawn as left).
enum CalendarAlign { kNoAlign = 0, kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3 };

// Caption rotation at fixed coordinates: the toggles b_r1 (+90) and b_r2 (-90).
enum class CaptionRotation { None, Plus90, Minus90 };

inline constexpr uint32_t kCalendarMagenta = 16711935;

// What the page holds besides its INI keys, with the defaults of a calendar
// that has no .vcal file.
struct CalendarSettings {
    CalendarStyle style = CalendarStyle::Classic;
    int opacity = 100;
    int x = 0, y = 0, width = 175, height = 140;  // the calendar rectangle
    int firstDay = 1;                             // 0 Sunday, 1 Monday
    std::string captionFormat = "mmmm";
    int captionAlign = kAlignLeft;
    bool captionAtXY = false;
    int captionX = 0, captionY = 0;
    CaptionRotation rotation = CaptionRotation::None;
    std::array<CalendarFont, kCalendarFonts> fonts{};
    std::array<CalendarColours, kCalendarElements> colours = {{
        {0, 16777215, kCalendarMagenta},                 // Days
        {16777215, 255, kCalendarMagenta},               // Today
        {16777215, 16711680, kCalendarMagenta},          // Days of the Week
        {16777215, kCalendarMagenta, kCalendarMagenta},  // Caption
        {16777215, 12632256, kCalendarMagenta},          // Selected
        {255, 16777215, kCalendarMagenta},               // Events
    }};
    uint32_t grid = 16711680;
    friend bool operator==(const CalendarSettings&, const CalendarSettings&) = default;
};

}  // namespace kae::formats
