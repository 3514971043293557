// The calendar's date rules, the codes of its "month" and "year" keys and
// the preview's layout, as data: which cells, bands, lines and texts the
// layout draws where, with a text measure of known sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/graphics/calendar_layout.h"

using namespace kae;
using namespace kae::theme;
using graphics::CalendarDraw;
using graphics::CalendarPart;
using graphics::CalendarScene;

namespace {

// Every font has its own sizes, so that a text measured in the wrong font
// lands elsewhere: "00" is 12 x 13 in the days font, 14 x 11 in the weekday
// font and 16 x 15 in the caption font; other texts 6, 7 or 8 pixels a letter.
graphics::TextExtent measure(CalendarFontRole font, std::string_view text) {
    const int letter[3] = {6, 7, 8}, height[3] = {13, 11, 15};
    return {int(text.size()) * letter[font], height[font]};
}

graphics::CalendarLayoutInput input(CalendarStyle style, CalendarDate today, int monthKey = 0, int yearKey = 0) {
    graphics::CalendarLayoutInput in;
    in.settings.style = style;
    in.today = today;
    in.monthKey = monthKey;
    in.yearKey = yearKey;
    return in;
}

std::vector<CalendarDraw> partOf(const CalendarScene& scene, CalendarPart part) {
    std::vector<CalendarDraw> found;
    for (const CalendarDraw& d : scene.image)
        if (d.part == part) found.push_back(d);
    return found;
}

const CalendarDraw& dayText(const CalendarScene& scene, int day) {
    for (const CalendarDraw& d : scene.image)
        if (d.part == CalendarPart::DayText && d.day == day) return d;
    throw std::logic_error("no day " + std::to_string(day));
}

std::vector<std::string> texts(const std::vector<CalendarDraw>& ops) {
    std::vector<std::string> out;
    for (const CalendarDraw& d : ops) out.push_back(d.text);
    return out;
}

}  // namespace

// ---- dates and keys -----------------------------------------------------------

