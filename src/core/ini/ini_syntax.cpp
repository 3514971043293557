/*
 * Turns raw value text into what a read returns and tests new names and values before they become
 * lines. The functions share no state, so they can be called in any order. Unquoting and default
 * trimming copy nothing: their views point into the caller's text and must not outlive it.
 */
#include "core/ini/ini_syntax.h"

#include <cstdint>

namespace kae::ini {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The explicit length 3 keeps the NUL in the searched set; a plain C string would end before it.
bool holdsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace


std::string_view unquote(std::string_view rawValue) {
    // The size test stops a lone quote from counting as both ends of a pair.
    if (rawValue.size() >= 2 && (rawValue.front() == '"' || rawValue.front() == '\'') &&
        rawValue.back() == rawValue.front())
        return rawValue.substr(1, rawValue.size() - 2);
    return rawValue;
}

std::optional<int> parseStoredInteger(std::string_view value) {
    // Unsigned 32-bit arithmetic wraps by definition: every digit string,
    // however long, ends as its value modulo 2^32.
    uint32_t number = 0;
    // A bare "0x" is too short for this branch and fails below at the 'x'.
    if (value.size() > 2 && value[0] == '0' && value[1] == 'x') {
        for (char c : value.substr(2)) {
            int digit = hexDigit(c);
            if (digit < 0) return std::nullopt;
            number = number * 16u + uint32_t(digit);
        }
        return int32_t(number);
    }
    bool negative = false;
    size_t pos = 0;
    if (pos < value.size() && (value[pos] == '+' || value[pos] == '-')) negative = value[pos++] == '-';
    // Rejects both empty text and a sign without digits.
    if (pos == value.size()) return std::nullopt;
    for (; pos < value.size(); ++pos) {
        char c = value[pos];
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10u + uint32_t(c - '0');
    }
    // Negating while unsigned avoids signed overflow: "-2147483648" gives 0x80000000, which
    // converts to INT_MIN.
    if (negative) number = 0u - number;
    return int32_t(number);
}

std::string_view defaultText(std::string_view fallback) {
    auto dropTrailingSpaces = [](std::string_view text) {
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return text;
    };
    // The inner trim must come before unquoting, since a space after the closing quote would hide
    // the pair.
    return dropTrailingSpaces(unquote(dropTrailingSpaces(fallback)));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::string foldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = lowerAscii(c);
    return folded;
}

std::string sectionNameProblem(std::string_view name) {
    if (holdsLineBreakOrNul(name)) return "the section name holds a line break or a NUL character";
    return {};
}

// Such names would not read back: splitKeyLine cuts "a=b" at the first '=', and classifyLine never
// takes a line opening with '[' or ';' as a key. Only the first character is tested, so leading
// blanks must already be gone.
std::string keyNameProblem(std::string_view name) {
    if (holdsLineBreakOrNul(name)) return "the key name holds a line break or a NUL character";
    if (name.find('=') != std::string_view::npos) return "the key name holds '='";
    if (!name.empty() && (name.front() == '[' || name.front() == ';'))
        return std::string("the key name starts with '") + name.front() + "'";
    return {};
}

// An '=' is allowed here, because only the first one on a line separates.
std::string valueProblem(std::string_view value) {
    if (holdsLineBreakOrNul(value)) return "the value holds a line break or a NUL character";
    return {};
}

}  // namespace kae::ini
