// Calendar files: the 264-byte header byte for byte, the versions read, the
// background picture behind the header, and damaged files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"
#include "core/image/empty_picture.h"
#include "support/picture_builder.h"

using namespace kae;
using namespace kae::formats;
using theme::CalendarSettings;

namespace {

using Bytes = std::vector<uint8_t>;

// Settings whose every field differs from its default and from its neighbours.
CalendarSettings sampleSettings() {
    CalendarSettings s;
    s.style = theme::CalendarStyle::VerticalLine;
    s.opacity = 80;
    s.x = -5;
    s.y = 300;
    s.width = 210;
    s.height = 4464;
    s.firstDay = 0;
    s.captionFormat = "mmmm yyyy";
    s.captionAlign = theme::kAlignRight;
    s.captionAtXY = true;
    s.captionX = -5;
    s.captionY = 12;
    s.rotation = theme::CaptionRotation::Minus90;
    s.fonts = {{{"Tahoma", 9, 1}, {"Verdana", 7, 2}, {"Georgia", 14, 3}}};
    // Element e takes the numbers 3e + 1 to 3e + 3, so element 4 gets 13, 14 and 15 and no two
    // colours are alike. All three bytes of such a colour are equal, so these values cannot show a
    // wrong byte order; the grid colour 0x0a0b0c does that.
    for (size_t e = 0; e < theme::kCalendarElements; ++e)
        s.colours[e] = {uint32_t(0x010101 * (3 * e + 1)), uint32_t(0x010101 * (3 * e + 2)), uint32_t(0x010101 * (3 * e + 3))};
    s.grid = 0x0a0b0c;
    return s;
}

// Writes through at(), so an offset beyond the buffer throws and fails the test instead of
// damaging memory.
void put(Bytes& b, size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t v : bytes) b.at(at++) = v;
}
// Low byte first: 0x0a0b0c becomes 0c 0b 0a 00, and -2030 passed as unsigned becomes 12 f8 ff ff.
// The casts are needed because braces do not allow a narrowing conversion.
void put32(Bytes& b, size_t at, uint32_t v) { put(b, at, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
// Writes a length byte and then the characters, adding no NUL. A caller that wants one stored
// passes it in the text, where it counts towards the length.
void putText(Bytes& b, size_t at, const std::string& text) {
    b.at(at) = uint8_t(text.size());
    for (size_t i = 0; i < text.size(); ++i) b.at(at + 1 + i) = uint8_t(text[i]);
}

// Joins a header and any picture bytes without checking that they belong together. The tests need
// this for older versions and mismatched pictures, because encodeCalendarFile always writes
// version 2 with a PNG.
Bytes fileBytes(const CalendarFileHeader& header, const Bytes& picture) {
    auto h = encodeCalendarFileHeader(header);
    Bytes out(h.size() + picture.size());
    std::copy(h.begin(), h.end(), out.begin());
    std::copy(picture.begin(), picture.end(), out.begin() + long(h.size()));
    return out;
}

}  // namespace

// Every byte of the header, padding and reserved bytes zero.
TEST(CalendarFileHeader, FieldsLandOnTheirBytes) {
    auto encoded = encodeCalendarFileHeader(calendarFileHeaderFromSettings(sampleSettings(), 105, -2030));
    Bytes expected(kCalendarFileHeaderSize, 0);
    // Version 2, opacity 80, then width and height before x and y: 210, 4464 (0x1170), -5 (0xfffb)
    // and 300 (0x012c). Bytes 10 and 11 stay zero, so the colours start at 12, a multiple of four.
    put(expected, 0, {2, 80, 210, 0, 0x70, 0x11, 0xfb, 0xff, 0x2c, 0x01});
    // The colours of the first four elements, three each, fill bytes 12 to 59. Those of the last
    // two follow much later, at 220.
    for (uint32_t i = 0; i < 12; ++i) put32(expected, 12 + 4 * i, 0x010101 * (i + 1));
    put32(expected, 60, 0x0a0b0c);
    // The month number takes the single byte 66, and byte 67 stays zero ahead of the 32-bit value
    // at 68.
    put(expected, 64, {3, 0, 105});
    put32(expected, 68, uint32_t(-2030));
    // Three 16-bit font sizes come first and the three style bytes after them, grouped by kind and
    // not by font.
    put(expected, 72, {9, 0, 7, 0, 14, 0, 1, 2, 3});
    // The caption stores its NUL and counts it, giving length 10, while the font names below are
    // stored without one. Each text field is a length byte and 32 characters, hence the step of 33
    // from 81 to 114, 147 and 180.
    putText(expected, 81, std::string("mmmm yyyy") + '\0');
    putText(expected, 114, "Tahoma");
    putText(expected, 147, "Verdana");
    putText(expected, 180, "Georgia");
    // Caption X is -5 and Y is 12. The flags come to 21: 1 for own coordinates, 4 for the vertical
    // line style and 16 for the rotation by -90.
    put(expected, 214, {0xfb, 0xff, 12, 0, 1 | 4 | 16});
    // These six colours end at byte 243, and the zeros expected from 244 to 263 are the reserved
    // tail.
    for (uint32_t i = 0; i < 6; ++i) put32(expected, 220 + 4 * i, 0x010101 * (i + 13));
    EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), expected);
}

