#pragma once
// What the editor knows of the keys of every kind of section: which keys a
// kind has, which of them the shell reads as integers (booleans and colours
// are integers too) and which name files, and of what kind. The theme check
// reads a theme with it; the pages' key tables are tested against it, so the
// two cannot drift apart.

#include <optional>
#include <span>
#include <string_view>

namespace kae::theme {

enum class KeyValue {
    Text,
    Integer,
    Boolean,  // 1 or 0; any non-zero integer reads as true
    Colour,   // the decimal 0x00BBGGRR
    Command,  // text with every double quote stored as '%'
};

// The file a key names, relative to the theme folder.
enum class KeyFile {
    None,
    Picture,       // .bmp, .png, .jpg, .jpeg
    StatePicture,  // a button's pictures: .vbtn, .btn3, or a picture read as a strip
    Icon,          // an icon reference: an .ico file, or a module and an icon number
    Wallpaper,     // a picture
    Shape,         // a picture or a .vshape skin
    Text,          // a text file; empty means the text is kept in the section
    Menu,          // a .mnu file, when the value holds ".mnu"
    Page,          // an Html or Flash view's file: a name without a URL scheme is a file of the theme
};

// The indents of an object, left, top, right, bottom: the Indents window
// and the pages that write them back take their names from here.
inline constexpr const char* kIndentKeys[4] = {"ileft", "itop", "iright", "ibot"};

struct KeyInfo {
    std::string_view key;  // lower case, as written
    KeyValue value = KeyValue::Text;
    KeyFile file = KeyFile::None;
};

// True for the values the shell reads with its integer reader.
inline bool readsAsInteger(KeyValue v) {
    return v == KeyValue::Integer || v == KeyValue::Boolean || v == KeyValue::Colour;
}

struct KindKeys {
    std::string_view kind;       // "button", "taskbar", "timer", ...
    std::optional<int> typeCode;  // none for timers
    std::span<const KeyInfo> keys;
    // Sections of this kind also hold keys of other programs (plug-ins),
    // so an unknown key there is no typo.
    bool openKeySet = false;
};

// Every kind with keys, objects first, then the theme-wide sections of
// desktop0.ini, then the timers of timers.ini.
std::span<const KindKeys> allKindKeys();
// The keys of a section's `type` code, or null for a code no section has.
const KindKeys* kindKeysOfType(int typeCode);
// The keys of the sections of timers.ini, and of dayscripts.txt (one
// section a time of day, named by its four digits).
const KindKeys& timerKeys();
const KindKeys& dayScriptKeys();
// The key of a kind, its name compared without regard to case; null when
// the kind has no such key.
const KeyInfo* findKey(const KindKeys& kind, std::string_view key);

}  // namespace kae::theme
