/*
 * Converts commands and font styles between their form in memory and their form in theme files.
 * Each encoder has a matching decoder, and the two have to be changed together.
 */
#include "core/theme/encodings.h"

#include "core/files/theme_folder.h"

namespace kae::theme {

std::string replaceChar(char from, char to, std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

std::string encodeCommand(std::string_view command) { return replaceChar('"', '%', command); }
std::string decodeCommand(std::string_view stored) { return replaceChar('%', '"', stored); }

std::string_view objectFontStyleLetter(FontStyle style) {
    // The combined style is tested first; otherwise bold italic would be stored as "b" and lose
    // its italic.
    if (style.bold && style.italic) return "z";
    if (style.bold) return "b";
    if (style.italic) return "i";
    return "n";
}

FontStyle objectFontStyleFromLetter(std::string_view letter) {
    if (equalsIgnoringCase(letter, "z")) return {true, true};
    if (equalsIgnoringCase(letter, "b")) return {true, false};
    if (equalsIgnoringCase(letter, "i")) return {false, true};
    // An empty or unknown letter reads as normal, as "n" does.
    return {};
}

std::string_view themeFontStyleWord(FontStyle style) {
    if (style.bold && style.italic) return "bolditalic";
    if (style.bold) return "bold";
    if (style.italic) return "italic";
    return "normal";
}

FontStyle themeFontStyleFromWord(std::string_view word) {
    if (equalsIgnoringCase(word, "bolditalic")) return {true, true};
    if (equalsIgnoringCase(word, "bold")) return {true, false};
    if (equalsIgnoringCase(word, "italic")) return {false, true};
    // "normal" has no test of its own and arrives here with unknown words.
    return {};
}

}  // namespace kae::theme
