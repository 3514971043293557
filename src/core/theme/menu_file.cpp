#include "core/theme/menu_file.h"

#include <filesystem>

#include "core/error.h"
#include "core/theme/encodings.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {

constexpr std::string_view kIconMarker = "$icon$";
constexpr std::string_view kCrLf = "\r\n";

bool holdsBracket(std::string_view text) { return text.find('[') != std::string_view::npos; }

}  // namespace

MenuFile parseMenuFile(std::string_view bytes) {
    MenuFile file;
    file.utf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    size_t start = 0;
    while (start < bytes.size()) {
        size_t stop = bytes.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            file.lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        size_t endLength = bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n' ? 2 : 1;
        file.lines.push_back({std::string(bytes.substr(start, stop - start)), std::string(bytes.substr(stop, endLength))});
        start = stop + endLength;
    }
    for (size_t i = 0; i < file.lines.size(); ++i) {
        if (file.lines[i].text != kMenuSettingsHeader) continue;
        size_t end = i + 1;
        while (end < file.lines.size() && !holdsBracket(file.lines[end].text)) ++end;
        file.settingsBegin = i;
        file.settingsEnd = end;
        break;
    }
    return file;
}

MenuItem parseMenuLine(std::string_view line) {
    MenuItem item;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        item.caption = std::string(line);
        return item;
    }
    item.caption = std::string(line.substr(0, equals));
    std::string rest = decodeCommand(line.substr(equals + 1));
    size_t marker = rest.find(kIconMarker);
    if (marker == std::string::npos) {
        item.command = std::move(rest);
    } else {
        item.command = rest.substr(0, marker);
        item.icon = rest.substr(marker + kIconMarker.size());
    }
    return item;
}

std::string formatMenuLine(const MenuItem& item) {
    for (const std::string* cell : {&item.icon, &item.caption, &item.command})
        if (cell->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw UserError("A menu item cannot hold a line break: \"" + item.caption + "\"");
    std::string line = item.caption + "=" + encodeCommand(item.command);
    if (!item.icon.empty()) line += std::string(kIconMarker) + item.icon;
    return line;
}

std::vector<MenuRow> menuRows(const MenuFile& file) {
    std::vector<MenuRow> rows;
    bool header = true;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        if (i >= file.settingsBegin && i < file.settingsEnd) continue;
        if (header) {
            header = false;  // the first remaining line is skipped, whatever it holds
            continue;
        }
        rows.push_back({parseMenuLine(file.lines[i].text), file.lines[i]});
    }
    if (rows.empty()) rows.push_back({});
    return rows;
}

namespace {

// The line end of new lines: the file's first, so that a file of lone LFs
// stays one; CR LF for a file without any.
std::string fileLineEnd(const MenuFile& file) {
    for (const MenuLine& line : file.lines)
        if (!line.end.empty()) return line.end == "\r" ? std::string(kCrLf) : line.end;
    return std::string(kCrLf);
}

// The line a row is saved as: the line it was read from while it is
// untouched, else its item form with the file's line end.
MenuLine savedLine(const MenuRow& row, const std::string& end) {
    if (row.stored && parseMenuLine(row.stored->text) == row.item) return *row.stored;
    return {formatMenuLine(row.item), end};
}

std::string joined(std::vector<MenuLine> lines, const std::string& end) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line that was last without a line end gets one when others follow it.
        if (lines[i].end.empty() && i + 1 < lines.size()) lines[i].end = end;
        // A lone CR before an empty LF line would read as one CR LF: that line would be lost.
        if (lines[i].end == "\r" && i + 1 < lines.size() && lines[i + 1].text.empty() && lines[i + 1].end == "\n")
            lines[i].end = kCrLf;
        out += lines[i].text;
        out += lines[i].end;
    }
    return out;
}

// The element before which the settings block goes: 0 the header, k row k,
// size() the end of the file. A place is sound when the element there holds
// a '[' (so the block ends at it) and no element before it reads
// "[menusettings]" (so a reader takes this block for the first).
size_t settingsPlace(const std::vector<MenuLine>& elements, const std::optional<std::string>& anchor,
                     bool anchorIsHeader) {
    auto sound = [&](size_t place) {
        if (place < elements.size() && !holdsBracket(elements[place].text)) return false;
        for (size_t i = 0; i < place && i < elements.size(); ++i)
            if (elements[i].text == kMenuSettingsHeader) return false;
        return true;
    };
    if (anchorIsHeader && sound(0)) return 0;
    if (anchor && !anchorIsHeader)
        for (size_t i = 1; i < elements.size(); ++i)
            if (elements[i].text == *anchor && sound(i)) return i;
    if (sound(elements.size())) return elements.size();
    for (size_t i = 1; i < elements.size(); ++i)
        if (elements[i].text == kMenuSettingsHeader) return sound(i) ? i : 0;
    return 0;  // only the header reads "[menusettings]": the block goes before it
}

std::string bytesOf(const MenuFile& current, const std::vector<MenuRow>& rows) {
    std::vector<MenuLine> elements;  // the header, then the rows
    std::vector<MenuLine> block;
    std::optional<std::string> anchor;  // the text of the line that followed the block
    bool anchorIsHeader = false;
    const std::vector<MenuLine>& lines = current.lines;
    for (size_t i = 0; i < lines.size() && elements.empty(); ++i)
        if (i < current.settingsBegin || i >= current.settingsEnd) elements.push_back(lines[i]);
    block.assign(lines.begin() + long(current.settingsBegin), lines.begin() + long(current.settingsEnd));
    if (!block.empty() && current.settingsEnd < lines.size()) {
        anchor = lines[current.settingsEnd].text;
        anchorIsHeader = current.settingsBegin == 0;
    }
    const std::string end = fileLineEnd(current);
    if (elements.empty()) elements.push_back({std::string(kMenuHeader), end});
    for (const MenuRow& row : rows) elements.push_back(savedLine(row, end));
    if (block.empty()) return joined(std::move(elements), end);
    size_t place = settingsPlace(elements, anchor, anchorIsHeader);
    elements.insert(elements.begin() + long(place), block.begin(), block.end());
    return joined(std::move(elements), end);
}

}  // namespace

std::optional<std::string> menuFileBytes(const MenuFile& current, const std::vector<MenuRow>& loaded,
                                         const std::vector<MenuRow>& rows) {
    if (rows == loaded) return std::nullopt;
    std::string bytes = bytesOf(current, rows);
    std::string now;
    for (const MenuLine& line : current.lines) now += line.text + line.end;
    if (bytes == now) return std::nullopt;
    return bytes;
}

std::string menuItemText(const std::vector<MenuItem>& items) {
    std::string out = std::string(kMenuHeader) + std::string(kCrLf);
    for (const MenuItem& item : items) out += formatMenuLine(item) + std::string(kCrLf);
    return out;
}

std::string exportFileName(std::string_view chosen, std::string_view extension) {
    std::string name(chosen);
    if (!endsWithIgnoringCase(name, extension)) name += extension;
    return name;
}

std::string listFileName(std::string_view themePath, std::string_view listField, std::string_view ownerFile,
                         std::string_view section) {
    if (!listField.empty()) {
        std::optional<std::string> found = resolveFile(themePath, listField);
        std::error_code error;
        if (found && std::filesystem::is_regular_file(*found, error)) return std::string(listField);
    }
    return std::string(ownerFile) + "." + std::string(section) + ".vlst";
}

}  // namespace kae::theme
