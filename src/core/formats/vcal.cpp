/*
 * Translates calendar files between bytes, a header struct and the calendar settings. Reading
 * decodes the fixed header first, because its version byte decides whether the picture behind it
 * is parsed as PNG or as a bitmap; writing always produces version 2 with a PNG. Conversion
 * between header and settings is a separate step without file access. Sizes and positions are
 * range-checked on the way from settings to header, while the import clamps or replaces codes it
 * does not accept.
 */
#include "core/formats/vcal.h"
#include "core/formats/little_endian.h"

#include <algorithm>
#include <cstring>

#include "core/formats/bmp.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"

namespace kae::formats {

namespace {

// Four elements of 12 bytes fill 12 to 59, so the grid colour follows directly at 60.
constexpr size_t kColoursOffset = 12;       // Days .. Caption, three colours each
constexpr size_t kGridOffset = 60;
constexpr size_t kExtraColoursOffset = 220;  // Selected and Events
constexpr size_t kCaptionFormatOffset = 81;
// The slots are 33 bytes apart, one length byte and 32 characters, so a full name ends right
// before the next length byte. The caption format at 81 fits before 114 in the same way.
constexpr size_t kFontNameOffsets[formats::kCalendarFonts] = {114, 147, 180};

// The order text, background, shadow must match getColours, which fills its result by position.
void putColours(uint8_t* at, const formats::CalendarColours& c) {
    put32(at, c.text);
    put32(at + 4, c.background);
    put32(at + 8, c.shadow);
}
formats::CalendarColours getColours(const uint8_t* at) { return {get32(at), get32(at + 4), get32(at + 8)}; }

// Adds no NUL: the length byte counts just the characters, and a text of 40 is stored as 32. The
// places behind a shorter text keep the zeros of the caller's array.
void putShortString(uint8_t* at, const std::string& text) {
    size_t length = std::min(text.size(), kCalendarShortStringMax);
    at[0] = uint8_t(length);
    std::memcpy(at + 1, text.data(), length);
}
// A NUL within the counted length stays in the result, so the header holds the stored characters;
// cutAtNul removes it at import.
std::string getShortString(const uint8_t* at) {
    size_t length = std::min<size_t>(at[0], kCalendarShortStringMax);
    return std::string(reinterpret_cast<const char*>(at + 1), length);
}
// Without a NUL, find returns npos and substr keeps the whole text.
std::string cutAtNul(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::array<uint8_t, kCalendarFileHeaderSize> encodeCalendarFileHeader(const CalendarFileHeader& h) {
    std::array<uint8_t, kCalendarFileHeaderSize> out{};
    // Written as given; encodeCalendarFile is what sets it to the version that matches the picture
    // format.
    out[0] = h.version;
    out[1] = h.opacity;
    put16(&out[2], h.width);
    put16(&out[4], h.height);
    put16(&out[6], uint16_t(h.x));
    put16(&out[8], uint16_t(h.y));
    for (size_t i = 0; i < 4; ++i) putColours(&out[kColoursOffset + 12 * i], h.colours[i]);
    put32(&out[kGridOffset], h.grid);
    out[64] = h.captionAlign;
    out[65] = h.firstDay;
    out[66] = h.month;
    put32(&out[68], uint32_t(h.year));
    for (size_t i = 0; i < formats::kCalendarFonts; ++i) {
        // Sizes take two bytes and styles one, so the third font has its size at 76 and its style
        // at 80, just before the caption format.
        put16(&out[72 + 2 * i], h.fontSizes[i]);
        out[78 + i] = h.fontStyles[i];
        putShortString(&out[kFontNameOffsets[i]], h.fontNames[i]);
    }
    putShortString(&out[kCaptionFormatOffset], h.captionFormat);
    put16(&out[214], uint16_t(h.captionX));
    put16(&out[216], uint16_t(h.captionY));
    out[218] = h.flags;
    // Counts on Events being the element right after Selected; they go to 220 and 232.
    for (size_t i = 0; i < 2; ++i) putColours(&out[kExtraColoursOffset + 12 * i], h.colours[formats::kSelected + i]);
    return out;
}

CalendarFileHeader decodeCalendarFileHeader(const uint8_t* data, size_t size, const std::string& name) {
    if (size < kCalendarFileHeaderSize)
        throw FormatError(name + ": damaged calendar file: the header needs 264 bytes, the file holds " +
                          std::to_string(size));
    CalendarFileHeader h;
    h.version = data[0];
    // Tested after the length, so a file that is too short gives the plain FormatError whatever
    // its first byte says.
    if (h.version > kCalendarFileVersion)
        throw CalendarVersionError(name + ": the calendar file is of version " + std::to_string(h.version) +
                                   "; versions 0 to 2 are read");
    h.opacity = data[1];
    h.width = get16(data + 2);
    h.height = get16(data + 4);
    h.x = int16_t(get16(data + 6));
    h.y = int16_t(get16(data + 8));
    for (size_t i = 0; i < 4; ++i) h.colours[i] = getColours(data + kColoursOffset + 12 * i);
    h.grid = get32(data + kGridOffset);
    h.captionAlign = data[64];
    h.firstDay = data[65];
    h.month = data[66];
    h.year = int32_t(get32(data + 68));
    for (size_t i = 0; i < formats::kCalendarFonts; ++i) {
        h.fontSizes[i] = get16(data + 72 + 2 * i);
        h.fontStyles[i] = data[78 + i];
        h.fontNames[i] = getShortString(data + kFontNameOffsets[i]);
    }
    h.captionFormat = getShortString(data + kCaptionFormatOffset);
    h.captionX = int16_t(get16(data + 214));
    h.captionY = int16_t(get16(data + 216));
    // For version 0 this byte and the two colours below are read all the same;
    // importCalendarFileHeader decides by version whether they count.
    h.flags = data[218];
    for (size_t i = 0; i < 2; ++i) h.colours[formats::kSelected + i] = getColours(data + kExtraColoursOffset + 12 * i);
    return h;
}

CalendarFile decodeCalendarFile(const uint8_t* data, size_t size, const std::string& name) {
    CalendarFile file;
    file.header = decodeCalendarFileHeader(data, size, name);
    // A smaller size has already thrown in the header decoder, so equality is the one case left
    // without picture bytes.
    if (size == kCalendarFileHeaderSize)
        throw FormatError(name + ": damaged calendar file: the background picture is missing");
    const uint8_t* picture = data + kCalendarFileHeaderSize;
    size_t rest = size - kCalendarFileHeaderSize;
    // Header decoding stays outside this block: CalendarVersionError is a FormatError too, and
    // catching it here would turn it into a plain one with a misleading picture note.
    try {
        if (file.header.version == kCalendarFileVersion) {
            file.background = decodePng(picture, rest, name);
        } else {
            file.background = decodeBmp(picture, rest, name);
        }
    } catch (const FormatError& e) {
        throw FormatError(std::string(e.what()) + " (background picture)");
    }
    return file;
}

bool hasUsableBackground(const CalendarFile& file) {
    // The width test applies only below version 2: a 1 x 1 PNG passes in version 2, while a bitmap
    // one pixel wide in version 1 does not.
    return !file.background.isNull() && (file.header.version >= kCalendarFileVersion || file.background.width >= 2);
}

std::vector<uint8_t> encodeCalendarFile(const CalendarFile& file) {
    if (file.background.isNull()) throw UserError("the calendar's background picture is missing");
    // The copy lets a header read from an older file be relabelled. With version 1 left in place,
    // the reader would hand the PNG bytes to the bitmap decoder.
    CalendarFileHeader header = file.header;
    header.version = kCalendarFileVersion;  // the background goes in as PNG
    std::array<uint8_t, kCalendarFileHeaderSize> bytes = encodeCalendarFileHeader(header);
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    std::vector<uint8_t> png = encodePng(file.background);
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

CalendarFile readCalendarFile(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return decodeCalendarFile(bytes.data(), bytes.size(), path);
}

void writeCalendarFile(const std::string& path, const CalendarFile& file) {
    writeFileAtomically(path, encodeCalendarFile(file));
}

CalendarFileHeader calendarFileHeaderFromSettings(const formats::CalendarSettings& s, int monthKey, int yearKey) {
    CalendarFileHeader h;
    h.version = kCalendarFileVersion;
    const std::string owner = "calendar";
    h.opacity = byteField(s.opacity, owner, "opacity");
    h.width = unsigned16Field(s.width, owner, "width");
    h.height = unsigned16Field(s.height, owner, "height");
    h.x = signed16Field(s.x, owner, "x");
    h.y = signed16Field(s.y, owner, "y");
    h.colours = s.colours;
    h.grid = s.grid;
    // A value outside 1..3, such as 7, becomes 0 instead of throwing; the import maps 0 back to
    // kNoAlign.
    h.captionAlign = uint8_t(s.captionAlign >= 1 && s.captionAlign <= 3 ? s.captionAlign : 0);
    h.firstDay = byteField(s.firstDay, owner, "first day");
    h.month = byteField(monthKey, owner, "month");
    h.year = int32_t(yearKey);
    for (size_t i = 0; i < formats::kCalendarFonts; ++i) {
        h.fontSizes[i] = unsigned16Field(s.fonts[i].size, owner, "font size");
        h.fontStyles[i] = uint8_t(s.fonts[i].style & 3);
        // Cut here as well as in the encoder, so the header already holds what decoding its bytes
        // would return.
        h.fontNames[i] = s.fonts[i].name.substr(0, kCalendarShortStringMax);
    }
    // A format of 10 characters is stored as 11 with its NUL. One of 32 characters fills the field
    // and loses the NUL, which the import accepts.
    h.captionFormat = (s.captionFormat + '\0').substr(0, kCalendarShortStringMax);
    h.captionX = signed16Field(s.captionX, owner, "caption x");
    h.captionY = signed16Field(s.captionY, owner, "caption y");
    uint8_t flags = 0;
    // Style and rotation each hold one value, so at most one bit of each pair is set: caption at
    // x/y, a vertical line and +90 give 1 | 4 | 8 = 13.
    if (s.captionAtXY) flags |= kCalendarCaptionAtXY;
    if (s.style == formats::CalendarStyle::HorizontalLine) flags |= kCalendarHorizontalLine;
    if (s.style == formats::CalendarStyle::VerticalLine) flags |= kCalendarVerticalLine;
    if (s.rotation == formats::CaptionRotation::Plus90) flags |= kCalendarCaptionPlus90;
    if (s.rotation == formats::CaptionRotation::Minus90) flags |= kCalendarCaptionMinus90;
    h.flags = flags;
    return h;
}

CalendarFileImport importCalendarFileHeader(const CalendarFileHeader& h) {
    CalendarFileImport in;
    formats::CalendarSettings& s = in.settings;
    for (size_t i = 0; i < formats::kCalendarFonts; ++i) {
        s.fonts[i].name = cutAtNul(h.fontNames[i]);
        s.fonts[i].size = h.fontSizes[i];
        s.fonts[i].style = h.fontStyles[i] & 3;
    }
    s.firstDay = h.firstDay == 1 ? 1 : 0;
    s.captionFormat = cutAtNul(h.captionFormat);
    s.captionAlign = h.captionAlign >= 1 && h.captionAlign <= 3 ? int(h.captionAlign) : int(formats::kNoAlign);
    s.opacity = std::min<int>(h.opacity, 100);
    for (size_t i = 0; i < 4; ++i) s.colours[i] = h.colours[i];
    s.grid = h.grid;
    // Callers must look at this before using the Selected and Events colours or the caption
    // coordinates, which keep their defaults for version 0.
    in.hasExtras = h.version >= 1;
    // For version 0 this is 0, which makes the style Classic, the rotation None and captionAtXY
    // false below.
    const uint8_t flags = calendarFileFlags(h);
    if (in.hasExtras) {
        s.colours[formats::kSelected] = h.colours[formats::kSelected];
        s.colours[formats::kEvents] = h.colours[formats::kEvents];
        s.captionX = h.captionX;
        s.captionY = h.captionY;
    }
    s.captionAtXY = (flags & kCalendarCaptionAtXY) != 0;
    // If a file has both line bits set, the horizontal one wins; in the same way +90 wins over -90
    // below.
    s.style = (flags & kCalendarHorizontalLine)  ? formats::CalendarStyle::HorizontalLine
              : (flags & kCalendarVerticalLine) ? formats::CalendarStyle::VerticalLine
                                                : formats::CalendarStyle::Classic;
    s.rotation = (flags & kCalendarCaptionPlus90)    ? formats::CaptionRotation::Plus90
                 : (flags & kCalendarCaptionMinus90) ? formats::CaptionRotation::Minus90
                                                     : formats::CaptionRotation::None;
    s.x = h.x;
    s.y = h.y;
    s.width = h.width;
    s.height = h.height;
    return in;
}

}  // namespace kae::formats
