/*
 * Builds the printed form of command results. Fields collects name and value pairs and renders
 * them as lines or as one JSON object, passing names and texts through jsonString, which copies
 * valid UTF-8 sequences whole and escapes what JSON requires. takeJsonFlag lets a command choose
 * between the forms before it counts its arguments.
 */
#include "output.h"

#include <algorithm>
#include <cstdio>

namespace kae::tool {

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0.
size_t utf8Length(std::string_view s, size_t i) {
    // Cast to unsigned because a plain char may be negative, which would break the comparisons
    // below.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // Also refuses a sequence cut off by the end of the text.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 3 && c == 0xE0 && byte(i + 1) < 0xA0) return 0;  // overlong
    if (n == 3 && c == 0xED && byte(i + 1) >= 0xA0) return 0;  // surrogates
    if (n == 4 && c == 0xF0 && byte(i + 1) < 0x90) return 0;
    // Anything higher would lie beyond U+10FFFF.
    if (n == 4 && c == 0xF4 && byte(i + 1) >= 0x90) return 0;
    return n;
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    // No step in the loop header: each path advances i by the bytes it used.
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (size_t n = utf8Length(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                // Byte E9 becomes C3 A9, the UTF-8 form of U+00E9.
                out += char(0xC0 | (c >> 6));  // the byte as U+0080..U+00FF
                out += char(0x80 | (c & 0x3F));
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    return out + "\"";
}

std::string Fields::text() const {
    std::string out;
    for (const Field& f : fields_) out += f.name + "=" + f.value + "\n";
    return out;
}

std::string Fields::json() const {
    std::string out = "{";
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        // Numbers are stored as text and go out without quotes.
        out += (i ? ", " : "") + jsonString(f.name) + ": " + (f.number ? f.value : jsonString(f.value));
    }
    return out + "}";
}

bool takeJsonFlag(std::vector<std::string>& args) {
    auto it = std::find(args.begin(), args.end(), "--json");
    if (it == args.end()) return false;
    // Removes only the first occurrence; a second one stays an ordinary argument.
    args.erase(it);
    return true;
}

}  // namespace kae::tool
