#pragma once
// The shell's global hot keys: the rows of the hot-key grid, how they are
// stored (the registry subkey HotKeys, one text value per hot key), and the
// menu-shortcut notation a hot key is written in: "Shift+", "Ctrl+" and
// "Alt+" in this order, then the key's name ("A", "7", "Enter", "PgUp",
// "BkSp", "F5", ...).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kae::ini {
class Registry;
}

namespace kae::theme {

struct Shortcut {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    std::string key;  // the key's name; empty: no key
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// "Shift+Ctrl+Alt+Key", the modifiers that are held, in this order; empty
// when there is no key.
std::string shortcutText(const Shortcut& shortcut);
// The shortcut a text names, modifiers in any order and without regard to
// case ("ctrl+shift+pgup"); nullopt for a text that names none (an unknown key
// name, a modifier without a key, an empty text).
std::optional<Shortcut> parseShortcut(std::string_view text);
// A key pressed in the hot-key editor: one without a modifier is taken with Alt.
Shortcut capturedShortcut(Shortcut pressed);

struct HotKeyRow {
    std::string hotKey;
    std::string command;
    friend bool operator==(const HotKeyRow&, const HotKeyRow&) = default;
};

// The rows the grid shows for the stored values, in the order of the
// registry; at least one row.
std::vector<HotKeyRow> readHotKeyRows(const ini::Registry& registry);
// Empties the subkey and writes one value per row that has both a hot key
// and a command; a hot key that comes twice keeps its first place and the
// command of its last row. Throws UserError, and changes nothing, when a row
// cannot be written (see ini::Registry::writeString).
void writeHotKeyRows(ini::Registry& registry, const std::vector<HotKeyRow>& rows);
// The rows after deleting row `index`: the rows below move up; at least one
// (empty) row is left. An index outside the rows changes nothing.
std::vector<HotKeyRow> withoutRow(std::vector<HotKeyRow> rows, int index);

}  // namespace kae::theme