TEST(CalendarFileHeader, FlagsOfStylesRotationsAndCoordinates) {
    // Bit 1 stands for own coordinates, 2 and 4 for the two line styles, 8 and 16 for the two
    // rotations. The classic style and no rotation have no bit of their own, so the import has to
    // conclude them from the absence of the others.
    struct Case {
        theme::CalendarStyle style;
        theme::CaptionRotation rotation;
        bool atXY;
        uint8_t flags;
    } const cases[] = {
        {theme::CalendarStyle::Classic, theme::CaptionRotation::None, false, 0},
        {theme::CalendarStyle::HorizontalLine, theme::CaptionRotation::None, false, 2},
        {theme::CalendarStyle::VerticalLine, theme::CaptionRotation::Plus90, false, 4 | 8},
        {theme::CalendarStyle::Classic, theme::CaptionRotation::Minus90, true, 1 | 16},
    };
    for (const Case& c : cases) {
        CalendarSettings s;
        s.style = c.style;
        s.rotation = c.rotation;
        s.captionAtXY = c.atXY;
        CalendarFileHeader h = calendarFileHeaderFromSettings(s, 0, 0);
        EXPECT_EQ(h.flags, c.flags);
        // The header goes straight to the import without passing through bytes, so a failure here
        // lies in the flag mapping and not in the layout.
        CalendarFileImport back = importCalendarFileHeader(h);
        EXPECT_EQ(back.settings.style, c.style);
        EXPECT_EQ(back.settings.rotation, c.rotation);
        EXPECT_EQ(back.settings.captionAtXY, c.atXY);
    }
}

// The caption format is stored with one NUL behind it, cut to 32 characters
// in all; reading cuts it at the NUL. Font names are cut to 32.
// A number its field cannot hold is refused with the field's name, never
// cut to its bits, and the file on disk stays as it was.
TEST(CalendarFileHeader, NumbersThatDoNotFitAreRefused) {
    // The month is not part of the settings but a separate argument of the header conversion, so
    // it has its own column.
    struct Case {
        void (*set)(CalendarSettings&);
        int monthKey;
        const char* field;
    };
    // Cut to their fields, 70000 would become 4464, 40000 would become -25536, and month 300 would
    // become 44 in its single byte. The font size case uses the last font, so a check that covers
    // just the first one would be caught.
    const Case cases[] = {
        {[](CalendarSettings& s) { s.width = 70000; }, 0, "calendar's width 70000"},
        {[](CalendarSettings& s) { s.height = -1; }, 0, "calendar's height -1"},
        {[](CalendarSettings& s) { s.x = 40000; }, 0, "calendar's x"},
        {[](CalendarSettings& s) { s.captionY = -32769; }, 0, "calendar's caption y"},
        {[](CalendarSettings& s) { s.fonts[2].size = 65536; }, 0, "calendar's font size"},
        {[](CalendarSettings&) {}, 300, "calendar's month 300"},
    };
    test::ScratchFolder folder;
    const std::string path = folder.file("c.vcal").string();
    // The same picture is used here and in the loop, so the changed number is the one reason for a
    // refusal.
    writeCalendarFile(path, {calendarFileHeaderFromSettings(sampleSettings(), 0, 0), test::patternImage(3, 2)});
    const std::vector<uint8_t> before = test::readBytes(path);
    for (const Case& c : cases) {
        CalendarSettings s = sampleSettings();
        c.set(s);
        try {
            writeCalendarFile(path, {calendarFileHeaderFromSettings(s, c.monthKey, 0), test::patternImage(3, 2)});
            ADD_FAILURE() << c.field << ": written";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::readBytes(path), before) << c.field;
    }
}

