/*
 * Splits, joins and decodes command strings, and builds the command menu out of the text of a menu
 * file. readCommandMenu starts readSection on section "menu"; readSection takes its lines from
 * sectionLines and calls itself for each submenu it opens. Entries that stand for a dynamic list
 * are only marked while reading, and dynamicEntries makes their contents from the tree nodes it is
 * given. The set of open sections is the one piece of state shared through the recursion.
 */
#include "core/theme/commands.h"

#include <set>

#include "core/ini/ini_syntax.h"
#include "core/theme/catalogue.h"
#include "core/theme/encodings.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace {

constexpr std::string_view kIconMarker = "$icon$";

// Folds only the letters A to Z and leaves other bytes alone, which gives the set of open sections
// one spelling for each name.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

struct CommandAndIcon {
    std::string command;
    std::string icon;
};
// Cuts at the first marker and trims neither side: "calc $icon$c.ico" gives "calc " with its
// blank, and "c.ico". Callers that compare the command trim it themselves.
CommandAndIcon splitIcon(std::string_view value) {
    size_t at = value.find(kIconMarker);
    if (at == std::string_view::npos) return {std::string(value), {}};
    return {std::string(value.substr(0, at)), std::string(value.substr(at + kIconMarker.size()))};
}

bool namesSection(std::string_view command) {
    return command.find('[') != std::string_view::npos && command.find(']') != std::string_view::npos;
}

// Drops the first and last character without looking at them, so the caller trims blanks first:
// "[tools]" gives "tools". Text under two characters gives an empty name.
std::string sectionNamed(std::string_view command) {
    return command.size() >= 2 ? std::string(command.substr(1, command.size() - 2)) : std::string();
}

// The whole trimmed text has to match, including the literal "<pluginname>"; "showform 3" is
// therefore an ordinary command.
DynamicList dynamicListOf(std::string_view command) {
    std::string word = lower(ini::trimBlanks(command));
    if (word == "showform") return DynamicList::ShowForm;
    if (word == "showwindow") return DynamicList::ShowWindow;
    if (word == "showtopform") return DynamicList::ShowTopForm;
    if (word == "startplugin <pluginname>") return DynamicList::StartPlugin;
    if (word == "closeplugin <pluginname>") return DynamicList::ClosePlugin;
    return DynamicList::None;
}

// `open` holds the sections on the path from the top to this one. The name goes in before the
// lines are read and comes out at the end, so two neighbouring entries may open the same section
// while a section inside itself stays empty.
void readSection(std::string_view fileText, const std::string& section, bool topLevel, std::set<std::string>& open,
                 std::vector<CommandMenuEntry>& out) {
    open.insert(lower(section));
    bool breakNext = false;
    for (const SectionLine& line : sectionLines(fileText, section)) {
        // A "|" line makes no entry of its own; it marks the next one, which may be a separator.
        // At the end of a section it has no effect.
        if (line.name == "|") {
            breakNext = true;
            continue;
        }
        CommandMenuEntry entry;
        entry.caption = line.name;
        entry.columnBreak = breakNext;
        breakNext = false;
        if (line.name == "-") {
            entry.separator = true;
            out.push_back(std::move(entry));
            continue;
        }
        CommandAndIcon parts = splitIcon(line.value);
        entry.icon = parts.icon;
        entry.imageIndex = topLevel ? -1 : 100;
        if (namesSection(parts.command)) {
            entry.submenu = true;
            std::string name = sectionNamed(ini::trimBlanks(parts.command));
            if (!open.contains(lower(name))) readSection(fileText, name, false, open, entry.entries);
        } else if (!topLevel && (entry.dynamic = dynamicListOf(parts.command)) != DynamicList::None) {
            entry.submenu = true;
        } else {
            entry.command = topLevel ? topLevelMenuCommand(parts.command) : decodeCommand(parts.command);
        }
        out.push_back(std::move(entry));
    }
    // Without this a section used once could not be opened again by a later entry.
    open.erase(lower(section));
}

}  // namespace

std::vector<std::string> splitCompoundCommand(std::string_view text) {
    // Starting with one empty piece keeps back() valid and gives one piece more than there are
    // separators: "a&;b" gives "a", "" and "b", and empty text gives one empty piece.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '&' || c == ';') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// Not an exact inverse of splitCompoundCommand: empty lines vanish and a former ';' comes back as
// '&'.
std::string joinCommandLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!joined.empty()) joined += '&';
        joined += line;
    }
    return joined;
}

