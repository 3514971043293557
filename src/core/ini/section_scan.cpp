#include "core/ini/section_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/files/atomic_file.h"
#include "core/ini/ini_syntax.h"

namespace kae::ini {

namespace {

// A hash of a name that names equal without case share: eight bytes at a
// time, each with 0x20 set, which lower-cases letters (other bytes may then
// meet, which only costs a comparison).
size_t quickFoldedHash(std::string_view name) {
    uint64_t hash = name.size() * 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + i, 8);
        hash = (hash ^ (word | 0x2020202020202020ull)) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    uint64_t rest = 0;
    for (size_t shift = 0; i < name.size(); ++i, shift += 8) rest |= uint64_t(uint8_t(name[i]) | 0x20) << shift;
    hash = (hash ^ rest) * 0x9E3779B97F4A7C15ull;
    return size_t(hash ^ (hash >> 32));
}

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
        for (size_t i = quickFoldedHash(name) & mask;; i = (i + 1) & mask) {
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
            size_t i = quickFoldedHash(names[index]) & mask;
            while (slots_[i] != kEmpty) i = (i + 1) & mask;
            slots_[i] = index;
        }
    }
    std::vector<size_t> slots_;
    size_t count_ = 0;
};

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

// Where the next line starts, from the end of this one: a line ends at LF,
// CR LF or a lone CR.
const char* nextLine(const char* lineEnd, const char* end) {
    const char* next = lineEnd;
    if (next < end && *next == '\r') ++next;
    if (next < end && *next == '\n') ++next;
    return next;
}

namespace {
// Files with a byte-order mark are decoded by the document; its names and
// values are gathered into one text for the views.
SectionValues fromDocument(std::string_view bytes, std::string_view key) {
    std::vector<IniFile::SectionValue> read = IniFile::fromBytes("", bytes).sectionsWithValue(key);
    SectionValues out;
    size_t size = 1;
    for (const IniFile::SectionValue& v : read) size += v.section.size() + (v.value ? v.value->size() : 0);
    out.text.reserve(std::max<size_t>(size, 32));
    for (const IniFile::SectionValue& v : read) {
        out.sections.emplace_back(out.text.data() + out.text.size(), v.section.size());
        out.text += v.section;
        if (v.value) {
            out.values.emplace_back(std::string_view(out.text.data() + out.text.size(), v.value->size()));
            out.text += *v.value;
        } else {
            out.values.emplace_back();
        }
    }
    return out;
}
}  // namespace

SectionValues scanSectionValues(std::string text, std::string_view key) {
    if (startsWith(text, "\xEF\xBB\xBF") || startsWith(text, "\xFF\xFE")) return fromDocument(text, key);

    SectionValues out;
    // The views point into the text's heap buffer, which a move keeps.
    if (text.capacity() < 32) text.reserve(32);
    out.text = std::move(text);
    const std::string_view bytes = out.text;
    key = trimBlanks(key);
    std::vector<std::string_view>& names = out.sections;
    std::vector<size_t> firstOfName;  // for each section, the section a read of its name reaches
    std::vector<std::optional<std::string_view>>& values = out.values;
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
        while (lineStart > begin && isBlank(lineStart[-1])) --lineStart;
        if (lineStart > begin && lineStart[-1] != '\n' && lineStart[-1] != '\r') {
            p = bracket + 1;
            continue;
        }
        // One pass over the header line: a header is '[', a name and the
        // line's last ']' (the rules of classifyLine and headerName).
        const char* close = nullptr;
        const char* q = bracket + 1;
        for (; q < end && *q != '\n' && *q != '\r'; ++q)
            if (*q == ']') close = q;
        p = nextLine(q, end);
        if (!close) continue;
        std::string_view name = trimBlanks(std::string_view(bracket + 1, size_t(close - bracket - 1)));
        names.push_back(name);
        firstOfName.push_back(table.find(name, names.size() - 1, names));
        values.emplace_back();

        // The section's lines up to the key, one pass each: blank lines,
        // comments and lines without '=' are no keys; a header ends the section.
        while (p < end) {
            const char* lineStart = p;
            while (p < end && isBlank(*p)) ++p;
            const char* visible = p;
            const char* eq = nullptr;
            bool closes = false;
            for (; p < end && *p != '\n' && *p != '\r'; ++p) {
                if (*p == '=' && !eq) eq = p;
                if (*p == ']') closes = true;
            }
            const char* lineEnd = p;
            if (visible < lineEnd && *visible == '[') {
                if (closes) {
                    p = lineStart;  // the next section: found again by the header search
                    break;
                }
                p = nextLine(lineEnd, end);
                continue;
            }
            p = nextLine(lineEnd, end);
            if (visible == lineEnd || *visible == ';' || !eq) continue;
            std::string_view keyName = trimBlanks(std::string_view(visible, size_t(eq - visible)));
            if (equalsNoCase(keyName, key)) {
                values.back() = storedValue(std::string_view(eq + 1, size_t(lineEnd - eq - 1)));
                break;
            }
        }
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (firstOfName[i] != i) values[i] = values[firstOfName[i]];
    return out;
}

SectionValues readSectionValues(const std::string& path, std::string_view key) {
    std::optional<std::string> bytes = readFileIfExists(path);
    if (!bytes) return {};
    return scanSectionValues(std::move(*bytes), key);
}

}  // namespace kae::ini
