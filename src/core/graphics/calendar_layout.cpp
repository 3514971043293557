/*
 * Turns calendar settings and a date into flat lists of fill and text operations; nothing is drawn
 * here. layOutCalendar works out the cell size and the month, then appends bands, grid lines,
 * weekday names, day numbers and the caption in that order, so later operations lie over earlier
 * ones. Builder does the appending and drops whatever is coloured magenta. Text positions rest on
 * sizes from the caller's measure function, which therefore has to use the fonts that will draw
 * the text.
 */
#include "core/graphics/calendar_layout.h"

#include <algorithm>

#include "core/image/rounding.h"

namespace kae::graphics {

using theme::CalendarStyle;

CalendarGrid calendarGrid(CalendarStyle style) {
    switch (style) {
    case CalendarStyle::HorizontalLine: return {31, 3};
    case CalendarStyle::VerticalLine: return {3, 31};
    case CalendarStyle::Classic: break;
    }
    // The eight rows are the caption, the weekday names and six weeks. Six are needed when a long
    // month starts late in the week: with the first in column 6, day 31 falls in week (31 + 6 - 1)
    // / 7 = 5, counted from 0.
    return {7, 8};
}

namespace {

bool drawn(uint32_t colour) { return (colour & 0xffffff) != theme::kCalendarMagenta; }

struct Offsets {
    int x = 0, y = 0;
};

// Centring offsets of a font in a cell, from the extent of "00".
Offsets centring(const MeasureCalendarText& measure, theme::CalendarFontRole font, int cw, int ch) {
    // One offset serves all texts of a font, so "1" starts at the same x as "10" instead of being
    // centred by itself. A cell 20 wide with "00" 14 wide gives 5 / 2, which rounds to the even 2.
    TextExtent e = measure(font, "00");
    return {int(divideRoundHalfEven(cw - e.width - 1, 2)), int(divideRoundHalfEven(ch - e.height - 1, 2))};
}

class Builder {
public:
    explicit Builder(std::vector<CalendarDraw>& out) : out_(out) {}

