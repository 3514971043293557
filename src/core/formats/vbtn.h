#pragma once
// Button files (.vbtn): a fixed 264-byte little-endian header with the
// button's text and icon layout, then the three state pictures as complete
// PNG images, state 1, 2, 3, with nothing between or after them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/image/image.h"

namespace kae::formats {

inline constexpr size_t kButtonFileHeaderSize = 264;
inline constexpr size_t kButtonFontNameMax = 63;  // letters; with the NUL they fill the 64 places

// The header field by field. Offsets in the file:
//   0 format byte (0)   2 width   4 height   8/12/16 text colours 1-3
//  20 shadow colour   32/36/40 icon sizes 1-3   44 show icon   45 text flags
//  46 icon x  48 icon y  50 text x  52 text y (signed)   70 font size
//  72 font style   73 font name (length byte counting the NUL, then text)
// Everything else is reserved: written as zero, ignored on reading.
struct ButtonFileHeader {
    uint8_t formatByte = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::array<uint32_t, 3> fontColors{};  // colour values 0x00BBGGRR
    uint32_t shadowColor = 0;
    std::array<int32_t, 3> iconSizes{};
    uint8_t showIcon = 0;
    uint8_t textFlags = 0;  // bit 0 has text, bit 1 rotated +90, bit 2 rotated -90
    int16_t iconX = 0, iconY = 0, textX = 0, textY = 0;
    uint16_t fontSize = 0;
    uint8_t fontStyle = 0;  // 0 normal, 1 bold, 2 italic, 3 bold italic
    std::string fontName;   // without the NUL; longer names are cut to 63 letters
};

std::array<uint8_t, kButtonFileHeaderSize> encodeButtonFileHeader(const ButtonFileHeader& header);
// Throws FormatError naming the file when fewer than 264 bytes are there.
ButtonFileHeader decodeButtonFileHeader(const uint8_t* data, size_t size, const std::string& name);

struct ButtonFile {
    ButtonFileHeader header;
    std::array<Image, 3> states;
};

// Throws FormatError naming the file: a short header, fewer than three
// images, a damaged image.
ButtonFile decodeButtonFile(const uint8_t* data, size_t size, const std::string& name);
// Throws UserError when a state picture has no pixels (empty states are the
// 1 x 1 empty picture, so that every file holds three images).
std::vector<uint8_t> encodeButtonFile(const ButtonFile& file);

ButtonFile readButtonFile(const std::string& path);
// Replaces the file atomically; on any error the old file stays as it was.
void writeButtonFile(const std::string& path, const ButtonFile& file);

// What the button page writes into a header: its fields as integers. Width,
// height and the offsets are truncated to 16 bits (offsets in two's complement).
struct ButtonPageFields {
    int width = 0, height = 0;
    std::array<uint32_t, 3> fontColors{};
    uint32_t shadowColor = 0;
    std::array<int, 3> iconSizes{};
    bool showIcon = false;
    bool hasText = false;
    int textRotation = 0;  // the textflags key: 0 none, 1 +90 degrees, 2 -90 degrees
    int iconX = 0, iconY = 0, textX = 0, textY = 0;
    int fontSize = 0;
    bool bold = false, italic = false;  // underline and strike-out are not stored
    std::string fontName;
    friend bool operator==(const ButtonPageFields&, const ButtonPageFields&) = default;
};
// Throws UserError naming the field for a number its field cannot hold;
// nothing is cut to the field's bits.
ButtonFileHeader buttonFileHeaderFromPage(const ButtonPageFields& fields);

// What importing a button file gives the page. The format byte, the show-icon
// byte and the has-text bit are not used.
struct ButtonFileImport {
    int width = 0, height = 0;
    std::array<int, 3> iconSizes{};
    int iconX = 0, iconY = 0, textX = 0, textY = 0;
    uint32_t shadowColor = 0;
    std::array<uint32_t, 3> fontColors{};
    int textRotation = 0;  // flags & 6: 2 gives 1 (+90), 4 gives 2 (-90), else 0
    std::string fontName;  // cut at the first NUL
    int fontSize = 0;
    std::optional<int> fontStyle;  // 0..3; other bytes leave the page's style alone
};
ButtonFileImport importButtonFileHeader(const ButtonFileHeader& header);

}  // namespace kae::formats