TEST(CalendarFileHeader, ShortStrings) {
    CalendarSettings s;
    s.captionFormat = "mmmm";
    s.fonts[0].name = std::string(40, 'F');
    auto bytes = encodeCalendarFileHeader(calendarFileHeaderFromSettings(s, 0, 0));
    // Four letters and the NUL make 5. The characters start at 82, which puts the NUL at 82 + 4 =
    // 86.
    EXPECT_EQ(bytes[81], 5);
    EXPECT_EQ(bytes[86], 0);
    EXPECT_EQ(bytes[114], 32);
    CalendarFileHeader read = decodeCalendarFileHeader(bytes.data(), bytes.size(), "c.vcal");
    // Decoding keeps the stored NUL as part of the text; it is the import that cuts it off. Code
    // working on the decoded header must therefore expect the extra character.
    EXPECT_EQ(read.captionFormat, std::string("mmmm") + '\0');
    CalendarFileImport in = importCalendarFileHeader(read);
    EXPECT_EQ(in.settings.captionFormat, "mmmm");
    EXPECT_EQ(in.settings.fonts[0].name, std::string(32, 'F'));

    // 34 characters and a NUL do not fit into 32, so "yz" and the NUL are both lost. The import
    // then has no NUL to stop at and takes all 32 characters, ending in "x".
    s.captionFormat = std::string(31, 'd') + "xyz";
    bytes = encodeCalendarFileHeader(calendarFileHeaderFromSettings(s, 0, 0));
    EXPECT_EQ(bytes[81], 32);
    EXPECT_EQ(importCalendarFileHeader(decodeCalendarFileHeader(bytes.data(), bytes.size(), "c.vcal")).settings.captionFormat,
              std::string(31, 'd') + "x");

    // A length byte beyond the field reads the field's 32 characters.
    bytes[81] = 200;
    EXPECT_EQ(decodeCalendarFileHeader(bytes.data(), bytes.size(), "c.vcal").captionFormat.size(), 32u);
}

// A caption X of -5 is stored as 65531 and read back as -5; so are the rectangle's.
TEST(CalendarFileHeader, NegativeCoordinatesRoundTrip) {
    CalendarSettings s;
    // A negative X must be sign-extended on reading. Taken as unsigned, 65536 - 5 = 65531 would
    // place the caption far off to the right.
    s.captionX = -5;
    s.x = -2000;
    s.y = -1;
    auto bytes = encodeCalendarFileHeader(calendarFileHeaderFromSettings(s, 0, 0));
    EXPECT_EQ(bytes[214] | (bytes[215] << 8), 65531);
    CalendarFileImport in = importCalendarFileHeader(decodeCalendarFileHeader(bytes.data(), bytes.size(), "c.vcal"));
    EXPECT_EQ(in.settings.captionX, -5);
    EXPECT_EQ(in.settings.x, -2000);
    EXPECT_EQ(in.settings.y, -1);
}

