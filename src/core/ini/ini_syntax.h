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
    Blank,    // nothing but spaces and tabs
    Comment,  // first visible character ';'
    Header,   // '[', a name, the last ']' of the line
    Key,      // name '=' value
    Other,    // anything else: kept in the file, never read
};

// Spaces and tabs only: the profile reader trims nothing else.
std::string_view trimBlanks(std::string_view text);

LineKind classifyLine(std::string_view line);

// The trimmed name of a Header line.
std::string_view headerName(std::string_view line);

struct KeyParts {
    std::string_view name;      // trimmed text before the first '='
    std::string_view rawValue;  // trimmed text after it, quotes still on
};
KeyParts splitKeyLine(std::string_view line);

// One pair of enclosing quotes is dropped when the first and the last
// character are the same quote character.
std::string_view unquote(std::string_view rawValue);

// An optional sign and decimal digits, or 0x and hexadecimal digits; anything
// else is nullopt. Decimal numbers beyond the int range saturate at INT_MIN or
// INT_MAX. Hexadecimal numbers are 32-bit patterns (0xFFFFFFFF is -1, as masks
// and colour values are written); more than 32 bits saturate at INT_MAX.
std::optional<int> parseInteger(std::string_view value);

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
