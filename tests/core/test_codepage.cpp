// Bytes of a Windows code page to UTF-8 and back, without loss.

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "core/text/codepage.h"

using namespace kae::i18n;

namespace {

const int kCodePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001};

bool isDoubleByte(int codePage) { return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950; }

// The character that stands for a kept byte, in UTF-8.
std::string kept(unsigned char byte) {
    char32_t c = kKeptByteBase + byte;
    std::string out;
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
    return out;
}

std::string refusal(const std::string& text, int codePage) {
    try {
        encodeCodePage(text, codePage);
    } catch (const kae::UserError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(CodePage, TextRoundTrips) {
    struct Case { int codePage; std::string text; std::string bytes; };
    const Case cases[] = {
        {1252, "Schließen € …", "Schlie\xDF" "en \x80 \x85"},
        {1251, "Привет, мир", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"},
        {932, "日本語 ｶﾅ", "\x93\xFA\x96\x7B\x8C\xEA \xB6\xC5"},
        {932, "表示", "\x95\x5C\x8E\xA6"},  // a second byte that is ASCII '\'
        {1250, "Łódź", "\xA3\xF3\x64\x9F"},
        {1258, "a\xCC\x81", "a\xEC"},      // a letter and a combining accent stay two characters
        {65001, "Grüße", "Gr\xC3\xBC\xC3\x9F" "e"},
        {1252, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeCodePage(c.bytes, c.codePage), c.text) << c.codePage;
        EXPECT_EQ(encodeCodePage(c.text, c.codePage), c.bytes) << c.codePage;
    }
}

// Code page 1258 holds many Vietnamese letters only as a base letter and a
// combining accent; such a letter is stored in that form and reads back as it.
TEST(CodePage, VietnameseLettersAreStoredDecomposed) {
    EXPECT_EQ(encodeCodePage("\xE1\xBA\xA0", 1258), "A\xF2");          // U+1EA0
    EXPECT_EQ(decodeCodePage("A\xF2", 1258), "A\xCC\xA3");              // A, U+0323
}

TEST(CodePage, UndecodableBytesAreKept) {
    struct Case { int codePage; std::string bytes; std::string text; };
    const Case cases[] = {
        {1252, "a\x81z", "a" + kept(0x81) + "z"},              // unassigned in 1252
        {1251, "\x98", kept(0x98)},
        {932, "\x81", kept(0x81)},                             // lead byte cut off at the end
        {932, "\x81 x", kept(0x81) + " x"},                    // lead byte without a trail byte
        {932, "\x87\x90", kept(0x87) + kept(0x90)},            // a duplicate that encodes as 81 E0
        {932, "\xFF", kept(0xFF)},
        {65001, "\xC3", kept(0xC3)},                           // cut sequence
        {65001, "\xED\xA0\x80", kept(0xED) + kept(0xA0) + kept(0x80)},  // a surrogate
        {65001, kept(0x41), kept(0xF4) + kept(0x8F) + kept(0xB9) + kept(0x81)},  // a kept-byte character itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeCodePage(c.bytes, c.codePage), c.text) << c.codePage;
        EXPECT_EQ(encodeCodePage(c.text, c.codePage), c.bytes) << c.codePage;
    }
}

// Every byte, and every pair starting with a byte above 0x7F, comes back
// unchanged through decoding and encoding in every code page.
TEST(CodePage, EveryShortSequenceRoundTrips) {
    for (int codePage : kCodePages) {
        for (int first = 0; first < 256; ++first) {
            std::string one(1, char(first));
            ASSERT_EQ(encodeCodePage(decodeCodePage(one, codePage), codePage), one) << codePage << " " << first;
            if (first < 0x80 || !(isDoubleByte(codePage) || codePage == 65001)) continue;
            for (int second = 0; second < 256; ++second) {
                std::string two{char(first), char(second)};
                ASSERT_EQ(encodeCodePage(decodeCodePage(two, codePage), codePage), two)
                    << codePage << " " << first << " " << second;
            }
        }
    }
}

TEST(CodePage, CharactersTheCodePageCannotHoldAreRefused) {
    struct Case { int codePage; std::string text; std::string named; };
    const Case cases[] = {
        {1252, "abc日", "'日' (U+65E5)"},
        {1251, "Straße", "'ß' (U+00DF)"},
        {932, "ok \xF0\x9F\x98\x80", "U+1F600"},
        {1252, "Ł", "code page 1252"},
    };
    for (const Case& c : cases) {
        std::string message = refusal(c.text, c.codePage);
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        EXPECT_NE(message.find("cannot be stored"), std::string::npos) << message;
    }
}

TEST(CodePage, BadInputIsRefused) {
    // A kept lead byte followed by 'A' would read back as one Japanese character.
    EXPECT_NE(refusal(kept(0x81) + "A", 932).find("kept byte 0x81"), std::string::npos);
    EXPECT_NE(refusal("ab\xC3", 1252).find("not valid UTF-8"), std::string::npos);
    EXPECT_NE(refusal("ab\xC3", 65001).find("not valid UTF-8"), std::string::npos);
    EXPECT_THROW(decodeCodePage("x", 437), kae::UserError);
    EXPECT_THROW(encodeCodePage("x", 0), kae::UserError);
    EXPECT_FALSE(isSupportedCodePage(437));
    for (int codePage : kCodePages) EXPECT_TRUE(isSupportedCodePage(codePage)) << codePage;
}
