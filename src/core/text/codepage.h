#pragma once
// Text of a theme and of a language file is stored as bytes of a Windows code
// page (1252 for Western languages, 1251 for Cyrillic, 932 for Japanese, ...).
// These functions turn such bytes into UTF-8 for the widgets and back.
//
// Decoding never loses a byte. A byte that does not start a valid character of
// the code page is kept as the private-use character U+10FE00 + byte (a "kept
// byte"), and encoding turns it back into that byte. The same happens to the
// bytes of a valid character that would not encode back to the same bytes
// (duplicate mappings of code page 932) and of a character that itself lies in
// the kept-byte range, so decode followed by encode always gives the original
// bytes. Encoding refuses, with a UserError naming it, every character that
// the code page cannot hold; nothing is ever replaced by a look-alike or '?'.
// (Code page 1258 holds many Vietnamese letters only as a base letter and a
// combining accent: such a letter is stored in that canonically equal form.)
//
// Supported code pages: 874, 932, 936, 949, 950, 1250 to 1258, and 65001 (UTF-8,
// for files that start with a byte-order mark).

#include <string>
#include <string_view>

namespace kae::i18n {

inline constexpr int kUtf8CodePage = 65001;
// First of the 256 private-use characters that stand for kept bytes.
inline constexpr char32_t kKeptByteBase = 0x10FE00;

bool isSupportedCodePage(int codePage);

// Bytes in the code page to UTF-8. Throws UserError for an unsupported code page.
std::string decodeCodePage(std::string_view bytes, int codePage);

// UTF-8 to bytes in the code page. Throws UserError when the text is not valid
// UTF-8, when a character cannot be stored in the code page, or when a kept
// byte would join its neighbours into another character.
std::string encodeCodePage(std::string_view text, int codePage);

}  // namespace kae::i18n
