/*
 * Translates the coded month and year keys to and from list choices, and does the date arithmetic
 * and text formatting for a calendar. displayedMonth applies the codes to a given date, while
 * formatCalendarDate walks a pattern once from left to right and asks weekdayOf for day names.
 * Nothing here reads the system clock; the caller passes the date in.
 */
#include "core/theme/calendar.h"

#include <cctype>
#include <cstdio>

#include "core/theme/page_values.h"

namespace kae::theme {

CalendarChoice monthChoiceFromKey(int stored) {
    if (stored >= 0 && stored < kCalendarChoices) return {stored, {}};
    if (stored >= 101 && stored <= 112) return {-1, std::to_string(stored - 100)};
    return {0, {}};
}

CalendarChoice yearChoiceFromKey(int stored) {
    if (stored >= 0 && stored < kCalendarChoices) return {stored, {}};
    return {-1, std::to_string(stored)};
}

int monthKeyFromChoice(const CalendarChoice& choice) {
    if (choice.item >= 0) return choice.item;
    int n = integerFromField(choice.text);
    // A typed 3 is stored as 103, which keeps it apart from list positions 0 to 2; a typed 13
    // falls back to 0.
    return n >= 1 && n <= 12 ? 100 + n : 0;
}

int yearKeyFromChoice(const CalendarChoice& choice) {
    if (choice.item >= 0) return choice.item;
    return integerFromField(choice.text);
}

int calendarMonthLength(int year, int month) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

int weekdayOf(int year, int month, int day) {
    // Days since 1 March of year 0 of the proleptic Gregorian calendar, with
    // the year starting in March so that February's length does not matter.
    long long y = year, m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    // Rounds down for negative years too, so yearOfEra stays within 0 to 399: year -1 gives era -1
    // and yearOfEra 399.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    long long dayOfYear = (153 * (m - 3) + 2) / 5;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1 January 2000: era 4, yearOfEra 399, dayOfYear 306, days 730425, and (730425 + 3) % 7 =
    // 6, a Saturday.
    long long days = era * 146097 + dayOfEra + (long long)day - 1;
    // 1 March of year 0 was a Wednesday (3).
    long long weekday = (days + 3) % 7;
    return int(weekday < 0 ? weekday + 7 : weekday);
}

DisplayedMonth displayedMonth(int monthKey, int yearKey, CalendarDate today) {
    // Year and month codes are applied independently, then the month carries over: in December
    // 2024 both keys at 1 give January 2026. The wide type keeps the steps from overflowing.
    long long year = today.year, month = today.month;
    if (yearKey == 1) ++year;
    else if (yearKey == 2) --year;
    else if (yearKey > 2) year = yearKey;
    if (monthKey == 1) ++month;
    else if (monthKey == 2) --month;
    else if (monthKey > 2) month = (long long)monthKey - 100;
    if (month > 12) {
        month = 1;
        ++year;
    } else if (month < 1) {
        month = 12;
        --year;
    }
    return {int(year), int(month)};
}

namespace {

std::string digits(long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

}  // namespace

std::string formatCalendarDate(std::string_view pattern, CalendarDate date, const CalendarNames& names) {
    std::string out;
    // An invalid month becomes January, so the month name lookups stay inside their arrays.
    const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '"' || c == '\'') {
            size_t end = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern; i then passes the end and the loop
            // stops.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        char lower = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower != 'd' && lower != 'm' && lower != 'y') {
            out += c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == lower) ++run;
        i += run;
        if (lower == 'd') {
            int weekday = weekdayOf(date.year, month, date.day);
            if (run == 1) out += std::to_string(date.day);
            else if (run == 2) out += digits(date.day, 2);
            else if (run == 3) out += names.shortDays[size_t(weekday)];
            else out += names.days[size_t(weekday)];
        } else if (lower == 'm') {
            if (run == 1) out += std::to_string(month);
            else if (run == 2) out += digits(month, 2);
            else if (run == 3) out += names.shortMonths[size_t(month - 1)];
            else out += names.months[size_t(month - 1)];
        } else {
            long long year = date.year;
            // The double remainder keeps negative years within 0 to 99: -1 gives 99.
            if (run <= 2) out += digits(((year % 100) + 100) % 100, 2);
            else out += digits(year, 4);
        }
    }
    return out;
}

}  // namespace kae::theme
