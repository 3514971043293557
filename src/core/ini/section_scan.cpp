#include "core/ini/section_scan.h"

#include <cstring>
#include <optional>

#include "core/ini/atomic_file.h"
#include "core/ini/ini_syntax.h"

namespace kae::ini {

namespace {

// The first section of each name, in an open-addressing table that grows by
// doubling: one entry a section and no allocation per name.
class FirstOfName {
public:
    // Room for about `expected` names before the table first grows.
    explicit FirstOfName(size_t expected) {
        size_t size = 64;
        while (size < expected * 2) size *= 2;
        slots_.assign(size, kEmpty);
    }

    // The index of the first section named `name`, recording `index` when it is the first.
    size_t find(std::string_view name, size_t index, const std::vector<std::string_view>& names) {
        if ((count_ + 1) * 2 > slots_.size()) grow(names);
        size_t mask = slots_.size() - 1;
        for (size_t i = foldedHash(name) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == kEmpty) {
                slots_[i] = index;
                ++count_;
                return index;
            }
            if (equalsNoCase(names[slots_[i]], name)) return slots_[i];
        }
    }

private:
    static constexpr size_t kEmpty = ~size_t(0);
    void grow(const std::vector<std::string_view>& names) {
        std::vector<size_t> old = std::move(slots_);
        slots_.assign(old.size() * 2, kEmpty);
        size_t mask = slots_.size() - 1;
        for (size_t index : old) {
            if (index == kEmpty) continue;
            size_t i = foldedHash(names[index]) & mask;
            while (slots_[i] != kEmpty) i = (i + 1) & mask;
            slots_[i] = index;
        }
    }
    std::vector<size_t> slots_;
    size_t count_ = 0;
};

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

// The line that starts at p: its text and where the next one starts. A line
// ends at LF, CR LF or a lone CR.
struct LineAt {
    std::string_view text;
    const char* next;
};
LineAt lineAt(const char* p, const char* end) {
    const char* e = p;
    while (e < end && *e != '\n' && *e != '\r') ++e;
    const char* next = e;
    if (next < end && *next == '\r') ++next;
    if (next < end && *next == '\n') ++next;
    return {std::string_view(p, size_t(e - p)), next};
}

std::vector<IniFile::SectionValue> scanSectionValues(std::string_view bytes, std::string_view key) {
    // Files with a byte-order mark are decoded first: the document does that.
    if (startsWith(bytes, "\xEF\xBB\xBF") || startsWith(bytes, "\xFF\xFE"))
        return IniFile::fromBytes("", bytes).sectionsWithValue(key);

    key = trimBlanks(key);
    std::vector<std::string_view> names;
    std::vector<size_t> firstOfName;  // for each section, the section a read of its name reaches
    std::vector<std::optional<std::string_view>> values;
    FirstOfName table(bytes.size() / 96);  // a section of a theme is rarely shorter
    names.reserve(bytes.size() / 96);
    firstOfName.reserve(bytes.size() / 96);
    values.reserve(bytes.size() / 96);

    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    // Headers are found as the document finds them: a '[' with only blanks
    // before it on its line. Inside a section, lines are read only until the key.
    const char* p = begin;
    while (p < end) {
        const char* bracket = static_cast<const char*>(std::memchr(p, '[', size_t(end - p)));
        if (!bracket) break;
        const char* lineStart = bracket;
        while (lineStart > begin && (lineStart[-1] == ' ' || lineStart[-1] == '\t')) --lineStart;
        if (lineStart > begin && lineStart[-1] != '\n' && lineStart[-1] != '\r') {
            p = bracket + 1;
            continue;
        }
        LineAt header = lineAt(lineStart, end);
        p = header.next;
        if (classifyLine(header.text) != LineKind::Header) continue;
        std::string_view name = headerName(header.text);
        names.push_back(name);
        firstOfName.push_back(table.find(name, names.size() - 1, names));
        values.emplace_back();

        while (p < end) {
            LineAt line = lineAt(p, end);
            std::string_view visible = trimBlanks(line.text);
            if (!visible.empty() && visible.front() == '[' && classifyLine(line.text) == LineKind::Header) break;
            p = line.next;
            if (visible.find('=') == std::string_view::npos || classifyLine(line.text) != LineKind::Key) continue;
            KeyParts parts = splitKeyLine(line.text);
            if (equalsNoCase(parts.name, key)) {
                values.back() = unquote(parts.rawValue);
                break;
            }
        }
    }
    std::vector<IniFile::SectionValue> out(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        out[i].section = std::string(names[i]);
        if (const auto& value = values[firstOfName[i]]) out[i].value = std::string(*value);
    }
    return out;
}

std::vector<IniFile::SectionValue> readSectionValues(const std::string& path, std::string_view key) {
    std::optional<std::string> bytes = readFileIfExists(path);
    if (!bytes) return {};
    return scanSectionValues(*bytes, key);
}

}  // namespace kae::ini
