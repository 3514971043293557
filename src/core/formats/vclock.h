#pragma once
// Analog clock files (.vclock), little-endian: a 256-byte header with the
// hands, the digital display and its font, then three complete bitmap files
// (background, its mask, the digit strip) and, in version 1, four complete
// PNG files (top picture, hour, minute and second hand pictures). The pictures
// follow each other without gaps: each bitmap ends where its own file header
// says and each PNG after its IEND chunk. Version 1 is written; version 0
// (without the per-hand centres, the top picture offset, the flags and the
// PNGs) is read; 2 and above are refused.
//
// Header offsets:
//   0 version   1/2/3 second, minute, hour hand shown   4 digital display shown
//   10/12/14 hour, minute, second width (u16)   16/20/24 colours (32)
//   28/32/36 lengths (s32)   40/42/44 tails (s16)   46/48 digital x, y (u16)
//   50/52 hour hand centre (u16; in version 0 the centre of all hands)
//   56 font colour   60 font size (u16)   62 font style (0..3)
//   63 format, 128 font name (a length byte and up to 64 characters)
//   194/196 minute hand centre   198/200 second hand centre   202/204 top x, y
//   206 flags. Everything else is reserved: written as 0, ignored on reading.
//
// Positions (digital display, hand centres, top picture) are unsigned 16-bit
// in the file and read as 0..65535. The writer refuses a value that does not
// fit its field (a negative position, a width above 65535...) rather than
// storing it truncated, so every file it writes reads back as the settings
// it was given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/image/image.h"

namespace kae::formats {

inline constexpr size_t kClockFileHeaderSize = 256;
inline constexpr uint8_t kClockFileVersion = 1;
inline constexpr size_t kClockShortStringMax = 64;  // characters after the length byte

// The hands in the order of the settings.
enum ClockHand : int { kHourHand = 0, kMinuteHand = 1, kSecondHand = 2 };
inline constexpr int kClockHands = 3;

// The bits of the flags byte (version 1).
inline constexpr uint8_t kClockDigitsUsePicture = 1;
inline constexpr uint8_t kClockHourUsesPicture = 2;
inline constexpr uint8_t kClockMinuteUsesPicture = 4;
inline constexpr uint8_t kClockSecondUsesPicture = 8;
inline constexpr uint8_t kClock24Hour = 16;

struct HandSettings {
    bool show = true;
    int width = 1;       // line width in pixels (0..65535)
    int length = 40;     // centre to tip (32-bit signed)
    int tail = 0;        // beyond the centre, opposite the tip (-32768..32767)
    uint32_t colour = 0; // 0x00BBGGRR
    int centreX = 50, centreY = 50;  // pivot on the face (0..65535)
    // Draw `picture` instead of a line; honoured only while the picture is
    // higher than 1 pixel.
    bool usesPicture = false;
    // The hand pointing to 12 o'clock, with alpha, turned about its own
    // centre. A picture 1 pixel high or less (or none) means no picture.
    Image picture;
};

// The font of the digital display. Name and the format below are the bytes
// the file stores (the theme's code page).
struct ClockFont {
    std::string name = "MS Sans Serif";
    int size = 8;                 // 0..65535
    uint32_t colour = 9008758;    // 0x00BBGGRR
    int style = 0;                // 0 normal, 1 bold, 2 italic, 3 bold italic
    friend bool operator==(const ClockFont&, const ClockFont&) = default;
};

// The defaults are those of a clock without a clock file, whose older INI
// keys are all missing.
struct AnalogClockSettings {
    Image background;      // the face, opaque
    Image backgroundMask;  // grey, 0 opaque .. 255 transparent (blue byte); may be empty
    Image digitsPicture;   // the 13-cell digit strip; may be empty (13 pixels wide or less: none)
    Image topPicture;      // drawn over everything, with alpha; 1 pixel wide or less: none
    std::array<HandSettings, kClockHands> hands{{
        {true, 2, 30, 0, 0, 50, 50, false, {}},  // hour
        {true, 1, 40, 0, 0, 50, 50, false, {}},  // minute
        {true, 1, 45, 0, 0, 50, 50, false, {}},  // second
    }};
    bool use24Hour = false;
    std::string format = "hh:mm";
    bool showDigital = false;
    int digitalX = 10, digitalY = 5;  // relative to the face's top-left (0..65535)
    bool digitalUsesPicture = false;  // honoured only while the strip is wider than 13 pixels
    ClockFont font;
    int topX = 0, topY = 0;  // the top picture's top-left (0..65535)

