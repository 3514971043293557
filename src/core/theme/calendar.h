#pragma once
// The calendar object: the settings its page holds (and its .vcal file
// stores), the codes of its "month" and "year" keys, and the date rules the
// shell draws it by.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/calendar_record.h"

namespace kae::theme {

// The record the calendar file stores (core/formats/calendar_record.h) is
// the calendar's own.
using formats::CalendarAlign;
using formats::CalendarColours;
using formats::CalendarElement;
using formats::CalendarFont;
using formats::CalendarFontRole;
using formats::CalendarSettings;
using formats::CalendarStyle;
using formats::CaptionRotation;
using formats::kCalendarMagenta;
using enum formats::CalendarAlign;
using enum formats::CalendarElement;
using enum formats::CalendarFontRole;

// The seven show flags of the section ("showd", "showtd", "shows", "showe",
// "showc", "showcp", "showg"), with their read defaults.
struct CalendarShow {
    bool days = true, today = true, selected = false, events = false, weekNames = true, caption = true,
         grid = true;
};

// ---- "month" and "year" ---------------------------------------------------

// The month and year lists: "Current", "Next", "Previous".
inline constexpr int kCalendarChoices = 3;

// What a list shows for a stored value: an item (0..2) or a typed text.
struct CalendarChoice {
    int item = -1;     // 0..2, or -1 when the text is typed
    std::string text;  // the typed text when item is -1
    friend bool operator==(const CalendarChoice&, const CalendarChoice&) = default;
};

// "month": 0..2 select the item; 101..112 show the month number; anything
// else selects "Current".
CalendarChoice monthChoiceFromKey(int stored);
// "year": 0..2 select the item; any other value is shown as the number.
CalendarChoice yearChoiceFromKey(int stored);
// What is written: an item gives its position; a typed month n gives 100 + n
// when 1 <= n <= 12 and 0 otherwise; a typed year is written unchanged.
// Typed text that is not a decimal integer throws the integer message.
int monthKeyFromChoice(const CalendarChoice& choice);
int yearKeyFromChoice(const CalendarChoice& choice);

// ---- dates ------------------------------------------------------------------

struct CalendarDate {
    int year = 2000, month = 1, day = 1;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The shell's month lengths: February has 29 days in every year divisible
// by 4 (1900 and 2100 too), 28 otherwise.
int calendarMonthLength(int year, int month);
// 0 Sunday .. 6 Saturday, in the Gregorian calendar. Any day number is
// taken as counted from the first of the month (day 29 of a 28-day February
// is the first of March), so no date is refused.
int weekdayOf(int year, int month, int day);

struct DisplayedMonth {
    int year = 2000, month = 1;
    friend bool operator==(const DisplayedMonth&, const DisplayedMonth&) = default;
};
// The month the calendar shows on `today` for the coded settings: year 1
// next, 2 previous, above 2 that year; month 1 next, 2 previous, above 2 that
// value minus 100; a month then above 12 is January of the next year, one
// below 1 December of the year before.
DisplayedMonth displayedMonth(int monthKey, int yearKey, CalendarDate today);

// The names the caption and the day cells show.
struct CalendarNames {
    std::array<std::string, 12> months{"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> shortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 7> days{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> shortDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};  // "ddd"
};

// A date pattern applied to a date: "d"/"dd" the day without/with a leading
// zero, "ddd"/"dddd" the short/full weekday name, "m"/"mm" the month number,
// "mmm"/"mmmm" the short/full month name, "yy"/"yyyy" the year in two/four
// digits; letters are matched without regard to case; text in double or
// single quotes is copied without its quotes; everything else as it stands.
std::string formatCalendarDate(std::string_view pattern, CalendarDate date, const CalendarNames& names);

}  // namespace kae::theme