TEST(CalendarDates, MonthLengthsKeepTheShellsLeapRule) {
    struct Case {
        int year, month, days;
    } const cases[] = {
        {1900, 2, 29}, {2100, 2, 29}, {2023, 2, 28}, {2024, 2, 29}, {2000, 2, 29}, {2023, 4, 30},
        {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30}, {2023, 1, 31}, {2023, 12, 31}, {2023, 7, 31},
    };
    for (const Case& c : cases) EXPECT_EQ(calendarMonthLength(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(CalendarDates, WeekdaysOfKnownDates) {
    struct Case {
        int year, month, day, weekday;
    } const cases[] = {
        {2023, 1, 1, 0},  {2024, 2, 29, 4}, {2000, 3, 1, 3}, {1900, 1, 1, 1}, {2100, 3, 1, 1},
        {1970, 1, 1, 4},  {2026, 12, 21, 1},
        {2023, 2, 29, 3},  // past the end of February: the first of March
    };
    for (const Case& c : cases)
        EXPECT_EQ(weekdayOf(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
}

TEST(CalendarDates, DisplayedMonthFromTheSettings) {
    struct Case {
        int monthKey, yearKey;
        CalendarDate today;
        DisplayedMonth shown;
    } const cases[] = {
        {0, 0, {2024, 5, 31}, {2024, 5}},      {1, 0, {2024, 5, 31}, {2024, 6}},
        {2, 0, {2024, 5, 31}, {2024, 4}},      {1, 0, {2024, 12, 3}, {2025, 1}},
        {2, 0, {2024, 1, 3}, {2023, 12}},      {105, 0, {2024, 12, 3}, {2024, 5}},
        {0, 1, {2024, 5, 1}, {2025, 5}},       {0, 2, {2024, 5, 1}, {2023, 5}},
        {102, 1900, {2024, 5, 1}, {1900, 2}},  {112, 2, {2024, 5, 1}, {2023, 12}},
        {113, 0, {2024, 5, 1}, {2025, 1}},     {50, 0, {2024, 5, 1}, {2023, 12}},  // 50 - 100 is below 1
        {1, 2030, {2024, 12, 1}, {2031, 1}},   {0, -7, {2024, 5, 1}, {2024, 5}},   // negative: the current year
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayedMonth(c.monthKey, c.yearKey, c.today), c.shown) << c.monthKey << " " << c.yearKey;
}

TEST(CalendarKeys, MonthAndYearBetweenKeysAndLists) {
    EXPECT_EQ(monthChoiceFromKey(0), (CalendarChoice{0, {}}));
    EXPECT_EQ(monthChoiceFromKey(2), (CalendarChoice{2, {}}));
    EXPECT_EQ(monthChoiceFromKey(101), (CalendarChoice{-1, "1"}));
    EXPECT_EQ(monthChoiceFromKey(112), (CalendarChoice{-1, "12"}));
    EXPECT_EQ(monthChoiceFromKey(113), (CalendarChoice{0, {}}));
    EXPECT_EQ(monthChoiceFromKey(50), (CalendarChoice{0, {}}));
    EXPECT_EQ(monthChoiceFromKey(-1), (CalendarChoice{0, {}}));
    EXPECT_EQ(yearChoiceFromKey(1), (CalendarChoice{1, {}}));
    EXPECT_EQ(yearChoiceFromKey(2030), (CalendarChoice{-1, "2030"}));
    EXPECT_EQ(yearChoiceFromKey(-4), (CalendarChoice{-1, "-4"}));

    struct Case {
        CalendarChoice choice;
        int month, year;
    } const cases[] = {
        {{1, {}}, 1, 1}, {{-1, "5"}, 105, 5}, {{-1, "12"}, 112, 12}, {{-1, "13"}, 0, 13},
        {{-1, "0"}, 0, 0}, {{-1, " 7 "}, 107, 7}, {{-1, "2030"}, 0, 2030},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monthKeyFromChoice(c.choice), c.month) << c.choice.text;
        EXPECT_EQ(yearKeyFromChoice(c.choice), c.year) << c.choice.text;
    }
    try {
        monthKeyFromChoice({-1, "May"});
        FAIL() << "a month that is no number converted";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "'May' is not a valid integer value");
    }
    EXPECT_THROW(yearKeyFromChoice({-1, ""}), UserError);
}

TEST(CalendarCaption, DatePatterns) {
    CalendarNames names;
    struct Case {
        const char* pattern;
        CalendarDate date;
        const char* text;
    } const cases[] = {
        {"mmmm", {2024, 6, 30}, "June"},
        {"mmmm yyyy", {2024, 6, 30}, "June 2024"},
        {"dd mmmm yyyy", {2024, 6, 3}, "03 June 2024"},
        {"ddd d.mm.yy", {2024, 6, 3}, "Mon 3.06.24"},
        {"dddd, mmm", {2023, 1, 1}, "Sunday, Jan"},
        {"MMMM YYYY", {1900, 2, 29}, "February 1900"},
        {"\"week of\" d", {2024, 6, 9}, "week of 9"},
        {"'mm' = m", {2024, 11, 1}, "mm = 11"},
        {"Today: ", {2024, 6, 9}, "To9a24: "},  // letters of the pattern count as they stand
    };
    for (const Case& c : cases) EXPECT_EQ(formatCalendarDate(c.pattern, c.date, names), c.text) << c.pattern;
}

// ---- the layout -----------------------------------------------------------------

TEST(CalendarLayout, GridOfEachStyle) {
    struct Case {
        CalendarStyle style;
        int columns, rows, cw, ch, width, height;
    } const cases[] = {
        {CalendarStyle::Classic, 7, 8, 25, 17, 176, 137},
        {CalendarStyle::HorizontalLine, 31, 3, 5, 46, 156, 139},
        {CalendarStyle::VerticalLine, 3, 31, 58, 4, 175, 125},
    };
    for (const Case& c : cases) {
        graphics::CalendarLayoutInput in = input(c.style, {2024, 5, 10});
        in.settings.x = -3;
        in.settings.y = 12;
        CalendarScene scene = graphics::layOutCalendar(in, measure);
        EXPECT_EQ(scene.columns, c.columns);
        EXPECT_EQ(scene.rows, c.rows);
        EXPECT_EQ(scene.cellWidth, c.cw);
        EXPECT_EQ(scene.cellHeight, c.ch);
        EXPECT_EQ(scene.imageWidth, c.width);
        EXPECT_EQ(scene.imageHeight, c.height);
        EXPECT_EQ(scene.imageX, -3);
        EXPECT_EQ(scene.imageY, 12);
    }
}

TEST(CalendarLayout, FebruariesAsTheShellDrawsThem) {
    struct Case {
        int year, days;
    } const cases[] = {{1900, 29}, {2100, 29}, {2023, 28}, {2024, 29}};
    for (const Case& c : cases) {
        CalendarScene scene = graphics::layOutCalendar(input(CalendarStyle::Classic, {2024, 5, 10}, 102, c.year), measure);
        EXPECT_EQ(scene.shown, (DisplayedMonth{c.year, 2}));
        EXPECT_EQ(scene.daysInMonth, c.days);
        EXPECT_EQ(partOf(scene, CalendarPart::DayText).size(), size_t(c.days)) << c.year;
        EXPECT_EQ(partOf(scene, CalendarPart::DayText).back().text, std::to_string(c.days));
    }
}

// January 2023 starts on a Sunday: with Monday first, day 1 is in column 7
// of the first week row, day 2 opens the second; with Sunday first, day 1
// is in column 1.
TEST(CalendarLayout, ClassicDayCellsByWeekdayAndWeek) {
    graphics::CalendarLayoutInput in = input(CalendarStyle::Classic, {2023, 1, 20});
    CalendarScene scene = graphics::layOutCalendar(in, measure);  // 25 x 17 cells
    // Days font: ox = round((25 - 12 - 1) / 2) = 6, oy = round((17 - 13 - 1) / 2) = 2 (1.5, halves to even).
    auto at = [&](int day) { return std::pair(dayText(scene, day).left, dayText(scene, day).top); };
    EXPECT_EQ(at(1), std::pair(6 * 25 + 1 + 6, 2 * 17 + 1 + 2));
    EXPECT_EQ(at(2), std::pair(0 * 25 + 1 + 6, 3 * 17 + 1 + 2));
    EXPECT_EQ(at(8), std::pair(6 * 25 + 1 + 6, 3 * 17 + 1 + 2));
    EXPECT_EQ(at(9), std::pair(0 * 25 + 1 + 6, 4 * 17 + 1 + 2));
    EXPECT_EQ(at(31), std::pair(1 * 25 + 1 + 6, 7 * 17 + 1 + 2));  // the sixth week row
    for (const CalendarDraw& d : partOf(scene, CalendarPart::DayCell))
        if (d.day == 1) {
            EXPECT_EQ((std::vector<int>{d.left, d.top, d.right, d.bottom}), (std::vector<int>{151, 35, 175, 51}));
        }
    EXPECT_EQ(texts(partOf(scene, CalendarPart::WeekText)),
              (std::vector<std::string>{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));

    in.settings.firstDay = 0;
    scene = graphics::layOutCalendar(in, measure);
    EXPECT_EQ(at(1), std::pair(0 * 25 + 1 + 6, 2 * 17 + 1 + 2));
    EXPECT_EQ(at(7), std::pair(6 * 25 + 1 + 6, 2 * 17 + 1 + 2));
    EXPECT_EQ(at(8), std::pair(0 * 25 + 1 + 6, 3 * 17 + 1 + 2));
    EXPECT_EQ(texts(partOf(scene, CalendarPart::WeekText)).front(), "Sun");
}

// "Horizontal line" always has 31 weekday cells, named from the weekday of
// the first; a 30-day month fills 30 day cells. "Vertical line" the same downwards.
TEST(CalendarLayout, LineStylesHaveThirtyOneWeekdayCells) {
    graphics::CalendarLayoutInput in = input(CalendarStyle::HorizontalLine, {2024, 6, 10});  // June 2024 starts on a Saturday
    in.settings.width = 310;
    CalendarScene scene = graphics::layOutCalendar(in, measure);  // 10 x 46 cells
    std::vector<CalendarDraw> names = partOf(scene, CalendarPart::WeekText);
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names[0].text, "Sat");
    EXPECT_EQ(names[1].text, "Sun");
    EXPECT_EQ(names[2].text, "Mon");
    EXPECT_EQ(names[30].text, "Mon");
    // Weekday font: ox = round((10 - 14 - 1) / 2) = -2 (-2.5, halves to even), oy = round((46 - 11 - 1) / 2) = 17.
    EXPECT_EQ(names[3].left, 3 * 10 - 2 + 1);
    EXPECT_EQ(names[3].top, 46 + 17 + 1);
    std::vector<CalendarDraw> cells = partOf(scene, CalendarPart::WeekCell);
    ASSERT_EQ(cells.size(), 31u);
    EXPECT_EQ((std::vector<int>{cells[3].left, cells[3].top, cells[3].right, cells[3].bottom}),
              (std::vector<int>{31, 47, 39, 91}));
    EXPECT_EQ(partOf(scene, CalendarPart::DayText).size(), 30u);
    // Days font: ox = round((10 - 12 - 1) / 2) = -2 (-1.5), oy = round((46 - 13 - 1) / 2) = 16.
    EXPECT_EQ(dayText(scene, 30).left, 29 * 10 + 1 - 2);
    EXPECT_EQ(dayText(scene, 30).top, 2 * 46 + 1 + 16);

    in.settings.style = CalendarStyle::VerticalLine;
    in.settings.width = 150;
    in.settings.height = 310;
    scene = graphics::layOutCalendar(in, measure);  // 50 x 10 cells
    names = partOf(scene, CalendarPart::WeekText);
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names[3].left, 50 + 18 + 1);  // ox = round((50 - 14 - 1) / 2) = 18 (17.5)
    EXPECT_EQ(names[3].top, 3 * 10 - 1 + 1);  // oy = round((10 - 11 - 1) / 2) = -1
    EXPECT_EQ(dayText(scene, 12).left, 2 * 50 + 1 + 18);  // ox = round(37 / 2) = 18 (18.5)
    EXPECT_EQ(dayText(scene, 12).top, 11 * 10 + 1 - 2);   // oy = round(-4 / 2) = -2
}

TEST(CalendarLayout, BandsAndGridLines) {
    graphics::CalendarLayoutInput in = input(CalendarStyle::Classic, {2024, 5, 10});
    in.settings.colours[kCaption].background = 0x00ff00;
    CalendarScene scene = graphics::layOutCalendar(in, measure);  // 25 x 17
    auto rect = [](const CalendarDraw& d) { return std::vector<int>{d.left, d.top, d.right, d.bottom}; };
    ASSERT_EQ(partOf(scene, CalendarPart::CaptionBand).size(), 1u);
    EXPECT_EQ(rect(partOf(scene, CalendarPart::CaptionBand)[0]), (std::vector<int>{0, 0, 175, 17}));
    EXPECT_EQ(rect(partOf(scene, CalendarPart::WeekBand)[0]), (std::vector<int>{0, 17, 175, 34}));
    EXPECT_EQ(rect(partOf(scene, CalendarPart::DaysBand)[0]), (std::vector<int>{0, 34, 175, 136}));
    std::vector<CalendarDraw> lines = partOf(scene, CalendarPart::GridLine);
    ASSERT_EQ(lines.size(), 8u + 8u);
    EXPECT_EQ(rect(lines[0]), (std::vector<int>{0, 17, 176, 18}));    // y = ch
    EXPECT_EQ(rect(lines[7]), (std::vector<int>{0, 136, 176, 137}));  // y = 8 ch, the bottom edge
    EXPECT_EQ(rect(lines[8]), (std::vector<int>{0, 17, 1, 137}));     // x = 0, from the weekday row down
    EXPECT_EQ(rect(lines[15]), (std::vector<int>{175, 17, 176, 137}));
    for (const CalendarDraw& d : lines) EXPECT_EQ(d.colour, 16711680u);

    in.settings.style = CalendarStyle::VerticalLine;  // 58 x 4
    scene = graphics::layOutCalendar(in, measure);
    EXPECT_EQ(rect(partOf(scene, CalendarPart::CaptionBand)[0]), (std::vector<int>{0, 0, 58, 124}));
    EXPECT_EQ(rect(partOf(scene, CalendarPart::WeekBand)[0]), (std::vector<int>{58, 0, 116, 124}));
    EXPECT_EQ(rect(partOf(scene, CalendarPart::DaysBand)[0]), (std::vector<int>{116, 0, 174, 124}));
    lines = partOf(scene, CalendarPart::GridLine);
    ASSERT_EQ(lines.size(), 32u + 3u);
    EXPECT_EQ(rect(lines[0]), (std::vector<int>{58, 0, 175, 1}));   // y = 0, right of the caption column
    EXPECT_EQ(rect(lines[31]), (std::vector<int>{58, 124, 175, 125}));
    EXPECT_EQ(rect(lines[32]), (std::vector<int>{58, 0, 59, 125}));  // x = cw, the whole height
    EXPECT_EQ(rect(lines[34]), (std::vector<int>{174, 0, 175, 125}));
}

// Magenta draws nothing, and an element whose show flag is off draws nothing.
TEST(CalendarLayout, MagentaAndHiddenPartsAreNotDrawn) {
    graphics::CalendarLayoutInput in = input(CalendarStyle::Classic, {2024, 5, 10});
    CalendarScene scene = graphics::layOutCalendar(in, measure);
    EXPECT_TRUE(partOf(scene, CalendarPart::CaptionBand).empty());  // the caption background is magenta by default
    EXPECT_TRUE(partOf(scene, CalendarPart::DayShadow).empty());
    EXPECT_TRUE(partOf(scene, CalendarPart::WeekShadow).empty());
    EXPECT_EQ(partOf(scene, CalendarPart::CaptionText).size(), 1u);
    for (const CalendarDraw& d : scene.image) EXPECT_NE(d.colour, kCalendarMagenta);

    in.show.grid = in.show.weekNames = in.show.caption = false;
    in.show.days = false;  // only today is left
    scene = graphics::layOutCalendar(in, measure);
    EXPECT_TRUE(partOf(scene, CalendarPart::GridLine).empty());
    EXPECT_TRUE(partOf(scene, CalendarPart::WeekText).empty());
    EXPECT_TRUE(partOf(scene, CalendarPart::WeekBand).empty());
    EXPECT_TRUE(partOf(scene, CalendarPart::DaysBand).empty());
    EXPECT_TRUE(partOf(scene, CalendarPart::CaptionText).empty());
    ASSERT_EQ(partOf(scene, CalendarPart::DayText).size(), 1u);
    EXPECT_EQ(partOf(scene, CalendarPart::DayText)[0].text, "10");

    in.show = {};
    in.settings.grid = kCalendarMagenta;
    EXPECT_TRUE(partOf(graphics::layOutCalendar(in, measure), CalendarPart::GridLine).empty());
}

// Today, the Selected sample (day 1, or 2 when today is the 1st) and the
// Events sample (the day after it), each in its own colours when shown.
TEST(CalendarLayout, TodaySelectedAndEventsSamples) {
    struct Case {
        int today;
        bool selected, events;
        std::vector<std::pair<int, CalendarElement>> expected;
    } const cases[] = {
        {10, true, true, {{1, kSelected}, {2, kEvents}, {3, kDays}, {10, kToday}}},
        {1, true, true, {{1, kToday}, {2, kSelected}, {3, kEvents}, {4, kDays}}},
        {2, true, true, {{1, kSelected}, {2, kToday}, {3, kDays}}},
        {10, false, true, {{1, kDays}, {2, kEvents}, {10, kToday}}},
        {10, false, false, {{1, kDays}, {2, kDays}}},
    };
    for (const Case& c : cases) {
        graphics::CalendarLayoutInput in = input(CalendarStyle::Classic, {2024, 5, c.today});
        in.show.selected = c.selected;
        in.show.events = c.events;
        in.settings.colours[kSelected].shadow = 0x123456;
        CalendarScene scene = graphics::layOutCalendar(in, measure);
        for (auto [day, element] : c.expected) {
            EXPECT_EQ(dayText(scene, day).element, element) << "today " << c.today << ", day " << day;
            EXPECT_EQ(dayText(scene, day).colour, in.settings.colours[element].text);
        }
        bool shadowOfSelected = false;
        for (const CalendarDraw& d : partOf(scene, CalendarPart::DayShadow))
            if (d.colour == 0x123456) shadowOfSelected = true;
        EXPECT_EQ(shadowOfSelected, c.selected) << c.today;
    }
    // Today is the day of the month also in another month; the 31st shows in no 30-day month.
    CalendarScene june = graphics::layOutCalendar(input(CalendarStyle::Classic, {2024, 5, 31}, 1), measure);
    EXPECT_EQ(june.daysInMonth, 30);
    for (const CalendarDraw& d : partOf(june, CalendarPart::DayText)) EXPECT_NE(d.element, kToday);
}

// Today the 31st while June is displayed: the caption takes day 30.
TEST(CalendarLayout, CaptionOfAShorterMonthTakesItsLastDay) {
    graphics::CalendarLayoutInput in = input(CalendarStyle::Classic, {2024, 5, 31}, 1);
    in.settings.captionFormat = "dd mmmm yyyy ddd";
    EXPECT_EQ(graphics::layOutCalendar(in, measure).caption, "30 June 2024 Sun");
    in.monthKey = 0;
    EXPECT_EQ(graphics::layOutCalendar(in, measure).caption, "31 May 2024 Fri");
}

TEST(CalendarLayout, CaptionPlacement) {
    struct Case {
        CalendarStyle style;
        int align;
        int x, y, turn;
    };
    // Caption "June" is 32 x 15 in the caption font; the classic image is
    // 176 x 137 with cells 25 x 17 (days font oy 2); the vertical one 175 x 125
    // with cells 58 x 4 ("00" in the caption font is 15 high).
    const Case cases[] = {
        {CalendarStyle::Classic, kAlignLeft, 2, 2, 0},
        {CalendarStyle::Classic, kAlignCentre, 72, 2, 0},   // round((176 - 32) / 2)
        {CalendarStyle::Classic, kAlignRight, 142, 2, 0},   // 176 - 32 - 2
        {CalendarStyle::Classic, kNoAlign, 2, 2, 0},
        {CalendarStyle::HorizontalLine, kAlignCentre, 62, 16, 0},  // round((156 - 32) / 2); oy round((46 - 14) / 2)
        {CalendarStyle::VerticalLine, kAlignLeft, 21, 123, 90},    // x round((58 - 15 - 1) / 2); y 125 - 2
        {CalendarStyle::VerticalLine, kAlignCentre, 21, 78, 90},   // round((125 + 32) / 2) = 78 (78.5)
        {CalendarStyle::VerticalLine, kAlignRight, 21, 34, 90},    // 32 + 2
    };
    for (const Case& c : cases) {
        graphics::CalendarLayoutInput in = input(c.style, {2024, 6, 3});
        in.settings.captionAlign = c.align;
        in.settings.colours[kCaption].shadow = 0x010203;
        CalendarScene scene = graphics::layOutCalendar(in, measure);
        std::vector<CalendarDraw> text = partOf(scene, CalendarPart::CaptionText);
        std::vector<CalendarDraw> shadow = partOf(scene, CalendarPart::CaptionShadow);
        ASSERT_EQ(text.size(), 1u);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(text[0].text, "June");
        EXPECT_EQ(text[0].font, kCaptionFont);
        EXPECT_EQ((std::vector<int>{text[0].left, text[0].top, text[0].turn}), (std::vector<int>{c.x, c.y + 1, c.turn}))
            << int(c.style) << " align " << c.align;
        EXPECT_EQ((std::vector<int>{shadow[0].left, shadow[0].top}), (std::vector<int>{c.x + 1, c.y + 2}));
        EXPECT_TRUE(scene.preview.empty());
    }
}

// At fixed coordinates (only over a background) the caption goes onto the
// preview itself; +90 moves it down by its width, -90 right by its height.
TEST(CalendarLayout, CaptionAtFixedCoordinates) {
    struct Case {
        CaptionRotation rotation;
        int x, y, turn;
    } const cases[] = {
        {CaptionRotation::None, -5, 7, 0},
        {CaptionRotation::Plus90, -5, 7 + 32, 90},
        {CaptionRotation::Minus90, -5 + 15, 7, -90},
    };
    for (const Case& c : cases) {
        graphics::CalendarLayoutInput in = input(CalendarStyle::VerticalLine, {2024, 6, 3});
        in.backgroundPresent = true;
        in.settings.captionAtXY = true;
        in.settings.captionX = -5;
        in.settings.captionY = 7;
        in.settings.rotation = c.rotation;
        CalendarScene scene = graphics::layOutCalendar(in, measure);
        EXPECT_TRUE(partOf(scene, CalendarPart::CaptionText).empty());
        ASSERT_EQ(scene.preview.size(), 1u);  // the caption's shadow is magenta
        const CalendarDraw& text = scene.preview[0];
        EXPECT_EQ(text.part, CalendarPart::CaptionText);
        EXPECT_EQ((std::vector<int>{text.left, text.top, text.turn}), (std::vector<int>{c.x, c.y + 1, c.turn}));
    }
    // Without a background the coordinates are not used.
    graphics::CalendarLayoutInput in = input(CalendarStyle::Classic, {2024, 6, 3});
    in.settings.captionAtXY = true;
    in.settings.captionX = 90;
    CalendarScene scene = graphics::layOutCalendar(in, measure);
    EXPECT_TRUE(scene.preview.empty());
    EXPECT_EQ(partOf(scene, CalendarPart::CaptionText)[0].left, 2);
}

// A rectangle too small for its cells, or negative, draws zero-sized cells without failing.
TEST(CalendarLayout, DegenerateRectangles) {
    for (int side : {0, 5, -40}) {
        graphics::CalendarLayoutInput in = input(CalendarStyle::HorizontalLine, {2024, 6, 3});
        in.settings.width = side;
        in.settings.height = side;
        CalendarScene scene = graphics::layOutCalendar(in, measure);
        EXPECT_EQ(scene.cellWidth, 0);
        EXPECT_EQ(scene.imageWidth, 1);
        EXPECT_EQ(partOf(scene, CalendarPart::DayText).size(), 30u);
    }
}
