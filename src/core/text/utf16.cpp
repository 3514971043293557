/*
 * Converts between little-endian 16-bit units and 8-bit text. Going out, utf16leToUtf8 joins
 * surrogate pairs into one code point and lets appendUtf8 write the bytes, lone surrogates
 * included. Coming back, utf8ToUtf16le checks each sequence itself and splits code points from
 * 0x10000 up into pairs again through appendUnit. The two share no state, and malformed text gives
 * nullopt rather than partial output.
 */
#include "core/text/utf16.h"

#include <cstdint>

#include "core/text/utf8.h"

namespace kae::ini {

namespace {

void appendUnit(std::string& out, uint32_t unit) {
    out += char(unit & 0xFF);
    out += char(unit >> 8);
}

}  // namespace

std::string utf16leToUtf8(std::string_view units, std::optional<char>& oddByte) {
    oddByte.reset();
    std::string out;
    out.reserve(units.size());
    const size_t count = units.size() / 2;
    auto unitAt = [&](size_t i) {
        return uint32_t(uint8_t(units[2 * i])) | (uint32_t(uint8_t(units[2 * i + 1])) << 8);
    };
    for (size_t i = 0; i < count; ++i) {
        uint32_t unit = unitAt(i);
        // A high surrogate is joined only when the unit after it is a low one: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            uint32_t next = unitAt(i + 1);
            if (next >= 0xDC00 && next < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, unit);  // lone surrogates included
    }
    if (units.size() % 2) oddByte = units.back();
    return out;
}

std::optional<std::string> utf8ToUtf16le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    size_t i = 0;
    while (i < text.size()) {
        uint8_t lead = uint8_t(text[i]);
        size_t length;
        uint32_t cp, minimum;
        if (lead < 0x80) {
            length = 1, cp = lead, minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (text.size() - i < length) return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            uint8_t cont = uint8_t(text[i + k]);
            if ((cont & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cont & 0x3F);
        }
        // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogate values
        // pass, since the other direction writes lone ones.
        if (cp < minimum || cp > 0x10FFFF) return std::nullopt;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            appendUnit(out, 0xD800 + (cp >> 10));
            appendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            appendUnit(out, cp);
        }
        i += length;
    }
    return out;
}

}  // namespace kae::ini
