/*
 * Converts text between Windows code pages or UTF-8 and the UTF-8 used inside the program, one
 * character at a time. A byte that does not decode to a character which encodes back the same
 * becomes a kept byte, a code point at kKeptByteBase plus the byte's value, and encoding turns it
 * into that byte again. Encoding throws UserError instead of storing something that would read
 * back differently. The code pages of Windows go through a pair of iconv converters, one for each
 * direction, while UTF-8 is checked here by hand.
 */
#include "core/text/codepage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <optional>

#include "core/error.h"
#include "core/text/utf8.h"

namespace kae::i18n {

namespace {

// glibc's names of the Windows code pages.
const char* iconvName(int codePage) {
    // Null for a number outside the table, UTF-8 included: once checkSupported has passed,
    // encodeCodePage takes null to mean that no converter is needed.
    switch (codePage) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    default: return nullptr;
    }
}

// Longest byte sequence of one character: the East Asian code pages use two.
size_t longestCharacter(int codePage) {
    return (codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950) ? 2 : 1;
}

bool isKeptByte(char32_t c) { return c >= kKeptByteBase && c <= kKeptByteBase + 0xFF; }

void appendKeptByte(std::string& out, unsigned char byte) { appendUtf8(out, kKeptByteBase + byte); }

// The length of the well-formed UTF-8 character at `pos` (storing its code
// point), or 0 when the bytes there are not one: overlong forms, surrogates,
// values above U+10FFFF and cut sequences are all refused.
size_t readUtf8(std::string_view text, size_t pos, char32_t& c) {
    // Needs pos < text.size(), as the lead byte is read unchecked. When the result is 0, c may be
    // untouched or half built, so look at the length first.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // The lead byte gives the top bits and each following byte six more: E2 82 AC starts as 2,
        // becomes 0x82, then 0x20AC, the euro sign. Leads C0 and C1 could only begin overlong
        // forms and fall through to the refusal.
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads length - 1 bytes past the lead.
    if (text.size() - pos < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 would give 0, below the
    // minimum of 0x800 for three bytes.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

std::string describeCharacter(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (c < 0x20 || c == 0x7F) return code;
    std::string shown = "'";
    appendUtf8(shown, c);
    return shown + "' (" + code + ")";
}

[[noreturn]] void refuseCharacter(char32_t c, int codePage) {
    throw UserError("The character " + describeCharacter(c) + " cannot be stored in code page " +
                    std::to_string(codePage) + ".");
}

[[noreturn]] void refuseJoinedKeptByte(std::string_view text, int codePage) {
    // Name the first kept byte of the text: it is the one the user has to look at.
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        size_t length = readUtf8(text, pos, c);
        if (isKeptByte(c)) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(c - kKeptByteBase));
            throw UserError("The text cannot be stored in code page " + std::to_string(codePage) +
                            ": the kept byte " + byte + " (" + describeCharacter(c) +
                            ") would join the character next to it.");
        }
        pos += length ? length : 1;
    }
    // Keeps the promise not to return should the loop find no kept byte; encodeCodePage calls this
    // only after it has met one.
    throw UserError("The text cannot be stored in code page " + std::to_string(codePage) + ".");
}

// Incomplete means the input ended inside a character, which makes decodeWithIconv try again with
// one more byte; other failures are Invalid.
enum class Conversion { Done, Invalid, Incomplete };

// One iconv conversion descriptor, used for one piece of text at a time.
class Converter {
public:
    Converter(const char* to, const char* from, int codePage) : cd_(iconv_open(to, from)) {
        // Throwing from the constructor means the destructor does not run, so iconv_close never
        // gets the failed descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw UserError("Texts in code page " + std::to_string(codePage) +
                            " cannot be converted on this system: " + std::strerror(errno) + ".");
    }
    ~Converter() { iconv_close(cd_); }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `piece` as a complete text from a fresh state. The state is
    // flushed at the end, because the Vietnamese and Hebrew converters hold a
    // letter back to combine it with a following accent.
    Conversion convert(std::string_view piece, std::string& out) {
        // Puts the descriptor back in its initial state, so that nothing from an earlier piece,
        // even a failed one, reaches this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Enough for the single characters passed here; a piece whose result did not fit would
        // come back as Invalid. The caller's string is assigned only on success.
        char buffer[64];
        char* in = const_cast<char*>(piece.data());
        size_t inLeft = piece.size();
        char* outPos = buffer;
        size_t outLeft = sizeof buffer;
        // iconv returns the number of irreversible conversions when it succeeds, and that count is
        // not looked at, so callers detect an approximation by converting back and comparing.
        if (iconv(cd_, &in, &inLeft, &outPos, &outLeft) == static_cast<size_t>(-1))
            return errno == EINVAL ? Conversion::Incomplete : Conversion::Invalid;
        if (iconv(cd_, nullptr, nullptr, &outPos, &outLeft) == static_cast<size_t>(-1)) return Conversion::Invalid;
        out.assign(buffer, outPos);
        return Conversion::Done;
    }

private:
    iconv_t cd_;
};

// Also true for malformed UTF-8. A code page character that decodes into the kept range must not
// pass as ordinary text, since encoding would write it as one raw byte.
bool holdsKeptByteCharacter(std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        size_t length = readUtf8(utf8, pos, c);
        if (length == 0 || isKeptByte(c)) return true;
        pos += length;
    }
    return false;
}

