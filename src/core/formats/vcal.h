#pragma once
// Calendar files (.vcal): a fixed 264-byte little-endian header with the
// calendar's layout, colours and fonts, then the background picture as a
// complete image file (PNG in version 2, a Windows bitmap in versions 0 and
// 1). Version 2 is written; 3 and above are refused.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/image/image.h"
#include "core/formats/calendar_record.h"

namespace kae::formats {

inline constexpr size_t kCalendarFileHeaderSize = 264;
inline constexpr uint8_t kCalendarFileVersion = 2;
inline constexpr size_t kCalendarShortStringMax = 32;  // characters after the length byte

// The header field by field. Offsets in the file:
//   0 version   1 opacity   2 width   4 height   6 x   8 y (signed)
//  12..60 Days, Today, Days of the Week, Caption colours (text, background,
//  shadow each), then the grid colour   64 caption alignment   65 first day
//  66 month key   68 year key (signed 32)   72/74/76 font sizes
//  78/79/80 font style codes   81 caption format   114/147/180 font names
//  (short strings: a length byte and up to 32 characters)   214 caption x
//  216 caption y (signed)   218 flags   220..240 Selected and Events colours
// Everything else is padding or reserved: written as zero, ignored on reading.
struct CalendarFileHeader {
    uint8_t version = kCalendarFileVersion;
    uint8_t opacity = 100;
    uint16_t width = 0, height = 0;
    int16_t x = 0, y = 0;
    // Days, Today, Days of the Week, Caption, Selected, Events.
    std::array<formats::CalendarColours, formats::kCalendarElements> colours{};
    uint32_t grid = 0;
    uint8_t captionAlign = 0;
    uint8_t firstDay = 0;
    uint8_t month = 0;  // as the "month" key codes it; written, not read back
    int32_t year = 0;   // as the "year" key codes it; written, not read back
    std::array<uint16_t, formats::kCalendarFonts> fontSizes{};
    std::array<uint8_t, formats::kCalendarFonts> fontStyles{};
    std::string captionFormat;  // the stored characters (the writer's NUL included)
    std::array<std::string, formats::kCalendarFonts> fontNames;
    int16_t captionX = 0, captionY = 0;
    uint8_t flags = 0;
    friend bool operator==(const CalendarFileHeader&, const CalendarFileHeader&) = default;
};

// The bits of the flags byte.
inline constexpr uint8_t kCalendarCaptionAtXY = 1;
inline constexpr uint8_t kCalendarHorizontalLine = 2;
inline constexpr uint8_t kCalendarVerticalLine = 4;
inline constexpr uint8_t kCalendarCaptionPlus90 = 8;
inline constexpr uint8_t kCalendarCaptionMinus90 = 16;

// The flags a reader takes from a header: a version 0 file has no flags
// byte of its own (its byte 218 is whatever the old writer left), so they
// count as 0 there.
inline uint8_t calendarFileFlags(const CalendarFileHeader& header) { return header.version >= 1 ? header.flags : 0; }

// A calendar file of a version this editor does not read (3 and above).
struct CalendarVersionError : FormatError {
    using FormatError::FormatError;
};

// Short strings longer than 32 characters are cut to 32.
std::array<uint8_t, kCalendarFileHeaderSize> encodeCalendarFileHeader(const CalendarFileHeader& header);
// Throws FormatError naming the file when fewer than 264 bytes are there,
// CalendarVersionError for version 3 and above. A length byte above 32
// reads 32 characters.
CalendarFileHeader decodeCalendarFileHeader(const uint8_t* data, size_t size, const std::string& name);

struct CalendarFile {
    CalendarFileHeader header;
    Image background;  // as stored
};

// Whether the stored background is the calendar's background: a bitmap of a
// version 0 or 1 file narrower than 2 pixels leaves the calendar without one.
bool hasUsableBackground(const CalendarFile& file);

// Throws FormatError naming the file: a short header, a missing or damaged
// background picture; CalendarVersionError for a version it does not read.
CalendarFile decodeCalendarFile(const uint8_t* data, size_t size, const std::string& name);
// Version 2: the header, then the background as PNG. Throws UserError for a
// background without pixels (no background is the 1 x 1 empty picture).
std::vector<uint8_t> encodeCalendarFile(const CalendarFile& file);

CalendarFile readCalendarFile(const std::string& path);
// Replaces the file atomically; on any error the old file stays as it was.
void writeCalendarFile(const std::string& path, const CalendarFile& file);

// The header the page writes: its settings, version 2, the month and year
// keys as coded for the INI file. A number its field cannot hold throws
// UserError naming the field (nothing is cut); the caption format is stored followed
// by one NUL, cut to 32 characters in all; font style codes keep bold and
// italic only.
CalendarFileHeader calendarFileHeaderFromSettings(const formats::CalendarSettings& settings, int monthKey,
                                                  int yearKey);

// What reading a file gives the page. Fields a version 0 file does not hold
// (the Selected and Events colours and the caption coordinates) are absent,
// so the page keeps the values it had; its flags count as 0.
struct CalendarFileImport {
    formats::CalendarSettings settings;  // everything but what `extras` holds
    bool hasExtras = false;            // versions 1 and 2
};
// Caption format and font names are cut at their first NUL; the caption
// alignment is 0 (no toggle down) unless 1..3; the first day is Monday for
// 1 and Sunday for anything else; the opacity at most 100.
CalendarFileImport importCalendarFileHeader(const CalendarFileHeader& header);

}  // namespace kae::formats
