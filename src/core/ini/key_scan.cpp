#include "core/ini/key_scan.h"

#include <algorithm>
#include <cstring>

#include "core/ini/ini_file.h"
#include "core/ini/ini_syntax.h"

namespace kae::ini {

namespace {

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

ScannedFile fromDocument(std::string_view bytes) {
    IniFile file = IniFile::fromBytes("", bytes);
    // Gather the names and values first, so that the text does not move under the views.
    struct Raw {
        std::string section;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Raw> raw;
    size_t size = 1;
    for (const std::string& section : file.sections()) {
        Raw r{section, {}};
        size += section.size();
        for (const std::string& key : file.keys(section)) {
            std::string value = file.value(section, key).value_or("");
            size += key.size() + value.size();
            r.keys.emplace_back(key, std::move(value));
        }
        raw.push_back(std::move(r));
    }
    ScannedFile out;
    out.text.reserve(std::max<size_t>(size, 32));
    auto keep = [&out](const std::string& s) {
        std::string_view view(out.text.data() + out.text.size(), s.size());
        out.text += s;
        return view;
    };
    int line = 0;
    for (const Raw& r : raw) {
        ScannedSection s{keep(r.section), ++line, {}};
        for (const auto& [key, value] : r.keys) {
            std::string_view k = keep(key);
            s.keys.push_back({k, keep(value), ++line});
        }
        out.sections.push_back(std::move(s));
    }
    return out;
}

}  // namespace

ScannedFile scanKeys(std::string bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF") || startsWith(bytes, "\xFF\xFE")) return fromDocument(bytes);
    ScannedFile out;
    if (bytes.capacity() < 32) bytes.reserve(32);  // the views point into the heap buffer, which a move keeps
    out.text = std::move(bytes);
    const char* p = out.text.data();
    const char* const end = p + out.text.size();
    int line = 0;
    while (p < end) {
        ++line;
        // A line ends at LF, CR LF or a lone CR.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf : end;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(stop - p)));
        const char* lineEnd = cr ? cr : stop;
        const char* next = cr ? (cr + 1 == lf ? lf + 1 : cr + 1) : (lf ? lf + 1 : end);
        std::string_view text(p, size_t(lineEnd - p));
        p = next;
        switch (classifyLine(text)) {
        case LineKind::Header: out.sections.push_back({headerName(text), line, {}}); break;
        case LineKind::Key:
            if (!out.sections.empty()) {
                KeyParts parts = splitKeyLine(text);
                out.sections.back().keys.push_back({parts.name, unquote(parts.rawValue), line});
            }
            break;
        default: break;
        }
    }
    return out;
}

}  // namespace kae::ini
