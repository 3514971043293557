/*
 * Converts button files between raw bytes, a header struct and the integer fields of the button
 * page. Reading decodes the header, then three PNG pictures in a row, each starting where the one
 * before it ended; writing builds the same sequence in memory before the file is replaced. The
 * header encoder and decoder share literal offsets, so a change to one needs the same change in
 * the other. Range checks happen only on the way from page fields to a header.
 */
#include "core/formats/vbtn.h"
#include "core/formats/little_endian.h"

#include <algorithm>
#include <cstring>

#include "core/error.h"
#include "core/files/file_io.h"
#include "core/formats/png.h"

namespace kae::formats {

namespace {

// The length byte is at 73, so the text starts at 74 and its 64 places end at 137.
constexpr size_t kFontNameOffset = 73;
constexpr size_t kFontNameField = 64;  // places after the length byte

const char* const kStateNames[3] = {"1 (normal)", "2 (highlight)", "3 (click)"};

}  // namespace

// The array starts zeroed, which is what puts zeros into the gaps no line writes, such as 24 to 31
// and 138 to 263.
std::array<uint8_t, kButtonFileHeaderSize> encodeButtonFileHeader(const ButtonFileHeader& header) {
    std::array<uint8_t, kButtonFileHeaderSize> out{};
    out[0] = header.formatByte;
    put16(&out[2], header.width);
    put16(&out[4], header.height);
    for (size_t i = 0; i < 3; ++i) put32(&out[8 + 4 * i], header.fontColors[i]);
    put32(&out[20], header.shadowColor);
    for (size_t i = 0; i < 3; ++i) put32(&out[32 + 4 * i], uint32_t(header.iconSizes[i]));
    out[44] = header.showIcon;
    out[45] = header.textFlags;
    // The cast keeps the two's complement bits: -1 is stored as 0xFFFF, and the decoder's int16_t
    // cast turns it back into -1.
    put16(&out[46], uint16_t(header.iconX));
    put16(&out[48], uint16_t(header.iconY));
    put16(&out[50], uint16_t(header.textX));
    put16(&out[52], uint16_t(header.textY));
    put16(&out[70], header.fontSize);
    out[72] = header.fontStyle;
    // A short string: the length byte counts the name and the NUL behind it.
    size_t letters = std::min(header.fontName.size(), kButtonFontNameMax);
    // "Arial" has 5 letters, so the length byte is 6 and the NUL goes to 79. A name of 70 letters
    // is cut to 63, giving length 64 and a NUL at 137, the last place of the field.
    out[kFontNameOffset] = uint8_t(letters + 1);
    std::memcpy(&out[kFontNameOffset + 1], header.fontName.data(), letters);
    out[kFontNameOffset + 1 + letters] = 0;
    return out;
}

ButtonFileHeader decodeButtonFileHeader(const uint8_t* data, size_t size, const std::string& name) {
    // The reads below use fixed offsets without checks of their own, so this test has to come
    // first.
    if (size < kButtonFileHeaderSize)
        throw FormatError(name + ": damaged button file: the header needs 264 bytes, the file holds " +
                          std::to_string(size));
    ButtonFileHeader header;
    header.formatByte = data[0];
    header.width = get16(data + 2);
    header.height = get16(data + 4);
    for (size_t i = 0; i < 3; ++i) header.fontColors[i] = get32(data + 8 + 4 * i);
    header.shadowColor = get32(data + 20);
    for (size_t i = 0; i < 3; ++i) header.iconSizes[i] = int32_t(get32(data + 32 + 4 * i));
    header.showIcon = data[44];
    header.textFlags = data[45];
    header.iconX = int16_t(get16(data + 46));
    header.iconY = int16_t(get16(data + 48));
    header.textX = int16_t(get16(data + 50));
    header.textY = int16_t(get16(data + 52));
    header.fontSize = get16(data + 70);
    header.fontStyle = data[72];
    // A length byte of 200 is limited to 64, which keeps the search below inside the name field.
    size_t length = std::min<size_t>(data[kFontNameOffset], kFontNameField);
    const char* text = reinterpret_cast<const char*>(data + kFontNameOffset + 1);
    // Stops at the first NUL, so the counted NUL does not get into the name; a length of 0 gives
    // an empty name.
    header.fontName.assign(text, std::find(text, text + length, '\0'));
    return header;
}

ButtonFile decodeButtonFile(const uint8_t* data, size_t size, const std::string& name) {
    ButtonFile file;
    file.header = decodeButtonFileHeader(data, size, name);
    size_t position = kButtonFileHeaderSize;
    for (size_t i = 0; i < 3; ++i) {
        // Here i is also the number of pictures already decoded. The test keeps the decoder from
        // being started on zero bytes.
        if (position >= size)
            throw FormatError(name + ": damaged button file: it holds only " + std::to_string(i) +
                              " of its three state pictures");
        size_t used = 0;
        try {
            file.states[i] = decodePng(data + position, size - position, name, &used);
        } catch (const FormatError& e) {
            throw FormatError(std::string(e.what()) + " (state picture " + kStateNames[i] + ")");
        }
        // The file stores no picture sizes, so the next start is known only from the bytes this
        // decode consumed.
        position += used;
    }
    return file;
}

std::vector<uint8_t> encodeButtonFile(const ButtonFile& file) {
    std::array<uint8_t, kButtonFileHeaderSize> header = encodeButtonFileHeader(file.header);
    std::vector<uint8_t> out(header.begin(), header.end());
    for (size_t i = 0; i < 3; ++i) {
        if (file.states[i].isNull())
            throw UserError(std::string("the button's state picture ") + kStateNames[i] + " is missing");
        std::vector<uint8_t> png = encodePng(file.states[i]);
        out.insert(out.end(), png.begin(), png.end());
    }
    return out;
}

ButtonFile readButtonFile(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return decodeButtonFile(bytes.data(), bytes.size(), path);
}

void writeButtonFile(const std::string& path, const ButtonFile& file) {
    // The bytes are complete before the writer is called, so a missing state picture throws before
    // the file is touched.
    writeFileAtomically(path, encodeButtonFile(file));
}

ButtonFileHeader buttonFileHeaderFromPage(const ButtonPageFields& fields) {
    ButtonFileHeader header;
    const std::string owner = "button";
    header.width = unsigned16Field(fields.width, owner, "width");
    header.height = unsigned16Field(fields.height, owner, "height");
    header.fontColors = fields.fontColors;
    header.shadowColor = fields.shadowColor;
    for (size_t i = 0; i < 3; ++i) header.iconSizes[i] = fields.iconSizes[i];
    header.showIcon = fields.showIcon ? 1 : 0;
    // A button with text and rotation 2 gives 1 | 4 = 5. A rotation other than 1 or 2 sets neither
    // rotation bit.
    header.textFlags = uint8_t((fields.hasText ? 1 : 0) | (fields.textRotation == 1 ? 2 : 0) |
                               (fields.textRotation == 2 ? 4 : 0));
    header.iconX = signed16Field(fields.iconX, owner, "icon x");
    header.iconY = signed16Field(fields.iconY, owner, "icon y");
    header.textX = signed16Field(fields.textX, owner, "label x");
    header.textY = signed16Field(fields.textY, owner, "label y");
    header.fontSize = unsigned16Field(fields.fontSize, owner, "font size");
    header.fontStyle = uint8_t((fields.bold ? 1 : 0) | (fields.italic ? 2 : 0));
    // Kept at full length here; the cut to 63 letters happens in encodeButtonFileHeader.
    header.fontName = fields.fontName;
    return header;
}

ButtonFileImport importButtonFileHeader(const ButtonFileHeader& header) {
    ButtonFileImport fields;
    fields.width = header.width;
    fields.height = header.height;
    for (size_t i = 0; i < 3; ++i) fields.iconSizes[i] = header.iconSizes[i];
    fields.iconX = header.iconX;
    fields.iconY = header.iconY;
    fields.textX = header.textX;
    fields.textY = header.textY;
    fields.shadowColor = header.shadowColor;
    fields.fontColors = header.fontColors;
    // Masking drops the has-text bit: 5 leaves 4 and gives rotation 2. With both rotation bits set
    // the value is 6, which matches neither case and gives 0.
    int rotation = header.textFlags & 6;
    fields.textRotation = rotation == 2 ? 1 : rotation == 4 ? 2 : 0;
    fields.fontName = header.fontName;
    fields.fontSize = header.fontSize;
    if (header.fontStyle <= 3) fields.fontStyle = header.fontStyle;
    return fields;
}

}  // namespace kae::formats
