#pragma once
// Menu and list files (*.mnu, *.vlst): a header line, then one item a line:
// the caption, '=', the command string with every double quote stored as
// '%', and "$icon$" with the icon's name when the item has an icon. A custom
// menu may hold a "[menusettings]" block of appearance keys, which the item
// grid does not show.
//
// Saving keeps everything the grid does not stand for. The file is kept as
// its lines with their own line ends; an item whose row is untouched goes
// back as the very line it was read from, so lines without '=', stored '"'
// and '%', an empty "$icon$" and LF line ends stay; only new or edited rows
// are written in the item form, with CR LF. The header line and the
// "[menusettings]" block are taken from the file as it is on disk when it
// is saved, and a save whose rows are the rows read writes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kae::theme {

// One line as read: its text and its own line end ("\r\n", "\n", "\r", or
// empty for a last line without one).
struct MenuLine {
    std::string text;
    std::string end;
    friend bool operator==(const MenuLine&, const MenuLine&) = default;
};

// One item as the grid shows it (bytes of the file's code page).
struct MenuItem {
    std::string icon;     // column 0
    std::string caption;  // column 1
    std::string command;  // column 2, with its double quotes
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// A row of the grid: its item and the line it was read from, if any.
struct MenuRow {
    MenuItem item;
    std::optional<MenuLine> stored;
    friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

struct MenuFile {
    std::vector<MenuLine> lines;  // every line of the file, in order
    // The first "[menusettings]" block: that line and the lines after it up
    // to, not including, the next line holding a '['. Empty when none.
    size_t settingsBegin = 0, settingsEnd = 0;
    bool utf8 = false;  // the file starts with a UTF-8 byte-order mark
};

inline constexpr std::string_view kMenuSettingsHeader = "[menusettings]";
inline constexpr std::string_view kMenuHeader = "[menu]";

// Splits the bytes into lines (CR LF, a lone LF or a lone CR end a line)
// and finds the settings block. Reads any bytes.
MenuFile parseMenuFile(std::string_view bytes);

// One item line: empty gives an empty item; without '=' the whole line is
// the caption; after the first '=' every '%' reads as '"' and the text after
// the first "$icon$" is the icon.
MenuItem parseMenuLine(std::string_view line);
// The item form of a line. Throws UserError for a line break or NUL in a cell.
std::string formatMenuLine(const MenuItem& item);

// The rows of the grid: every line after the header, the settings block
// left out; at least one (empty) row.
std::vector<MenuRow> menuRows(const MenuFile& file);

// The bytes to save the rows as into `current` (the file as it is now on
// disk): its header line (or "[menu]" when it has none), its settings block
// and the rows, each untouched row as the line it was read from. The block
// stays before the row it stood before, when that row is still there and
// holds a '['; otherwise it goes where a reader finds it whole and first (the
// end of the file, or before the first row that reads "[menusettings]").
// nullopt when the rows are the rows `loaded` (as read when the page was
// loaded, or as last saved): a save that changed nothing writes nothing. Also
// nullopt when the bytes are those of `current`.
std::optional<std::string> menuFileBytes(const MenuFile& current, const std::vector<MenuRow>& loaded,
                                         const std::vector<MenuRow>& rows);

// The export: "[menu]" and every row in the item form, with CR LF, without
// settings.
std::string menuItemText(const std::vector<MenuItem>& items);

// An export file name: `chosen` with `extension` (".mnu", ".vlst") appended
// unless it already ends in it, letter case aside.
std::string exportFileName(std::string_view chosen, std::string_view extension);

// The list file of a List object: the list field's text when it names a
// file in the theme folder, else OWNER.SECTION.vlst. A bare name relative to
// the theme folder.
std::string listFileName(std::string_view themePath, std::string_view listField, std::string_view ownerFile,
                         std::string_view section);

}  // namespace kae::theme
