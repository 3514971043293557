// Clock files: the 256-byte header byte for byte, the pictures behind it,
// versions 0 and 1, the mask derived from magenta, and refused files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vclock.h"
#include "support/picture_builder.h"

using namespace kae;
using namespace kae::formats;

namespace {

using Bytes = std::vector<uint8_t>;

// Settings whose every stored field differs from its default and its neighbours.
AnalogClockSettings sampleSettings() {
    AnalogClockSettings s;
    // The mask is a grey of 40, neither the black nor the white of a derived mask, so a reader or
    // writer that ignored it and derived its own would be noticed.
    s.background = test::patternImage(6, 5, true);
    s.backgroundMask = Image(6, 5, {40, 40, 40, 255});
    s.digitsPicture = test::patternImage(26, 3, true);
    s.topPicture = test::patternImage(4, 3);
    s.hands[kHourHand] = {true, 3, 30, -5, 0x112233, 301, 302, true, test::patternImage(2, 7)};
    // The length has four different bytes, so a wrong byte order or a field cut to 16 bits changes
    // the value read back.
    s.hands[kMinuteHand] = {false, 2, 0x01020304, 7, 0x445566, 401, 402, false, test::patternImage(3, 9)};
    // Width 65535 and tail 32767 are the largest values their 16-bit fields hold, one unsigned and
    // one signed. The 1 x 1 picture is chosen here but counts as none.
    s.hands[kSecondHand] = {true, 65535, -1, 32767, 0x778899, 501, 502, true, test::patternImage(1, 1)};
    s.use24Hour = true;
    s.format = "hh:mm";
    s.showDigital = true;
    // 0xA1B2 is above 32767, so reading the field as a signed number would give a negative x.
    s.digitalX = 0xA1B2;
    s.digitalY = 12;
    s.digitalUsesPicture = true;
    s.font = {"Tahoma", 9, 0x00C0FFEE, 3};
    s.topX = 601;
    s.topY = 602;
    return s;
}

uint16_t le16(const Bytes& b, size_t at) { return uint16_t(b.at(at) | (b.at(at + 1) << 8)); }
uint32_t le32(const Bytes& b, size_t at) {
    // Each byte is widened to uint32_t before the shift; as an int, a top byte of 0x80 or more
    // shifted by 24 would not fit.
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

Bytes headerOf(const AnalogClockSettings& s) {
    auto h = encodeClockFileHeader(s);
    return Bytes(h.begin(), h.end());
}

// Pixels are compared inside EXPECT_TRUE, so a mismatch prints the given name and not two long
// pixel lists. The sizes are checked apart, since images of different shape can hold the same run
// of pixels.
void expectSamePixels(const Image& a, const Image& b, const std::string& what) {
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_TRUE(a.pixels == b.pixels) << what;
}

TEST(ClockFileHeader, EveryFieldAtItsOffset) {
    Bytes h = headerOf(sampleSettings());
    ASSERT_EQ(h.size(), 256u);
    struct Field {
        size_t offset;
        int size;
        uint32_t value;
        const char* what;
    };
    // The order of the hands differs by field: the show bytes run second, minute, hour, while
    // widths, colours, lengths and tails run hour, minute, second. Only the hour centre sits at
    // 50; the other two come at 194 and later. Negative numbers appear in two's complement, so a
    // tail of -5 is 0xFFFB.
    const Field fields[] = {
        {0, 1, 1, "version"},           {1, 1, 1, "second shown"},       {2, 1, 0, "minute shown"},
        {3, 1, 1, "hour shown"},        {4, 1, 1, "digital shown"},      {10, 2, 3, "hour width"},
        {12, 2, 2, "minute width"},     {14, 2, 65535, "second width"},  {16, 4, 0x112233, "hour colour"},
        {20, 4, 0x445566, "minute colour"}, {24, 4, 0x778899, "second colour"}, {28, 4, 30, "hour length"},
        {32, 4, 0x01020304, "minute length"}, {36, 4, 0xFFFFFFFF, "second length -1"},
        {40, 2, 0xFFFB, "hour tail -5"}, {42, 2, 7, "minute tail"},       {44, 2, 32767, "second tail"},
        {46, 2, 0xA1B2, "digital x"},   {48, 2, 12, "digital y"},        {50, 2, 301, "hour cx"},
        {52, 2, 302, "hour cy"},        {56, 4, 0x00C0FFEE, "font colour"}, {60, 2, 9, "font size"},
        {62, 1, 3, "font style"},       {194, 2, 401, "minute cx"},      {196, 2, 402, "minute cy"},
        {198, 2, 501, "second cx"},     {200, 2, 502, "second cy"},      {202, 2, 601, "top x"},
        {204, 2, 602, "top y"},
        // digits picture chosen (26 wide), hour picture chosen (7 high), the
        // second hand's 1 x 1 picture does not count, 24 hours.
        {206, 1, 1 | 2 | 16, "flags"},
    };
    // Marks each byte that some field claims; what is left unmarked must be zero. With this table
    // and the two texts that is 5 to 9, 54 and 55, 193, and 207 to 255.
    std::vector<bool> covered(256, false);
    for (const Field& f : fields) {
        uint32_t got = f.size == 1 ? h[f.offset] : f.size == 2 ? le16(h, f.offset) : le32(h, f.offset);
        EXPECT_EQ(got, f.value) << f.what;
        for (int i = 0; i < f.size; ++i) covered[f.offset + size_t(i)] = true;
    }
    // format: length 6 (five characters and the NUL); font name likewise
    EXPECT_EQ(h[63], 6);
    // The count of 6 keeps the NUL in the string; without it the constructor would stop at the NUL
    // and compare five characters.
    EXPECT_EQ(std::string(h.begin() + 64, h.begin() + 70), std::string("hh:mm\0", 6));
    EXPECT_EQ(h[128], 7);
    EXPECT_EQ(std::string(h.begin() + 129, h.begin() + 136), std::string("Tahoma\0", 7));
    // Both text fields in one go, 63 to 127 and 128 to 192, each a length byte and 64 characters.
    // Marking them whole hides their unused tails from the next loop, so these get loops of their
    // own below.
    for (size_t i = 63; i < 193; ++i) covered[i] = true;
    for (size_t i = 0; i < 256; ++i) {
        if (!covered[i]) {
            EXPECT_EQ(h[i], 0) << "reserved byte " << i;
        }
    }
    for (size_t i = 70; i < 128; ++i) EXPECT_EQ(h[i], 0) << "after the format, byte " << i;
    for (size_t i = 136; i < 193; ++i) EXPECT_EQ(h[i], 0) << "after the font name, byte " << i;
}

TEST(ClockFileHeader, TextsAreCutTo64StoredCharacters) {
    AnalogClockSettings s;
    s.format = std::string(70, 'h');
    // 63 characters are the longest text that still keeps its NUL: 63 + 1 fills the field exactly.
    s.font.name = std::string(63, 'n');
    Bytes h = headerOf(s);
    EXPECT_EQ(h[63], 64);
    EXPECT_EQ(h[63 + 64], 'h');  // cut before the NUL: no room for it
    EXPECT_EQ(h[128], 64);
    EXPECT_EQ(h[128 + 64], 0);  // 63 characters and the NUL
    // The format fills its field with no NUL to end it, so the reader has to stop at the stored
    // length; running on, it would take in the font name's length byte at 128.
    ClockFile back = readVclock(writeVclock(s));
    EXPECT_EQ(back.settings.format, std::string(64, 'h'));
    EXPECT_EQ(back.settings.font.name, std::string(63, 'n'));
}

TEST(ClockFileHeader, FlagsNeedTheChoiceAndAPicture) {
    struct Case {
        const char* what;
        bool digitsChosen;
        int digitsWidth;
        bool handChosen;
        int handHeight;
        uint8_t flags;
    };
    // The limits lie between 13 and 14 pixels of width for the digits and between 1 and 2 pixels
    // of height for a hand. The first row has pictures that are large enough but not chosen, which
    // must give no flag either.
    const Case cases[] = {
        {"nothing chosen", false, 26, false, 5, 0},
        {"digits chosen, strip 14 wide", true, 14, false, 5, 1},
        {"digits chosen, strip 13 wide", true, 13, false, 5, 0},
        {"hand chosen, 2 high", false, 26, true, 2, 2 | 4 | 8},
        {"hand chosen, 1 high", false, 26, true, 1, 0},
    };
    for (const Case& c : cases) {
        AnalogClockSettings s;
        s.digitalUsesPicture = c.digitsChosen;
        s.digitsPicture = Image(c.digitsWidth, 2, {1, 2, 3, 255});
        // All three hands get the same setting, so their bits 2, 4 and 8 come or go together.
        for (HandSettings& hand : s.hands) {
            hand.usesPicture = c.handChosen;
            hand.picture = Image(3, c.handHeight, {1, 2, 3, 255});
        }
        EXPECT_EQ(headerOf(s)[206], c.flags) << c.what;
    }
}

TEST(ClockFileHeader, NumbersThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        void (*set)(AnalogClockSettings&);
        const char* field;
    };
    // Most fields hold 0 to 65535; the tail is signed and ends at -32768, so -32769 is the first
    // value refused. The calendar header cuts numbers that are too large, while here they are
    // refused, and the message must name the field the user has to change.
    const Case cases[] = {
        {"negative digital x", [](AnalogClockSettings& s) { s.digitalX = -1; }, "digital display x"},
        {"digital y above 65535", [](AnalogClockSettings& s) { s.digitalY = 65536; }, "digital display y"},
        {"negative hand centre", [](AnalogClockSettings& s) { s.hands[kMinuteHand].centreY = -3; }, "minute hand's centre y"},
        {"negative top x", [](AnalogClockSettings& s) { s.topX = -10; }, "top picture x"},
        {"width above 65535", [](AnalogClockSettings& s) { s.hands[kHourHand].width = 70000; }, "hour hand's width"},
        {"tail below -32768", [](AnalogClockSettings& s) { s.hands[kSecondHand].tail = -32769; }, "second hand's tail"},
        {"font size negative", [](AnalogClockSettings& s) { s.font.size = -8; }, "font size"},
    };
    for (const Case& c : cases) {
        // Starting from fresh defaults for each row leaves the changed field as the only possible
        // cause of the error.
        AnalogClockSettings s;
        c.set(s);
        try {
            writeVclock(s);
            // ADD_FAILURE records the failure and goes on with the next row, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.what << ": written";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(ClockFile, PicturesFollowTheHeaderInOrder) {
    AnalogClockSettings s = sampleSettings();
    // The sample has every picture, so this preview colour must not turn up in any of them.
    Bytes file = writeVclock(s, 0x123456);
    size_t at = 256;
    // Each call decodes one picture at the current offset and moves on by the bytes the decoder
    // used. The file stores no offsets or sizes for its pictures, so they can only be reached by
    // walking in order, and the calls below must keep the file's sequence.
    auto bmp = [&] {
        size_t used = 0;
        Image image = decodeBmp(file.data() + at, file.size() - at, "x", &used);
        EXPECT_EQ(image.bmpBitDepth, 24);
        at += used;
        return image;
    };
    auto png = [&] {
        size_t used = 0;
        Image image = decodePng(file.data() + at, file.size() - at, "x", &used);
        // The PNGs are written with an alpha channel, the bitmaps before them with 24 bits and
        // none.
        EXPECT_EQ(image.pngColorType, PngColorType::RgbAlpha);
        at += used;
        return image;
    };
    expectSamePixels(bmp(), s.background, "background");
    expectSamePixels(bmp(), s.backgroundMask, "mask");
    expectSamePixels(bmp(), s.digitsPicture, "digits");
    expectSamePixels(png(), s.topPicture, "top");
    // The hand pictures follow in the order of the hands array, with the second hand's last.
    for (const HandSettings& hand : s.hands) expectSamePixels(png(), hand.picture, "hand");
    EXPECT_EQ(at, file.size()) << "no gaps, nothing after the last PNG";
}

TEST(ClockFile, ReadsBackWhatWasWritten) {
    AnalogClockSettings s = sampleSettings();
    ClockFile back = readVclock(writeVclock(s), "a.vclock");
    EXPECT_EQ(back.version, 1);
    // 1 for the digits picture, 2 for the hour hand's picture and 16 for 24 hours, together 19.
    // The minute hand's picture is not chosen and the second hand's is too small.
    EXPECT_EQ(back.flags, 1 | 2 | 16);
    const AnalogClockSettings& r = back.settings;
    for (int i = 0; i < kClockHands; ++i) {
        const HandSettings& a = s.hands[size_t(i)];
        const HandSettings& b = r.hands[size_t(i)];
        EXPECT_EQ(b.show, a.show) << i;
        EXPECT_EQ(b.width, a.width) << i;
        EXPECT_EQ(b.length, a.length) << i;
        EXPECT_EQ(b.tail, a.tail) << i;
        EXPECT_EQ(b.colour, a.colour) << i;
        EXPECT_EQ(b.centreX, a.centreX) << i;
        EXPECT_EQ(b.centreY, a.centreY) << i;
        // The pictures come back even for hands that do not use them: the flag only says whether
        // the hand is drawn from its picture, not whether one is stored.
        expectSamePixels(b.picture, a.picture, "hand picture");
    }
    EXPECT_TRUE(r.hands[kHourHand].usesPicture);
    EXPECT_FALSE(r.hands[kMinuteHand].usesPicture);
    EXPECT_FALSE(r.hands[kSecondHand].usesPicture) << "a 1 x 1 picture leaves the hand a line";
    EXPECT_EQ(r.hands[kHourHand].tail, -5);
    EXPECT_TRUE(r.use24Hour);
    EXPECT_EQ(r.format, "hh:mm");
    EXPECT_TRUE(r.showDigital);
    EXPECT_EQ(r.digitalX, 0xA1B2);
    EXPECT_EQ(r.digitalY, 12);
    EXPECT_TRUE(r.digitalUsesPicture);
    EXPECT_TRUE(r.font == s.font);
    EXPECT_EQ(r.topX, 601);
    EXPECT_EQ(r.topY, 602);
    expectSamePixels(r.background, s.background, "background");
    expectSamePixels(r.backgroundMask, s.backgroundMask, "mask");
    expectSamePixels(r.digitsPicture, s.digitsPicture, "digits");
    expectSamePixels(r.topPicture, s.topPicture, "top");
    // The second hand's usesPicture went from true to false on reading, yet the bytes agree,
    // because a 1 x 1 picture sets no flag either way.
    EXPECT_EQ(writeVclock(r), writeVclock(s)) << "writing what was read gives the same bytes";
}

TEST(ClockFile, FlagsGiveWayToMissingPictures) {
    // Hand-made flags claiming every picture over pictures that count as none.
    AnalogClockSettings s;
    // One pixel below each limit: 13 wide for the digits, and 1 high for the hands whatever their
    // width.
    s.digitsPicture = Image(13, 4, {1, 1, 1, 255});
    for (HandSettings& hand : s.hands) hand.picture = Image(9, 1, {1, 1, 1, 255});
    Bytes file = writeVclock(s);
    // 0x1F sets the digits flag, the three hand flags and the 24-hour flag at once. The writer
    // would leave the first four clear for these pictures, so the byte is patched afterwards.
    file[206] = 0x1F;
    ClockFile back = readVclock(file);
    // ClockFile::flags keeps the byte as stored, while the settings hold what is left after the
    // pictures were looked at. The 24-hour flag depends on no picture and stands.
    EXPECT_EQ(back.flags, 0x1F);
    EXPECT_FALSE(back.settings.digitalUsesPicture);
    for (const HandSettings& hand : back.settings.hands) EXPECT_FALSE(hand.usesPicture);
    EXPECT_TRUE(back.settings.use24Hour);
}

TEST(ClockFile, ShowBytesCountOnlyWhenOne) {
    Bytes file = writeVclock(AnalogClockSettings{});
    // 2 and 255 are tried besides 0 because a plain test for non-zero would take them as shown.
    file[1] = 2;  // second
    file[2] = 0;  // minute
    file[3] = 1;  // hour
    file[4] = 255;
    ClockFile back = readVclock(file);
    EXPECT_TRUE(back.settings.hands[kHourHand].show);
    EXPECT_FALSE(back.settings.hands[kMinuteHand].show);
    EXPECT_FALSE(back.settings.hands[kSecondHand].show);
    EXPECT_FALSE(back.settings.showDigital);
}

TEST(ClockFile, EmptyPicturesAreWrittenInThePreviewColour) {
    AnalogClockSettings s;  // no pictures at all
    // The colour has red in its lowest byte, so 0x00332211 gives red 0x11, green 0x22 and blue
    // 0x33.
    ClockFile back = readVclock(writeVclock(s, 0x00332211));
    const Rgba preview{0x11, 0x22, 0x33, 255};
    for (const Image* image : {&back.settings.background, &back.settings.digitsPicture, &back.settings.topPicture,
                               &back.settings.hands[0].picture, &back.settings.hands[1].picture,
                               &back.settings.hands[2].picture}) {
        // ASSERT stops the test when the size is wrong, before pixels[0] is read from an image
        // that might have none.
        ASSERT_EQ(image->width, 1);
        ASSERT_EQ(image->height, 1);
        EXPECT_EQ(image->pixels[0], preview);
    }
    // The mask of that one-pixel background: not magenta, so opaque.
    ASSERT_EQ(back.settings.backgroundMask.width, 1);
    EXPECT_EQ(back.settings.backgroundMask.pixels[0], (Rgba{0, 0, 0, 255}));
}

TEST(ClockFile, AnEmptyMaskIsDerivedFromMagenta) {
    AnalogClockSettings s;
    // Only the exact magenta 255, 0, 255 turns white in the mask. The second pixel differs by one
    // step of red and must stay black, so no tolerance may creep into the comparison.
    s.background = Image(3, 1, {255, 0, 255, 255});
    s.background.at(1, 0) = {254, 0, 255, 255};
    s.background.at(2, 0) = {0, 0, 0, 255};
    ClockFile back = readVclock(writeVclock(s));
    const Image& mask = back.settings.backgroundMask;
    ASSERT_EQ(mask.width, 3);
    EXPECT_EQ(mask.at(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(mask.at(1, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(mask.at(2, 0), (Rgba{0, 0, 0, 255}));
}

TEST(ClockFile, BitmapsComeBackOpaque) {
    // A 32-bit bitmap with alpha inside a file (written by hand) reads as 24-bit colour.
    Bytes file = headerOf(AnalogClockSettings{});
    Image see(2, 1, {10, 20, 30, 7});
    for (int i = 0; i < 3; ++i) {
        Bytes bmp = encodeBmp(see, BmpDepth::Bits32);
        file.insert(file.end(), bmp.begin(), bmp.end());
    }
    for (int i = 0; i < 4; ++i) {
        Bytes png = encodePng(see);
        file.insert(file.end(), png.begin(), png.end());
    }
    ClockFile back = readVclock(file);
    // The same pixel with alpha 7 goes into both kinds of picture: from the bitmap it returns with
    // 255, from the PNG with 7.
    EXPECT_EQ(back.settings.background.at(0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(back.settings.topPicture.at(0, 0), (Rgba{10, 20, 30, 7})) << "PNGs keep their alpha";
}

TEST(ClockFile, VersionZeroSharesTheHourCentre) {
    AnalogClockSettings s = sampleSettings();
    Bytes file = writeVclock(s);
    // Version 0: the header and the three bitmaps only.
    size_t at = 256;
    // Decoding is used only to learn how long each bitmap is; after three rounds the offset stands
    // at the first PNG, where the file is cut.
    for (int i = 0; i < 3; ++i) {
        size_t used = 0;
        decodeBmp(file.data() + at, file.size() - at, "x", &used);
        at += used;
    }
    file.resize(at);
    // The rest of the header still carries the version 1 values, such as flags of 19, a minute
    // centre of 401, 402 and a top picture at 601, 602. The reader has to ignore them because of
    // the version, not because they are zero.
    file[0] = 0;
    ClockFile back = readVclock(file, "old.vclock");
    EXPECT_EQ(back.version, 0);
    EXPECT_EQ(back.flags, 0) << "version 0 has no flags";
    for (const HandSettings& hand : back.settings.hands) {
        // 301 and 302 are the hour hand's centre at offsets 50 and 52, given here to all three
        // hands.
        EXPECT_EQ(hand.centreX, 301);
        EXPECT_EQ(hand.centreY, 302);
        EXPECT_FALSE(hand.usesPicture);
        EXPECT_TRUE(hand.picture.isNull());
    }
    EXPECT_EQ(back.settings.topX, 0);
    EXPECT_EQ(back.settings.topY, 0);
    EXPECT_FALSE(back.settings.use24Hour);
    EXPECT_FALSE(back.settings.digitalUsesPicture);
    EXPECT_TRUE(back.settings.topPicture.isNull());
    // Fields in the part of the header that both versions share, such as the tail, are still read.
    EXPECT_EQ(back.settings.hands[kHourHand].tail, -5);
}

TEST(ClockFile, RefusedFilesSayWhy) {
    Bytes good = writeVclock(sampleSettings());
    // The end of the three bitmaps is where the PNGs begin. It serves twice below: to cut the file
    // there and to damage the first PNG.
    size_t afterBitmaps = 256;
    for (int i = 0; i < 3; ++i) {
        size_t used = 0;
        decodeBmp(good.data() + afterBitmaps, good.size() - afterBitmaps, "x", &used);
        afterBitmaps += used;
    }
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
        bool versionError;
    };
    Bytes v2 = good;
    v2[0] = 2;
    Bytes v255 = good;
    v255[0] = 255;
    Bytes brokenPng = good;
    // The second byte of the PNG signature, a P in a proper file, so the top picture can no longer
    // be recognised as a PNG.
    brokenPng[afterBitmaps + 1] = 'X';
    // The cuts go from the front of the file to its end, and each message must name the part the
    // reader had reached. The last one removes 5 bytes from the closing chunk of the last PNG, so
    // even a cut that small must be noticed.
    const Case cases[] = {
        {"empty", {}, "the header needs 256 bytes", false},
        {"header only", Bytes(good.begin(), good.begin() + 256), "background is missing", false},
        {"version 2", v2, "version 2", true},
        {"version 255", v255, "version 255", true},
        {"without the PNGs", Bytes(good.begin(), good.begin() + long(afterBitmaps)), "top picture is missing", false},
        {"damaged top picture", brokenPng, "(top picture)", false},
        {"cut in the second hand picture", Bytes(good.begin(), good.end() - 5), "(second hand picture)", false},
    };
    for (const Case& c : cases) {
        try {
            readVclock(c.bytes, "face.vclock");
            ADD_FAILURE() << c.what << ": read";
        } catch (const ClockVersionError& e) {
            // The flag in the table separates the two kinds of refusal: a version the reader does
            // not know, and a file that is damaged. A mix-up fails here even if the text of the
            // message fits.
            EXPECT_TRUE(c.versionError) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        } catch (const FormatError& e) {
            EXPECT_FALSE(c.versionError) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("face.vclock"), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(ClockFile, WriteAppendsTheExtensionAndKeepsTheOldFileOnError) {
    test::ScratchFolder folder;
    EXPECT_EQ(withClockFileExtension("a/b"), "a/b.vclock");
    // The extension is recognised in any mix of cases and then left as typed. Only the end of the
    // name counts, so .vclock before .bak does not stop a second one from being added.
    EXPECT_EQ(withClockFileExtension("a/b.VClock"), "a/b.VClock");
    EXPECT_EQ(withClockFileExtension("a/b.vclock.bak"), "a/b.vclock.bak.vclock");
    std::string written = writeClockFile(folder.folder() + "face", sampleSettings(), 0);
    EXPECT_EQ(written, folder.folder() + "face.vclock");
    Bytes before = test::readBytes(written);
    // The preview colours of the two calls need not agree, since the sample has every picture and
    // uses none of them.
    EXPECT_EQ(before, writeVclock(sampleSettings()));
    AnalogClockSettings bad = sampleSettings();
    bad.topY = -1;
    // The path already ends in .vclock, so this write aims at the very file saved above. Its bytes
    // must be unchanged after the refusal, which means the settings have to be checked before the
    // old file is touched.
    EXPECT_THROW(writeClockFile(written, bad, 0), UserError);
    EXPECT_EQ(test::readBytes(written), before);
    ClockFile back = readClockFile(written);
    EXPECT_EQ(back.settings.topY, 602);
}

// The seed corpus of the fuzz target is made here: every seed is a clock file
// the reader takes. KAE_WRITE_FUZZ_SEEDS=1 writes them anew into
// tests/fuzz/corpus/vclock (run build/tests/test_vclock --gtest_filter='*Seed*').
TEST(ClockFile, FuzzSeedsAreClockFiles) {
    AnalogClockSettings small = sampleSettings();
    small.background = test::patternImage(3, 2, true);
    // An empty mask makes the writer derive one, so the seeds cover that path too.
    small.backgroundMask = Image();
    // 14 wide and, for the hands below, 3 high: small pictures that still count as pictures, which
    // keeps the seeds short.
    small.digitsPicture = test::patternImage(14, 2, true);
    small.topPicture = test::patternImage(2, 2);
    for (HandSettings& hand : small.hands) hand.picture = test::patternImage(1, 3);
    Bytes version0 = writeVclock(small);
    size_t at = 256;
    for (int i = 0; i < 3; ++i) {
        size_t used = 0;
        decodeBmp(version0.data() + at, version0.size() - at, "x", &used);
        at += used;
    }
    // Version 0 ends after the three bitmaps, so the PNGs are cut off before the version byte is
    // changed.
    version0.resize(at);
    version0[0] = 0;
    const std::pair<const char*, Bytes> seeds[] = {
        {"version1.vclock", writeVclock(small)},
        {"version1_empty.vclock", writeVclock(AnalogClockSettings{}, 0x808080)},
        {"version0.vclock", version0},
    };
    const std::filesystem::path folder = std::filesystem::path(KAE_SOURCE_DIR) / "tests/fuzz/corpus/vclock";
    const char* write = std::getenv("KAE_WRITE_FUZZ_SEEDS");
    // getenv gives null when the variable is not set, so the pointer is tested before a string is
    // made from it. Any value other than 1 leaves the corpus alone.
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : seeds) test::writeBytes(folder / name, bytes);
    }
    for (const auto& [name, bytes] : seeds) {
        EXPECT_NO_THROW(readVclock(bytes, name)) << name;
        // Runs after the optional writing, so fresh seeds are checked in the same run. The copy in
        // the corpus only has to be readable; it is not compared with the bytes made here, so a
        // changed writer does not fail this test by itself.
        EXPECT_NO_THROW(readVclock(test::readBytes(folder / name), name)) << name << " in the corpus";
    }
}

}  // namespace
