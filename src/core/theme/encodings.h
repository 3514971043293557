#pragma once
// How values are written into theme files, shared by every page.

#include <string>
#include <string_view>

namespace kae::theme {

// Returns text with every `from` replaced by `to`. Commands are stored with
// every double quote turned into a percent sign, because a read strips one
// pair of enclosing quotes; readers turn them back.
std::string replaceChar(char from, char to, std::string_view text);
std::string encodeCommand(std::string_view command);  // '"' -> '%'
std::string decodeCommand(std::string_view stored);   // '%' -> '"'


// Bold and italic of a font; underline and strike-out are not stored.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// Object fonts: "n" normal, "b" bold, "i" italic, "z" bold italic.
std::string_view objectFontStyleLetter(FontStyle style);
FontStyle objectFontStyleFromLetter(std::string_view letter);
// Theme-wide elements: "normal", "bold", "italic", "bolditalic".
std::string_view themeFontStyleWord(FontStyle style);
FontStyle themeFontStyleFromWord(std::string_view word);

// The four font keys of an object, with their defaults.
struct ObjectFont {
    std::string name = "Arial";
    int size = 8;
    int color = 0;  // 0x00BBGGRR
    FontStyle style;
};

}  // namespace kae::theme
