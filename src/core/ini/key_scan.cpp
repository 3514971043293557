#include "core/ini/key_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/ini/ini_file.h"
#include "core/ini/ini_syntax.h"

namespace kae::ini {

namespace {

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// The end of the line from `p` (its first '\n' or '\r', or `end`), and its
// first '=' when `equals` is given (null when it has none). Sixteen bytes a
// step where the processor compares them at once, else one at a time.
const char* lineEnd(const char* p, const char* end, const char** equals) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), eq = _mm_set1_epi8('=');
    for (; end - p >= 16; p += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned ends = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
        if (equals && !*equals) {
            unsigned eqs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, eq)));
            if (ends) eqs &= (1u << std::countr_zero(ends)) - 1;
            if (eqs) *equals = p + std::countr_zero(eqs);
        }
        if (ends) return p + std::countr_zero(ends);
    }
#endif
    for (; p < end && *p != '\n' && *p != '\r'; ++p)
        if (equals && !*equals && *p == '=') *equals = p;
    return p;
}

// A file with a byte-order mark, decoded by the document.
void scanDocument(std::string_view bytes, std::vector<ScannedKey>& scratch, const SectionVisitor& visit) {
    IniFile file = IniFile::fromBytes("", bytes);
    int line = 0;
    for (const std::string& section : file.sections()) {
        ScannedSection s{section, ++line};
        std::vector<std::pair<std::string, std::string>> keys;  // the views of `scratch` point into these
        for (const std::string& key : file.keys(section)) keys.emplace_back(key, file.value(section, key).value_or(""));
        scratch.clear();
        for (const auto& [key, value] : keys) scratch.push_back({key, value, ++line});
        visit(s, scratch);
    }
}

}  // namespace

void scanSections(std::string_view bytes, std::vector<ScannedKey>& scratch, const SectionVisitor& visit) {
    if (startsWith(bytes, "\xEF\xBB\xBF") || startsWith(bytes, "\xFF\xFE")) {
        scanDocument(bytes, scratch, visit);
        return;
    }
    scratch.clear();
    ScannedSection current;
    bool inSection = false;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    int line = 0;
    // Each line by the rules of classifyLine, headerName and splitKeyLine:
    // blanks skipped, then a header ('[' and the line's last ']') or a key
    // (its first '='); anything else is no key.
    while (p < end) {
        ++line;
        const char* q = p;
        while (q < end && isBlank(*q)) ++q;
        const char* visible = q;
        const char* eq = nullptr;
        const char* close = nullptr;
        if (q < end && *q == '[') {
            q = lineEnd(q, end, nullptr);
            for (const char* b = q; b > visible;)
                if (*--b == ']') {
                    close = b;
                    break;
                }
        } else if (q < end && *q == ';') {
            q = lineEnd(q, end, nullptr);  // a comment
        } else {
            q = lineEnd(q, end, &eq);
        }
        const char* const last = q;
        // A line ends at LF, CR LF or a lone CR.
        if (q < end && *q == '\r') {
            ++q;
            if (q < end && *q == '\n') ++q;
        } else if (q < end) {
            ++q;
        }
        p = q;
        if (close) {
            if (inSection) visit(current, scratch);
            scratch.clear();
            current.name = trimBlanks(std::string_view(visible + 1, size_t(close - visible - 1)));
            current.line = line;
            inSection = true;
            continue;
        }
        if (!eq || !inSection) continue;
        // Filled in place: a key built aside and copied in costs a stall on every line.
        ScannedKey& key = scratch.emplace_back();
        key.name = trimBlanks(std::string_view(visible, size_t(eq - visible)));
        key.value = storedValue(std::string_view(eq + 1, size_t(last - eq - 1)));
        key.line = line;
    }
    if (inSection) visit(current, scratch);
}

}  // namespace kae::ini