TEST(CalendarFileHeader, ImportTakesWhatThePageShows) {
    // The odd values are set on the header struct itself, as a file from elsewhere could hold
    // them. The import must turn them into something the page can show, without refusing the
    // header.
    CalendarFileHeader h = calendarFileHeaderFromSettings(sampleSettings(), 0, 0);
    h.captionAlign = 7;  // no toggle for it
    h.firstDay = 5;
    h.opacity = 250;
    // The lowest two bits of a style are kept: 7 gives 3, 4 gives 0 and 255 gives 3. The button
    // import differs here, giving no style at all for 4 or 255.
    h.fontStyles = {7, 4, 255};
    CalendarFileImport in = importCalendarFileHeader(h);
    EXPECT_EQ(in.settings.captionAlign, theme::kNoAlign);
    EXPECT_EQ(in.settings.firstDay, 0);
    // An opacity above 100 is brought down to 100, while an unknown first day falls back to 0.
    EXPECT_EQ(in.settings.opacity, 100);
    EXPECT_EQ(in.settings.fonts[0].style, 3);
    EXPECT_EQ(in.settings.fonts[1].style, 0);
    EXPECT_EQ(in.settings.fonts[2].style, 3);
    EXPECT_EQ(in.settings.fonts[2].name, "Georgia");
    EXPECT_EQ(in.settings.fonts[2].size, 14);
    EXPECT_EQ(in.settings.width, 210);
    EXPECT_EQ(in.settings.height, 4464);
    EXPECT_EQ(in.settings.colours, sampleSettings().colours);
    EXPECT_EQ(in.settings.grid, 0x0a0b0cu);
    EXPECT_TRUE(in.hasExtras);
}

// Version 2 holds a PNG; versions 0 and 1 a bitmap, which leaves no
// background when narrower than 2 pixels. Version 0 has no Selected and
// Events colours, caption coordinates or flags.
TEST(CalendarFile, VersionsRead) {
    CalendarFileHeader header = calendarFileHeaderFromSettings(sampleSettings(), 0, 0);
    Image picture = test::patternImage(9, 4, true);

    header.version = 2;
    Bytes v2Bytes = fileBytes(header, encodePng(test::patternImage(9, 4)));
    CalendarFile v2 = decodeCalendarFile(v2Bytes.data(), v2Bytes.size(), "v2.vcal");
    EXPECT_EQ(v2.background.pixels, test::patternImage(9, 4).pixels);

    // The header keeps its flags and caption coordinates for both versions, so the bytes of the
    // version 0 file do hold them. The import has to ignore them there and give the classic style,
    // no rotation and no own coordinates.
    for (uint8_t version : {0, 1}) {
        header.version = version;
        Bytes bytes = fileBytes(header, encodeBmp(picture));
        CalendarFile file = decodeCalendarFile(bytes.data(), bytes.size(), "old.vcal");
        EXPECT_EQ(file.background.width, 9);
        EXPECT_EQ(file.background.pixels, picture.pixels);
        EXPECT_TRUE(hasUsableBackground(file));
        CalendarFileImport in = importCalendarFileHeader(file.header);
        EXPECT_EQ(in.hasExtras, version == 1);
        EXPECT_EQ(in.settings.style, version == 1 ? theme::CalendarStyle::VerticalLine : theme::CalendarStyle::Classic);
        EXPECT_EQ(in.settings.captionAtXY, version == 1);
        EXPECT_EQ(in.settings.rotation, version == 1 ? theme::CaptionRotation::Minus90 : theme::CaptionRotation::None);
        EXPECT_EQ(in.settings.captionFormat, "mmmm yyyy");

        // The narrow bitmap is still read in full, as its height of 5 shows. Whether it counts as
        // a background is decided afterwards by hasUsableBackground, so callers have to ask that
        // before using the picture.
        bytes = fileBytes(header, encodeBmp(Image(1, 5, {1, 2, 3, 255})));
        CalendarFile narrow = decodeCalendarFile(bytes.data(), bytes.size(), "old.vcal");
        EXPECT_EQ(narrow.background.height, 5);
        EXPECT_FALSE(hasUsableBackground(narrow));
    }
}

