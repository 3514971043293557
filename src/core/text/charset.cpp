/*
 * Maps the name of an interface language to a character set, and a character set to the number of
 * its Windows code page. The name is lower-cased once and then run through a series of tests, each
 * of which may replace the result of the one before, so the order of the tests is their
 * precedence. The functions share nothing but constant tables.
 */
#include "core/text/charset.h"

#include <string>

#include "core/files/theme_folder.h"

namespace kae::i18n {

namespace {

struct NamedCharset {
    std::string_view name;
    Charset charset;
};

// Names that use a national character set; they override the Western rule.
constexpr NamedCharset kNationalCharsets[] = {
    {"thai", Charset::Thai},
    {"turkish", Charset::Turkish},
    {"greek", Charset::Greek},
    {"chinesebig5", Charset::ChineseBig5},
    {"chinese", Charset::Gb2312},
    {"korean", Charset::Hangeul},
    {"vietnamese", Charset::Vietnamese},
    {"hebrew", Charset::Hebrew},
    {"arabic", Charset::Arabic},
    {"persian", Charset::Arabic},
    {"estonian", Charset::Baltic},
    {"slovak", Charset::EastEurope},
    {"slovenian", Charset::EastEurope},
    {"czech", Charset::EastEurope},
    {"polish", Charset::EastEurope},
    {"hungarian", Charset::EastEurope},
    {"russian", Charset::Russian},
    {"bulgarian", Charset::Russian},
    {"ukrainian", Charset::Russian},
    {"belorussian", Charset::Russian},
};

// Compared with the whole name: "swiss german" matches nothing here and stays Default, which still
// leads to code page 1252.
constexpr std::string_view kWesternNames[] = {"spanish", "danish", "irish", "swedish", "german", "deutsch",
                                              "french", "italian", "finnish", "norwegian", "catalan"};

}  // namespace

Charset charsetForLanguage(std::string_view language) {
    const std::string name = theme::toLowerAscii(language);
    Charset charset = Charset::Default;
    // Portuguese and Spanish come in several variants ("brazilian portuguese"),
    // so these two match anywhere in the name; the others match as a whole.
    if (name.find("portuguese") != std::string::npos || name.find("spanish") != std::string::npos)
        charset = Charset::Ansi;
    for (std::string_view western : kWesternNames)
        if (name == western) charset = Charset::Ansi;
    // Whole names again, so "chinese" does not catch "chinesebig5" and the order of the table does
    // not matter.
    for (const NamedCharset& national : kNationalCharsets)
        if (name == national.name) charset = national.charset;
    // Japanese files carry the script in their name ("Japanese (Kanji)").
    if (name.find("japanese") != std::string::npos) charset = Charset::ShiftJis;
    return charset;
}

int codePageOf(Charset charset) {
    // Without a default label, a compiler that checks switches over enums can report a newly added
    // character set that has no code page here.
    switch (charset) {
    case Charset::Ansi:
    case Charset::Default: return 1252;
    case Charset::Russian: return 1251;
    case Charset::EastEurope: return 1250;
    case Charset::Greek: return 1253;
    case Charset::Turkish: return 1254;
    case Charset::Hebrew: return 1255;
    case Charset::Arabic: return 1256;
    case Charset::Baltic: return 1257;
    case Charset::Vietnamese: return 1258;
    case Charset::Thai: return 874;
    case Charset::ShiftJis: return 932;
    case Charset::Gb2312: return 936;
    case Charset::Hangeul: return 949;
    case Charset::ChineseBig5: return 950;
    }
    // Reached for a number cast to Charset that is none of its enumerators.
    return 1252;
}

}  // namespace kae::i18n
