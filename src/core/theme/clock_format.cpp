/*
 * Writes a date and time through a letter pattern such as "hh:mm". The pattern is scanned once
 * from left to right: quoted text is tried first, then an am/pm mark, then a run of one field
 * letter, and any other character is copied. Two facts reach across fields: whether a mark occurs
 * in the pattern, which is settled before the scan, and whether the last field was an hour, which
 * decides what m means.
 */
#include "core/theme/clock_format.h"

#include <cctype>

namespace kae::theme {

namespace {

// Both day tables start at Sunday to match weekday::c_encoding(), where Sunday is 0.
constexpr const char* kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold.
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Lowers `text` but not `prefix`, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

// Pads but never cuts: 7 with two digits gives "07", 12 with one digit gives "12".
std::string number(int value, size_t digits) {
    std::string text = std::to_string(value);
    while (text.size() < digits) text.insert(text.begin(), '0');
    return text;
}

// The same letter repeated at the start of `rest`, at most `most` times.
size_t runOf(std::string_view rest, size_t most) {
    // Counts the first letter unseen, so `rest` must not be empty. Letters beyond `most` start a
    // new field.
    size_t n = 1;
    while (n < rest.size() && n < most && lower(rest[n]) == lower(rest[0])) ++n;
    return n;
}

bool holdsAmPm(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size(); ++i)
        if (startsWithNoCase(pattern.substr(i), "am/pm") || startsWithNoCase(pattern.substr(i), "a/p")) return true;
    return false;
}

}  // namespace

std::string formatClockTime(std::string_view pattern, std::chrono::local_seconds time) {
    using namespace std::chrono;
    // floor rounds down before 1970 as well, so the time left within the day is never negative.
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    const int hour = int(clock.hours().count());
    const int minute = int(clock.minutes().count());
    const int second = int(clock.seconds().count());
    const int month = int(unsigned(date.month()));
    const unsigned dayOfWeek = weekday{day}.c_encoding();
    const bool twelveHour = holdsAmPm(pattern);
    // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
    const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;

    std::string out;
    bool afterHour = false;  // the last field written was an hour: m means minutes
    size_t i = 0;
    while (i < pattern.size()) {
        const std::string_view rest = pattern.substr(i);
        const char c = lower(rest[0]);
        if (rest[0] == '"' || rest[0] == '\'') {
            const size_t close = rest.find(rest[0], 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            const size_t end = close == std::string_view::npos ? rest.size() : close;
            out.append(rest.substr(1, end - 1));
            i += close == std::string_view::npos ? rest.size() : close + 1;
            continue;
        }
        // Has to come before the switch, where the m of "am/pm" would be read as a month or minute
        // field.
        if (startsWithNoCase(rest, "am/pm") || startsWithNoCase(rest, "a/p")) {
            const bool full = startsWithNoCase(rest, "am/pm");
            // The first letter sets the case of the whole mark, so "Am/pm" gives "AM" or "PM".
            const bool upper = std::isupper(static_cast<unsigned char>(rest[0])) != 0;
            std::string mark = hour < 12 ? (full ? "am" : "a") : (full ? "pm" : "p");
            if (upper)
                for (char& ch : mark) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            out += mark;
            i += full ? 5 : 3;
            continue;
        }
        size_t n = 1;
        switch (c) {
        case 'h':
            n = runOf(rest, 2);
            out += number(shownHour, n);
            afterHour = true;
            break;
        case 'n':
            n = runOf(rest, 2);
            out += number(minute, n);
            afterHour = false;
            break;
        case 's':
            n = runOf(rest, 2);
            out += number(second, n);
            afterHour = false;
            break;
        case 'm':
            n = runOf(rest, 4);
            // At 9:05 in March, "h:mm" gives "9:05" while "mm" alone gives "03". Three or four
            // letters name the month even after an hour.
            if (n <= 2 && afterHour) out += number(minute, n);
            else if (n <= 2) out += number(month, n);
            else out += (n == 3 ? kShortMonths : kLongMonths)[month - 1];
            afterHour = false;
            break;
        case 'd':
            n = runOf(rest, 4);
            if (n <= 2) out += number(int(unsigned(date.day())), n);
            else out += (n == 3 ? kShortDays : kLongDays)[dayOfWeek];
            afterHour = false;
            break;
        case 'y': {
            n = runOf(rest, 4);
            const int y = int(date.year());
            // One or two letters give two digits, three or four give at least four. Adding 100
            // keeps the remainder positive for negative years.
            out += n <= 2 ? number(((y % 100) + 100) % 100, 2) : number(y, 4);
            afterHour = false;
            break;
        }
        default:
            // Leaves afterHour as it is, so the colon in "h:mm" does not turn the minutes into a
            // month.
            out += rest[0];
        }
        // n is at least 1 on every path, so the scan always moves on and ends.
        i += n;
    }
    return out;
}

}  // namespace kae::theme