TEST(CalendarFile, VersionThreeAndAboveAreRefused) {
    for (uint8_t version : {3, 4, 255}) {
        CalendarFileHeader header;
        header.version = version;
        // The picture is a valid PNG, which leaves the version number as the sole ground for
        // refusing the file.
        Bytes bytes = fileBytes(header, encodePng(graphics::emptyPicture(0)));
        try {
            decodeCalendarFile(bytes.data(), bytes.size(), "/t/new.vcal");
            // The cast is needed because a uint8_t would be streamed as a character and not as a
            // number.
            FAIL() << "version " << int(version) << " was read";
        } catch (const CalendarVersionError& e) {
            EXPECT_NE(std::string(e.what()).find("/t/new.vcal"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("version " + std::to_string(version)), std::string::npos) << e.what();
        }
    }
}

TEST(CalendarFile, DamagedFilesNameTheFile) {
    CalendarFile file{calendarFileHeaderFromSettings(CalendarSettings{}, 0, 0), test::patternImage(6, 6)};
    Bytes good = encodeCalendarFile(file);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* says;
    } const cases[] = {
        {"empty", {}, "the header needs 264 bytes, the file holds 0"},
        {"short header", Bytes(good.begin(), good.begin() + 200), "the file holds 200"},
        {"no picture", Bytes(good.begin(), good.begin() + 264), "the background picture is missing"},
        {"cut picture", Bytes(good.begin(), good.end() - 20), "(background picture)"},
        {"a bitmap where version 2 holds a PNG", fileBytes(file.header, encodeBmp(test::patternImage(3, 3))),
         "(background picture)"},
    };
    for (const Case& c : cases) {
        try {
            decodeCalendarFile(c.bytes.data(), c.bytes.size(), "/t/desktop0.calendar_1.vcal");
            // Handlers are tried in order, so this one stands before FormatError to keep a damaged
            // file from passing as one of a later version. A user should be told of a newer
            // version only when the version byte says so.
            FAIL() << c.what << " was read";
        } catch (const CalendarVersionError&) {
            FAIL() << c.what << " taken for a later version";
        } catch (const FormatError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("/t/desktop0.calendar_1.vcal"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        }
    }
}

// Written as version 2 with the header and one PNG: read back the same,
// bytes after the picture ignored; an empty background is the 1 x 1 picture.
TEST(CalendarFile, RoundTrip) {
    // All header values differ from the defaults passed further down, and the whole header is
    // compared below, so a field lost on the way would show.
    CalendarFile file{calendarFileHeaderFromSettings(sampleSettings(), 112, 1), test::patternImage(30, 20)};
    file.header.version = 0;  // the writer always writes version 2
    Bytes bytes = encodeCalendarFile(file);
    EXPECT_EQ(bytes[0], 2);
    // Header and picture lie back to back with nothing between or behind them. The byte appended
    // next is therefore the sole extra one.
    EXPECT_EQ(bytes.size(), kCalendarFileHeaderSize + encodePng(file.background).size());
    bytes.push_back(0x42);
    CalendarFile back = decodeCalendarFile(bytes.data(), bytes.size(), "c.vcal");
    // Set to what the writer stored, since the comparison below covers the version too.
    file.header.version = 2;
    EXPECT_EQ(back.header, file.header);
    EXPECT_EQ(back.background.pixels, file.background.pixels);

    CalendarFile empty{calendarFileHeaderFromSettings(CalendarSettings{}, 0, 0), graphics::emptyPicture(0x808080)};
    bytes = encodeCalendarFile(empty);
    back = decodeCalendarFile(bytes.data(), bytes.size(), "c.vcal");
    EXPECT_EQ(back.background.width, 1);
    EXPECT_EQ(back.background.height, 1);
    EXPECT_TRUE(hasUsableBackground(back));  // a PNG of any size is the background as it stands

    // An Image without pixels cannot be written, so a calendar with no background has to be given
    // the 1 x 1 picture.
    EXPECT_THROW(encodeCalendarFile(CalendarFile{empty.header, Image()}), UserError);
}
