#pragma once
// The calendar preview as the shell draws it, as data: the grid of cells,
// the coloured bands, grid lines, weekday names, day numbers and the caption,
// each a drawing operation with its place and colour. Text sizes come from
// the caller (the page measures them with the fonts it draws with), so the
// arithmetic here is plain and testable.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/calendar.h"

namespace kae::graphics {

struct TextExtent {
    int width = 0, height = 0;
};
// The extent of a text in one of the three calendar fonts, unturned.
using MeasureCalendarText = std::function<TextExtent(theme::CalendarFontRole font, std::string_view text)>;

// What each operation draws; tests pick operations by it.
enum class CalendarPart {
    CaptionBand,   // the caption's background over row 0 (column 0 in "Vertical line")
    WeekBand,      // the Days of the Week background over row 1 (column 1)
    DaysBand,      // the Days background over the rows (column) of the day numbers
    GridLine,      // one line of the grid, as a one-pixel-wide rectangle
    WeekCell,      // a weekday name's cell background
    WeekShadow,
    WeekText,
    DayCell,       // a day number's cell background
    DayShadow,
    DayText,
    CaptionShadow,
    CaptionText,
};

struct CalendarDraw {
    enum class Kind { Fill, Text };
    Kind kind = Kind::Fill;
    CalendarPart part = CalendarPart::CaptionBand;
    // Fill: the rectangle left, top (included) to right, bottom (excluded).
    // Text: the reference point (left, top) of the text as it is drawn; with
    // a turned font that corner turns with the text.
    int left = 0, top = 0, right = 0, bottom = 0;
    uint32_t colour = 0;  // 0x00BBGGRR, never magenta
    theme::CalendarFontRole font = theme::kDaysFont;
    std::string text;
    int turn = 0;  // text turned by +90 (counter-clockwise) or -90 degrees
    int day = 0;   // the day number of a Day* operation, the cell index of a Week* one
    theme::CalendarElement element = theme::kDays;  // whose colours a Day* operation uses
};

struct CalendarLayoutInput {
    theme::CalendarSettings settings;
    theme::CalendarShow show;
    int monthKey = 0, yearKey = 0;  // as the "month" and "year" keys code them
    theme::CalendarDate today;
    bool backgroundPresent = false;  // a background wider than 7 pixels
    theme::CalendarNames names;
};

struct CalendarScene {
    int columns = 0, rows = 0;
    int cellWidth = 0, cellHeight = 0;  // truncated
    // The calendar image: placed at (imageX, imageY) of the preview, its
    // operations in its own coordinates, drawn in order; magenta is never drawn.
    int imageX = 0, imageY = 0, imageWidth = 0, imageHeight = 0;
    std::vector<CalendarDraw> image;
    // Drawn on the preview itself after the image: the caption at fixed coordinates.
    std::vector<CalendarDraw> preview;

    theme::DisplayedMonth shown;
    int daysInMonth = 0;
    int today = 0;            // the day of the month taken as today
    int selectedSample = 0;   // the day that shows the Selected colours
    int eventsSample = 0;     // the day that shows the Events colours
    std::string caption;      // the caption text, also when it is not drawn
};

// Cell counts of a style: columns and rows.
struct CalendarGrid {
    int columns, rows;
};
CalendarGrid calendarGrid(theme::CalendarStyle style);

CalendarScene layOutCalendar(const CalendarLayoutInput& input, const MeasureCalendarText& measure);

}  // namespace kae::graphics