    // Kept in the INI section only; the clock file neither reads nor writes them.
    int timezone = 0;  // 0 "Local", 1..24 "GMT-11:00" .. "GMT+12:00"
    int x = 200, y = 100;
    int align = 0;
    bool locked = false;
    bool visible = true;
};

// Whether a picture counts as present by the clock's rules.
bool hasHandPicture(const Image& picture);     // higher than 1 pixel
bool hasDigitsPicture(const Image& strip);     // wider than 13 pixels
bool hasTopPicture(const Image& picture);      // wider than 1 pixel

// A clock file of a version this editor does not read (2 and above).
struct ClockVersionError : FormatError {
    using FormatError::FormatError;
};

// What a clock file holds.
struct ClockFile {
    uint8_t version = kClockFileVersion;
    uint8_t flags = 0;  // as stored (0 for version 0)
    // The file's fields; the INI-only fields keep their defaults. The
    // bitmaps come back as 24-bit colour (opaque); the PNGs as decoded.
    // Version 0: every hand's centre is the hour hand's, the top picture is
    // at 0, 0 and the four PNGs are empty. The flags are applied, but a digit
    // strip 13 pixels wide or less draws with the font and a hand picture 1
    // pixel high or less leaves that hand a line.
    AnalogClockSettings settings;
};

// Reads a clock file from its bytes. Throws FormatError naming `name` for a
// short header or a damaged or missing picture (with which picture it is);
// ClockVersionError for version 2 and above. Bytes after the last picture are
// ignored.
ClockFile readVclock(const uint8_t* data, size_t size, const std::string& name = "clock file");
ClockFile readVclock(const std::vector<uint8_t>& bytes, const std::string& name = "clock file");

// The 256-byte header of the settings (version 1). Format and font name are
// each stored with one NUL appended, cut to 64 characters in all; the font
// style keeps bold and italic only. Flag bits: the digit strip when chosen and
// wider than 13 pixels, each hand picture when chosen and higher than 1
// pixel, 24 hours. Throws UserError naming the field for a number that does
// not fit it.
std::array<uint8_t, kClockFileHeaderSize> encodeClockFileHeader(const AnalogClockSettings& settings);

// The whole file, version 1: the header, the background, its mask and the
// digit strip as 24-bit bitmaps, then the top and the hour, minute and second
// pictures as PNGs with alpha. An empty mask is derived from the background
// (deriveMaskFromMagenta); an empty background, digit strip or PNG picture is
// written as one pixel in the preview colour (0x00BBGGRR). Throws UserError
// as encodeClockFileHeader.
std::vector<uint8_t> writeVclock(const AnalogClockSettings& settings, uint32_t previewColorRef = 0);

// The mask of a face drawn on magenta: white where the background is magenta
// (0xFF00FF), black elsewhere.
Image deriveMaskFromMagenta(const Image& background);

// The path with ".vclock" appended unless it already ends in it (in any case).
std::string withClockFileExtension(const std::string& path);

// Throws FileError or FormatError naming the file.
ClockFile readClockFile(const std::string& path);
// Writes withClockFileExtension(path), replacing it atomically; on any error
// the old file stays as it was. Returns the path written.
std::string writeClockFile(const std::string& path, const AnalogClockSettings& settings, uint32_t previewColorRef);

}  // namespace kae::formats
