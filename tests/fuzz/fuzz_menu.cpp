// The menu and list file reader on arbitrary bytes: reading never fails,
// rows as read save as nothing, and edited rows save into bytes that read
// back as the grid shows them, with the settings block whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/error.h"
#include "core/theme/menu_file.h"

using namespace kae::theme;

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}

std::vector<MenuItem> itemsOf(const std::vector<MenuRow>& rows) {
    std::vector<MenuItem> items;
    for (const MenuRow& row : rows) items.push_back(row.item);
    return items;
}

std::vector<MenuLine> blockOf(const MenuFile& file) {
    return {file.lines.begin() + long(file.settingsBegin), file.lines.begin() + long(file.settingsEnd)};
}

// Saves `rows` into `file` and checks what a reader makes of the bytes.
void saveAndReadBack(const MenuFile& file, const std::vector<MenuRow>& loaded, const std::vector<MenuRow>& rows) {
    std::optional<std::string> bytes;
    try {
        bytes = menuFileBytes(file, loaded, rows);
    } catch (const kae::UserError&) {
        return;  // an edited cell that holds a line break is refused
    }
    if (!bytes) return;
    MenuFile back = parseMenuFile(*bytes);
    std::vector<MenuItem> read = itemsOf(menuRows(back));
    std::vector<MenuItem> shown = itemsOf(rows);
    // Items the item form cannot hold ('=' in a caption, '%' or "$icon$" in
    // a command) read back otherwise; every other row must come back.
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuItem& item = rows[i].item;
        bool formable = item.caption.find('=') == std::string::npos &&
                        item.command.find('%') == std::string::npos &&
                        item.command.find("$icon$") == std::string::npos &&
                        item.icon.find('%') == std::string::npos;
        bool untouched = rows[i].stored && parseMenuLine(rows[i].stored->text) == item;
        if (!formable && !untouched) return;
    }
    check(read == shown);
    std::vector<MenuLine> block = blockOf(file), blockBack = blockOf(back);
    check(block.size() == blockBack.size());
    for (size_t i = 0; i < block.size(); ++i) check(block[i].text == blockBack[i].text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MenuFile file = parseMenuFile(input);
    std::string joined;
    for (const MenuLine& line : file.lines) joined += line.text + line.end;
    check(joined == input);
    check(file.settingsBegin <= file.settingsEnd && file.settingsEnd <= file.lines.size());

    std::vector<MenuRow> rows = menuRows(file);
    check(!rows.empty());
    check(!menuFileBytes(file, rows, rows).has_value());

    // Edits the grid makes: swap, edit, add, delete.
    std::vector<MenuRow> edited = rows;
    if (edited.size() > 1) std::swap(edited.front(), edited.back());
    saveAndReadBack(file, rows, edited);
    edited = rows;
    edited.front().item.caption += "x";
    saveAndReadBack(file, rows, edited);
    edited = rows;
    edited.insert(edited.begin() + long(edited.size() / 2), MenuRow{});
    saveAndReadBack(file, rows, edited);
    edited = rows;
    edited.erase(edited.begin() + long(edited.size() / 2));
    if (edited.empty()) edited.push_back({});
    saveAndReadBack(file, rows, edited);
    return 0;
}