std::string decodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) {
        char32_t c = 0;
        size_t length = readUtf8(bytes, pos, c);
        if (length == 0) {
            // Only one byte is given up before decoding resumes: E2 82 41 becomes kept E2, kept 82
            // and a normal "A".
            appendKeptByte(out, static_cast<unsigned char>(bytes[pos]));
            ++pos;
        } else if (isKeptByte(c)) {
            // A character of the kept range that is really in the file is kept byte by byte;
            // copied through, it would be written back as a single byte.
            for (size_t i = 0; i < length; ++i) appendKeptByte(out, static_cast<unsigned char>(bytes[pos + i]));
            pos += length;
        } else {
            out.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

std::string decodeWithIconv(std::string_view bytes, int codePage) {
    const char* name = iconvName(codePage);
    Converter toUtf8("UTF-8", name, codePage);
    Converter fromUtf8(name, "UTF-8", codePage);
    const size_t longest = longestCharacter(codePage);
    std::string out, piece, back;
    out.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) {
        auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte < 0x80) {  // ASCII is itself in every supported code page
            out += char(byte);
            ++pos;
            continue;
        }
        // The shortest complete character at pos; `keep` counts the bytes to
        // keep as they are when it is not one that encodes back the same.
        size_t taken = 0, keep = 1;
        // In code page 932 the bytes 82 A0 are incomplete at length 1 and one character at length
        // 2, so taken becomes 2. An invalid result, or input that ends too early, leaves keep at
        // 1, and the byte after it is decoded afresh.
        for (size_t length = 1; length <= longest && pos + length <= bytes.size(); ++length) {
            std::string_view unit = bytes.substr(pos, length);
            Conversion result = toUtf8.convert(unit, piece);
            if (result == Conversion::Incomplete) continue;
            if (result == Conversion::Done) {
                bool roundTrips = !piece.empty() && !holdsKeptByteCharacter(piece) &&
                                  fromUtf8.convert(piece, back) == Conversion::Done && back == unit;
                // A unit that decodes but does not encode back the same is kept whole, so its
                // second byte is not mistaken for the start of another character.
                if (roundTrips)
                    taken = length;
                else
                    keep = length;
            }
            break;
        }
        if (taken) {
            out += piece;
            pos += taken;
        } else {
            for (size_t i = 0; i < keep; ++i) appendKeptByte(out, static_cast<unsigned char>(bytes[pos + i]));
            pos += keep;
        }
    }
    return out;
}

// Has to run before iconvName's result is used, because a null name must not reach iconv_open.
void checkSupported(int codePage) {
    if (!isSupportedCodePage(codePage))
        throw UserError("Code page " + std::to_string(codePage) + " is not supported.");
}

}  // namespace

bool isSupportedCodePage(int codePage) { return codePage == kUtf8CodePage || iconvName(codePage) != nullptr; }

std::string decodeCodePage(std::string_view bytes, int codePage) {
    checkSupported(codePage);
    return codePage == kUtf8CodePage ? decodeUtf8(bytes) : decodeWithIconv(bytes, codePage);
}

std::string encodeCodePage(std::string_view text, int codePage) {
    checkSupported(codePage);
    const char* name = iconvName(codePage);
    // Both stay empty for UTF-8, whose characters are copied after readUtf8 has checked them.
    std::optional<Converter> fromUtf8, toUtf8;
    if (name) {
        fromUtf8.emplace(name, "UTF-8", codePage);
        toUtf8.emplace("UTF-8", name, codePage);
    }
    std::string out, bytes, back;
    out.reserve(text.size());
    bool keptBytes = false;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        size_t length = readUtf8(text, pos, c);
        if (length == 0) {
            char offset[64];
            std::snprintf(offset, sizeof offset, "byte 0x%02X at offset %zu",
                          static_cast<unsigned>(static_cast<unsigned char>(text[pos])), pos);
            // Stray bytes are accepted only as kept-byte characters, not raw. The offset counts
            // bytes from 0.
            throw UserError(std::string("The text is not valid UTF-8 (") + offset + ").");
        }
        std::string_view unit = text.substr(pos, length);
        pos += length;
        if (isKeptByte(c)) {
            out += char(c - kKeptByteBase);
            keptBytes = true;
        } else if (c < 0x80 || !name) {
            out.append(unit);
        } else {
            // A character is stored only when its bytes read back as the same
            // character: no converter is allowed to approximate it.
            if (fromUtf8->convert(unit, bytes) != Conversion::Done || bytes.empty()) refuseCharacter(c, codePage);
            if (toUtf8->convert(bytes, back) != Conversion::Done || back != unit) refuseCharacter(c, codePage);
            out += bytes;
        }
    }
    // Characters were checked singly, but a kept byte can change how its neighbours read: kept 82
    // followed by kept A0 in code page 932 would read back as one character. Decoding the whole
    // result finds this, and also a kept byte that is a character by itself, such as kept 41,
    // which would return as "A". Text without kept bytes skips this second pass.
    if (keptBytes && decodeCodePage(out, codePage) != text) refuseJoinedKeptByte(text, codePage);
    return out;
}

}  // namespace kae::i18n
