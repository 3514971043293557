#include "core/theme/hot_keys.h"

#include <array>

#include "core/ini/registry.h"
#include "core/theme/program_settings.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {

constexpr std::array<std::string_view, 3> kModifierWords = {"Shift+", "Ctrl+", "Alt+"};

// The names of the keys that are not letters, digits or function keys.
constexpr std::string_view kNamedKeys[] = {
    "BkSp", "Tab",   "Enter", "Esc",   "Space", "PgUp",  "PgDn",  "End",   "Home",  "Left",
    "Up",   "Right", "Down",  "Ins",   "Del",   "Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
    "Num 5", "Num 6", "Num 7", "Num 8", "Num 9", "Num *", "Num +", "Num -", "Num .", "Num /",
    ";",    "=",     ",",     "-",     ".",     "/",     "`",     "[",     "\\",    "]",
    "'",
};

// The name as the notation spells it, for a name given in any case.
std::optional<std::string> canonicalKeyName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return std::string(1, char(c - 'a' + 'A'));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(name);
    }
    for (std::string_view named : kNamedKeys)
        if (equalsIgnoringCase(name, named)) return std::string(named);
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (name[1] != '0' && number >= 1 && number <= 24) return "F" + std::to_string(number);
    }
    return std::nullopt;
}

}  // namespace

std::string shortcutText(const Shortcut& s) {
    if (s.key.empty()) return {};
    std::string text;
    if (s.shift) text += kModifierWords[0];
    if (s.ctrl) text += kModifierWords[1];
    if (s.alt) text += kModifierWords[2];
    return text + s.key;
}

std::optional<Shortcut> parseShortcut(std::string_view text) {
    Shortcut s;
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < kModifierWords.size(); ++i) {
            std::string_view word = kModifierWords[i];
            // A word followed by nothing is the key "+"-less remainder, not a modifier.
            if (text.size() > word.size() && startsWithIgnoringCase(text, word)) {
                bool& flag = i == 0 ? s.shift : i == 1 ? s.ctrl : s.alt;
                flag = true;
                text.remove_prefix(word.size());
                found = true;
            }
        }
    }
    std::optional<std::string> key = canonicalKeyName(text);
    if (!key) return std::nullopt;
    s.key = *key;
    return s;
}


Shortcut capturedShortcut(Shortcut pressed) {
    if (!pressed.shift && !pressed.ctrl && !pressed.alt) pressed.alt = true;
    return pressed;
}

std::vector<HotKeyRow> readHotKeyRows(const ini::Registry& registry) {
    std::vector<HotKeyRow> rows;
    for (const std::string& name : registry.valueNames(kHotKeysSubkey))
        rows.push_back({name, registry.readString(name, "", kHotKeysSubkey)});
    if (rows.empty()) rows.emplace_back();
    return rows;
}

void writeHotKeyRows(ini::Registry& registry, const std::vector<HotKeyRow>& rows) {
    // Written into a copy first: a row the file cannot take (a line break in a
    // name, a character outside its code page) refuses the whole write, and
    // the subkey is not left emptied.
    ini::Registry written = ini::Registry::fromBytes(registry.path(), registry.bytes());
    written.clearSubkey(kHotKeysSubkey);
    for (const HotKeyRow& row : rows)
        if (!row.hotKey.empty() && !row.command.empty()) written.writeString(row.hotKey, row.command, kHotKeysSubkey);
    if (written.bytes() != registry.bytes()) registry = std::move(written);
}

std::vector<HotKeyRow> withoutRow(std::vector<HotKeyRow> rows, int index) {
    if (index < 0 || index >= int(rows.size())) return rows;
    rows.erase(rows.begin() + index);
    if (rows.empty()) rows.emplace_back();
    return rows;
}

}  // namespace kae::theme