    void fill(CalendarPart part, int left, int top, int right, int bottom, uint32_t colour, int day = 0,
              theme::CalendarElement element = theme::kDays) {
        if (!drawn(colour)) return;
        CalendarDraw& d = out_.emplace_back();
        d.kind = CalendarDraw::Kind::Fill;
        d.part = part;
        d.left = left, d.top = top, d.right = right, d.bottom = bottom;
        d.colour = colour & 0xffffff;
        d.day = day;
        d.element = element;
    }
    void text(CalendarPart part, int left, int top, uint32_t colour, theme::CalendarFontRole font, std::string text,
              int turn = 0, int day = 0, theme::CalendarElement element = theme::kDays) {
        if (!drawn(colour)) return;
        CalendarDraw& d = out_.emplace_back();
        d.kind = CalendarDraw::Kind::Text;
        d.part = part;
        d.left = left, d.top = top, d.right = left, d.bottom = top;
        d.colour = colour & 0xffffff;
        d.font = font;
        d.text = std::move(text);
        d.turn = turn;
        d.day = day;
        d.element = element;
    }

private:
    std::vector<CalendarDraw>& out_;
};

}  // namespace

CalendarScene layOutCalendar(const CalendarLayoutInput& in, const MeasureCalendarText& measure) {
    const theme::CalendarSettings& s = in.settings;
    const theme::CalendarShow& show = in.show;
    const bool vertical = s.style == CalendarStyle::VerticalLine;
    const bool classic = s.style == CalendarStyle::Classic;
    const int firstDay = s.firstDay == 1 ? 1 : 0;

    CalendarScene scene;
    CalendarGrid grid = calendarGrid(s.style);
    scene.columns = grid.columns;
    scene.rows = grid.rows;
    // What the division leaves over stays unused: width 220 in seven columns gives cells of 31 and
    // an image 7 * 31 + 1 = 218 wide, the extra pixel holding the last grid line. A negative size
    // gives cells of 0.
    const int cw = std::max(0, s.width / grid.columns), ch = std::max(0, s.height / grid.rows);
    scene.cellWidth = cw;
    scene.cellHeight = ch;
    scene.imageX = s.x;
    scene.imageY = s.y;
    scene.imageWidth = cw * grid.columns + 1;
    scene.imageHeight = ch * grid.rows + 1;
    const int cellsRight = cw * grid.columns, cellsBottom = ch * grid.rows;

    scene.shown = theme::displayedMonth(in.monthKey, in.yearKey, in.today);
    const int year = scene.shown.year, month = scene.shown.month;
    scene.daysInMonth = theme::calendarMonthLength(year, month);
    scene.today = in.today.day;
    scene.selectedSample = scene.today == 1 ? 2 : 1;
    scene.eventsSample = scene.selectedSample + 1;
    // The shown month can be shorter than today's number: day 31 in a month of 30 days is
    // formatted as the 30th, so the caption names a day that exists.
    scene.caption = theme::formatCalendarDate(s.captionFormat, {year, month, std::min(scene.today, scene.daysInMonth)},
                                              in.names);
    // The column (0-based, counted from the first day of the week) of the first of the month.
    const int firstColumn = (theme::weekdayOf(year, month, 1) - firstDay + 7) % 7;

    // Room for every operation: bands, grid lines, three per weekday and per day.
    scene.image.reserve(size_t(3 + grid.rows + grid.columns + 2 + 3 * 31 + 3 * 31 + 2));
    Builder image(scene.image);
    const theme::CalendarColours& captionColours = s.colours[theme::kCaption];
    const theme::CalendarColours& weekColours = s.colours[theme::kWeekNames];

    // The bands under the caption, the weekday names and the day numbers.
    if (show.caption) {
        if (vertical) image.fill(CalendarPart::CaptionBand, 0, 0, cw, cellsBottom, captionColours.background);
        else image.fill(CalendarPart::CaptionBand, 0, 0, cellsRight, ch, captionColours.background);
    }
    if (show.weekNames) {
        if (vertical) image.fill(CalendarPart::WeekBand, cw, 0, 2 * cw, cellsBottom, weekColours.background);
        else image.fill(CalendarPart::WeekBand, 0, ch, cellsRight, 2 * ch, weekColours.background);
    }
    if (show.days) {
        uint32_t back = s.colours[theme::kDays].background;
        if (vertical) image.fill(CalendarPart::DaysBand, 2 * cw, 0, 3 * cw, cellsBottom, back);
        else image.fill(CalendarPart::DaysBand, 0, 2 * ch, cellsRight, cellsBottom, back);
    }

    // The caption's row or column stays undivided, so the lines that would cross it begin at cw or
    // ch. The loops include the end count because the last cell needs a closing line, which lands
    // on the image's last pixel.
    if (show.grid) {
        if (vertical) {
            for (int r = 0; r <= grid.rows; ++r)
                image.fill(CalendarPart::GridLine, cw, r * ch, scene.imageWidth, r * ch + 1, s.grid);
            for (int c = 1; c <= grid.columns; ++c)
                image.fill(CalendarPart::GridLine, c * cw, 0, c * cw + 1, scene.imageHeight, s.grid);
        } else {
            for (int r = 1; r <= grid.rows; ++r)
                image.fill(CalendarPart::GridLine, 0, r * ch, scene.imageWidth, r * ch + 1, s.grid);
            for (int c = 0; c <= grid.columns; ++c)
                image.fill(CalendarPart::GridLine, c * cw, ch, c * cw + 1, scene.imageHeight, s.grid);
        }
    }

    // The names of the days of the week: seven in "Classic", one over each
    // day's cell in the line styles (31, whatever the month's length).
    if (show.weekNames) {
        Offsets o = centring(measure, theme::kWeekNamesFont, cw, ch);
        const int cells = classic ? 7 : 31;
        for (int k = 0; k < cells; ++k) {
            // g counts from the week's first day; adding firstDay makes it an index into
            // shortDays. In the line styles cell 0 is the first of the month: with firstDay 1 and
            // firstColumn 2, k = 0 gives g = 2 and name 3.
            int g = ((classic ? 0 : firstColumn) + k) % 7;
            const std::string& name = in.names.shortDays[size_t((firstDay + g) % 7)];
            int cl = vertical ? cw : k * cw, ct = vertical ? k * ch : ch;
            image.fill(CalendarPart::WeekCell, cl + 1, ct + 1, cl + cw - 1, ct + ch - 1, weekColours.background, k);
            image.text(CalendarPart::WeekShadow, cl + o.x + 2, ct + o.y + 2, weekColours.shadow, theme::kWeekNamesFont,
                       name, 0, k);
            image.text(CalendarPart::WeekText, cl + o.x + 1, ct + o.y + 1, weekColours.text, theme::kWeekNamesFont,
                       name, 0, k);
        }
    }

    // The day numbers, each in the colours of what it stands for.
    const Offsets days = centring(measure, theme::kDaysFont, cw, ch);
    for (int n = 1; n <= scene.daysInMonth; ++n) {
        theme::CalendarElement element;
        // The first test that fits wins: with today on day 2, that day is also the events sample
        // but takes the Today colours while they are shown. A sample that is switched off falls
        // through to an ordinary day, or is left out when show.days is off too.
        if (n == scene.today && show.today) element = theme::kToday;
        else if (n == scene.selectedSample && show.selected) element = theme::kSelected;
        else if (n == scene.eventsSample && show.events) element = theme::kEvents;
        else if (show.days) element = theme::kDays;
        else continue;
        int x, y;
        if (classic) {
            // With firstColumn 6, day 1 is column 6 of week 0 and day 2 is column 0 of week 1. The
            // 2 added to the week keeps the caption and weekday rows free even when they are
            // hidden.
            int column = (firstColumn + n - 1) % 7;
            int week = (n + firstColumn + 1 - 2) / 7;
            x = column * cw + 1;
            y = (week + 2) * ch + 1;
        } else if (vertical) {
            x = 2 * cw + 1;
            y = (n - 1) * ch + 1;
        } else {
            x = (n - 1) * cw + 1;
            y = 2 * ch + 1;
        }
        const theme::CalendarColours& c = s.colours[size_t(element)];
        std::string number = std::to_string(n);
        image.fill(CalendarPart::DayCell, x, y, x + cw - 1, y + ch - 1, c.background, n, element);
        // x and y already include the pixel past the grid line, so the offsets are one less than
        // for the weekday names.
        image.text(CalendarPart::DayShadow, x + days.x + 1, y + days.y + 1, c.shadow, theme::kDaysFont, number, 0, n,
                   element);
        image.text(CalendarPart::DayText, x + days.x, y + days.y, c.text, theme::kDaysFont, number, 0, n, element);
    }

    if (!show.caption) return scene;
    const TextExtent caption = measure(theme::kCaptionFont, scene.caption);
    const int align = s.captionAlign == theme::kNoAlign ? theme::kAlignLeft : s.captionAlign;
    int x, y, turn = 0;
    bool onPreview = in.backgroundPresent && s.captionAtXY;
    if (onPreview) {
        x = s.captionX;
        y = s.captionY;
        // The text turns about its reference corner, so the corner moves to keep the turned
        // block's top left at captionX, captionY. A caption 60 wide and 12 high at (10, 20) gets
        // the corner (10, 80) for +90 and (22, 20) for -90.
        if (s.rotation == theme::CaptionRotation::Plus90) {
            y += caption.width;
            turn = 90;
        } else if (s.rotation == theme::CaptionRotation::Minus90) {
            x += caption.height;
            turn = -90;
        }
    } else if (vertical) {
        // Turned by 90 degrees, reading upwards from the bottom of column 0.
        int h00 = measure(theme::kCaptionFont, "00").height;
        x = int(divideRoundHalfEven(cw - h00 - 1, 2));
        // Right alignment ends the text 2 pixels from the top, left alignment starts it 2 pixels
        // from the bottom. Centred in a height of 311, a caption 61 wide starts at (311 + 61) / 2
        // = 186 and ends at 125, with equal room at both ends.
        y = align == theme::kAlignRight    ? caption.width + 2
            : align == theme::kAlignCentre ? int(divideRoundHalfEven(scene.imageHeight + caption.width, 2))
                                           : scene.imageHeight - 2;
        turn = 90;
    } else {
        x = align == theme::kAlignRight    ? scene.imageWidth - caption.width - 2
            : align == theme::kAlignCentre ? int(divideRoundHalfEven(scene.imageWidth - caption.width, 2))
                                           : 2;
        y = days.y;
    }
    // The preview and the image have different origins, so the list must match the branch that set
    // x and y.
    Builder target(onPreview ? scene.preview : scene.image);
    target.text(CalendarPart::CaptionShadow, x + 1, y + 2, captionColours.shadow, theme::kCaptionFont, scene.caption,
                turn);
    target.text(CalendarPart::CaptionText, x, y + 1, captionColours.text, theme::kCaptionFont, scene.caption, turn);
    return scene;
}

}  // namespace kae::graphics
