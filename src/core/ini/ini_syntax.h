#pragma once
// The line rules of private-profile files, as plain functions: how a line is
// classified, how names and values are trimmed and unquoted, how integers are
// read and which names and values may be written. The document in ini_file.cpp
// only arranges lines; every rule about one line lives here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kae::ini {

enum class LineKind : unsigned char {
    Blank,    // nothing but blanks
    Comment,  // first visible character ';'
    Header,   // '[', a name, the last ']' of the line
    Key,      // name '=' value
    Other,    // anything else: kept in the file, never read
};

// These few run for every line of every file, so they are inline.

// Space, tab and ^Z (0x1A, the old end-of-file mark) are the blanks around
// names and values; the profile reader trims nothing else.
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\x1A'; }

inline std::string_view trimBlanks(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

inline LineKind classifyLine(std::string_view line) {
    std::string_view visible = trimBlanks(line);
    if (visible.empty()) return LineKind::Blank;
    if (visible.front() == ';') return LineKind::Comment;
    // A line that opens with '[' is a header or nothing: never a key, so that
    // a broken header cannot turn into a key named "[...".
    if (visible.front() == '[') return visible.find(']') != std::string_view::npos ? LineKind::Header : LineKind::Other;
    if (visible.find('=') != std::string_view::npos) return LineKind::Key;
    return LineKind::Other;
}

// The trimmed name of a Header line.
inline std::string_view headerName(std::string_view line) {
    std::string_view visible = trimBlanks(line);
    size_t close = visible.rfind(']');
    if (visible.empty() || visible.front() != '[' || close == std::string_view::npos) return {};
    return trimBlanks(visible.substr(1, close - 1));
}

struct KeyParts {
    std::string_view name;      // trimmed text before the first '='
    std::string_view rawValue;  // trimmed text after it, quotes still on
};
inline KeyParts splitKeyLine(std::string_view line) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return {trimBlanks(line), {}};
    return {trimBlanks(line.substr(0, eq)), trimBlanks(line.substr(eq + 1))};
}

// One pair of enclosing quotes is dropped when the first and the last
// character are the same quote character.
std::string_view unquote(std::string_view rawValue);

// The value a read returns from the text after a key's '=': a NUL byte ends
// it (the bytes after it stay in the file, as the shell's reader stops
// there), then blanks are trimmed and one pair of enclosing quotes dropped.
inline std::string_view storedValue(std::string_view afterEquals) {
    size_t nul = afterEquals.find('\0');
    if (nul != std::string_view::npos) afterEquals = afterEquals.substr(0, nul);
    return unquote(trimBlanks(afterEquals));
}

// An optional sign and decimal digits, or a lower-case 0x and hexadecimal
// digits (0X1a is no number); anything else is nullopt. Numbers beyond 32
// bits wrap modulo 2^32, as the shell reads them: 4294967295 and 0xFFFFFFFF
// are -1 (colours are stored as unsigned decimals), 2147483648 is INT_MIN,
// 0x100000001 is 1.
std::optional<int> parseStoredInteger(std::string_view value);

// A default passed to a read, as the shell uses it: trailing spaces go, then
// one pair of enclosing quotes, then the spaces that were inside them
// ("def   " quoted gives def). Leading spaces stay.
std::string_view defaultText(std::string_view fallback);

// ASCII case folding: names compare without regard to ASCII case only.
bool equalsNoCase(std::string_view a, std::string_view b);
std::string foldCase(std::string_view name);
// A hash of the ASCII-folded name, so that names equal without case hash alike.
inline size_t foldedHash(std::string_view name) {
    size_t hash = 1469598103934665603ull;  // FNV-1a over the ASCII-folded bytes
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// The reason a name or value may not be written, or empty when it may.
std::string sectionNameProblem(std::string_view name);
std::string keyNameProblem(std::string_view name);
std::string valueProblem(std::string_view value);

}  // namespace kae::ini