std::string themeRelativeName(std::string_view path, std::string_view themePath) {
    size_t cut = path.find_last_of('/');
    // The slash stays on the folder so that it can equal a theme path, which ends in '/' too.
    std::string_view folder = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
    std::string_view bare = cut == std::string_view::npos ? path : path.substr(cut + 1);
    std::string name = equalsIgnoringCase(folder, themePath) ? std::string(bare) : std::string(path);
    // The test looks at the shortened name, but the quotes go round the full path. In theme folder
    // "/t/my theme/", "a.ini" stays bare, while "b c.ini" becomes "/t/my theme/b c.ini" in quotes.
    if (name.find(' ') != std::string::npos) return "\"" + std::string(path) + "\"";
    return name;
}

std::vector<SectionLine> sectionLines(std::string_view fileText, std::string_view section) {
    std::vector<SectionLine> lines;
    bool inside = false, seen = false;
    size_t at = 0;
    // `at` may equal the size, which reads a last empty line; after a line without a newline it is
    // set to size + 1 to end the loop.
    while (at <= fileText.size()) {
        size_t end = fileText.find('\n', at);
        std::string_view line = fileText.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end == std::string_view::npos ? fileText.size() + 1 : end + 1;
        switch (ini::classifyLine(line)) {
        case ini::LineKind::Header:
            // The next header of any name ends the section, so a later section of the same name is
            // not merged in.
            if (inside) return lines;
            inside = !seen && equalsIgnoringCase(ini::headerName(line), section);
            seen = seen || inside;
            break;
        case ini::LineKind::Key:
            if (inside) {
                ini::KeyParts parts = ini::splitKeyLine(line);
                lines.push_back({std::string(parts.name), std::string(parts.rawValue), true});
            }
            break;
        case ini::LineKind::Other:
            // Trimmed so that readSection recognises an indented "-" or "|".
            if (inside) lines.push_back({std::string(ini::trimBlanks(line)), {}, false});
            break;
        default: break;
        }
    }
    return lines;
}

std::string topLevelMenuCommand(std::string_view command) {
    std::vector<std::string> parts = splitCompoundCommand(command);
    // Only the last part is decoded: "run %a%&open %b%" gives "run %a%;open "b"". back() is valid
    // because the split returns at least one piece.
    parts.back() = decodeCommand(parts.back());
    std::string joined;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += ';';
        joined += part;
    }
    return joined;
}

std::vector<CommandMenuEntry> readCommandMenu(std::string_view fileText) {
    std::vector<CommandMenuEntry> entries;
    std::set<std::string> open;
    readSection(fileText, "menu", true, open, entries);
    return entries;
}

// Nodes are picked by their image alone. Desktops count only for ShowForm, analog clocks count as
// plugins, and None gives an empty list.
std::vector<DynamicEntry> dynamicEntries(DynamicList list, const std::vector<TreeNode>& nodes) {
    std::vector<DynamicEntry> out;
    for (const TreeNode& node : nodes) {
        bool desktop = node.image == image::Desktop, form = node.image == image::Form;
        bool plugin = node.image == image::Plugin || node.image == image::AnalogClock;
        switch (list) {
        case DynamicList::ShowForm:
            if (desktop || form) out.push_back({"showform " + node.text, "showform " + node.text});
            break;
        case DynamicList::ShowWindow:
            // Here caption and command differ: the command carries an extra " 1" that the menu
            // does not show.
            if (form) out.push_back({"showwindow " + node.text, "showwindow " + node.text + " 1"});
            break;
        case DynamicList::ShowTopForm:
            if (form) out.push_back({"showtopform " + node.text, "showtopform " + node.text});
            break;
        case DynamicList::StartPlugin:
            if (plugin) out.push_back({"startplugin " + node.text, "startplugin " + node.text});
            break;
        case DynamicList::ClosePlugin:
            if (plugin) out.push_back({"closeplugin " + node.text, "closeplugin " + node.text});
            break;
        case DynamicList::None: break;
        }
    }
    return out;
}

}  // namespace kae::theme
