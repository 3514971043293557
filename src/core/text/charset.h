#pragma once
// The character set of the interface, chosen from the name of the language,
// and the Windows code page that belongs to it. The character set decides in
// which code page the language file and the theme's text files are read and
// written (see codepage.h), and which writing system the interface fonts cover.

#include <string_view>

namespace kae::i18n {

// The Windows character-set numbers, kept because themes and language files
// made on Windows were written under them.
enum class Charset : int {
    Ansi = 0,
    Default = 1,
    ShiftJis = 128,
    Hangeul = 129,
    Gb2312 = 134,
    ChineseBig5 = 136,
    Greek = 161,
    Turkish = 162,
    Vietnamese = 163,
    Hebrew = 177,
    Arabic = 178,
    Baltic = 186,
    Russian = 204,
    Thai = 222,
    EastEurope = 238,
};

// The character set for a language name, compared without regard to case:
// DEFAULT for any name not listed, ANSI for the Western European languages,
// and the national character sets for the names that have one.
Charset charsetForLanguage(std::string_view language);

// The code page of a character set (1252 for DEFAULT and ANSI).
int codePageOf(Charset charset);

inline int codePageForLanguage(std::string_view language) { return codePageOf(charsetForLanguage(language)); }

}  // namespace kae::i18n
