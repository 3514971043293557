// The character set chosen from a language name, and its code page.

#include <gtest/gtest.h>

#include "core/text/charset.h"

using namespace kae::i18n;

// A longer name such as "Chinese" against "ChineseBig5" must reach its own set: a plain search for
// "chinese" would give Gb2312 for both. "Russian (old)" expects Default, while "Japanese (Kanji)"
// still expects ShiftJis, so a new row has to settle whether a name with an addition counts.
TEST(Charset, ChosenFromTheLanguageName) {
    struct Case { const char* language; Charset expected; };
    const Case cases[] = {
        {"English", Charset::Default},
        {"English (default)", Charset::Default},
        {"", Charset::Default},
        {"German", Charset::Ansi},
        {"GERMAN", Charset::Ansi},                 // compared lower-cased
        {"Deutsch", Charset::Ansi},
        {"German (Swiss)", Charset::Default},      // the Western names match as a whole
        {"Spanish (Mexico)", Charset::Ansi},       // ... except Spanish and Portuguese
        {"Brazilian Portuguese", Charset::Ansi},
        {"Catalan", Charset::Ansi},
        {"Japanese (Kanji)", Charset::ShiftJis},   // Japanese matches anywhere
        {"Japanese", Charset::ShiftJis},
        {"Russian", Charset::Russian},
        {"Belorussian", Charset::Russian},
        {"Russian (old)", Charset::Default},
        {"Chinese", Charset::Gb2312},
        {"ChineseBig5", Charset::ChineseBig5},
        {"Korean", Charset::Hangeul},
        {"Thai", Charset::Thai},
        {"Turkish", Charset::Turkish},
        {"Greek", Charset::Greek},
        {"Vietnamese", Charset::Vietnamese},
        {"Hebrew", Charset::Hebrew},
        {"Persian", Charset::Arabic},
        {"Estonian", Charset::Baltic},
        {"Czech", Charset::EastEurope},
        {"Hungarian", Charset::EastEurope},
    };
    // EXPECT lets the loop run on after a failing row, and the streamed name tells which row it
    // was.
    for (const Case& c : cases) EXPECT_EQ(charsetForLanguage(c.language), c.expected) << c.language;
}

TEST(Charset, CodePages) {
    struct Case { Charset charset; int codePage; };
    // Default and Ansi share 1252, so a code page alone does not tell which character set it came
    // from.
    const Case cases[] = {
        {Charset::Default, 1252},    {Charset::Ansi, 1252},     {Charset::Russian, 1251},
        {Charset::EastEurope, 1250}, {Charset::Greek, 1253},    {Charset::Turkish, 1254},
        {Charset::Hebrew, 1255},     {Charset::Arabic, 1256},   {Charset::Baltic, 1257},
        {Charset::Vietnamese, 1258}, {Charset::Thai, 874},      {Charset::ShiftJis, 932},
        {Charset::Gb2312, 936},      {Charset::Hangeul, 949},   {Charset::ChineseBig5, 950},
    };
    for (const Case& c : cases) EXPECT_EQ(codePageOf(c.charset), c.codePage) << static_cast<int>(c.charset);
    // These join the two steps checked above: "Russian" gives Charset::Russian, and that gives
    // 1251. The second name falls to Default and so to 1252.
    EXPECT_EQ(codePageForLanguage("Russian"), 1251);
    EXPECT_EQ(codePageForLanguage("English (default)"), 1252);
}
