#pragma once
// UTF-8 as every reader of the core writes it: one encoder for the INI
// store's UTF-16 files, the code-page conversion and the icon containers'
// UTF-16 names.

#include <string>

namespace kae {

// Appends code point `c` in one to four bytes. Surrogates (U+D800..U+DFFF)
// are written as three-byte sequences of their own, so that a lone one in a
// UTF-16 file survives the round trip.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace kae
