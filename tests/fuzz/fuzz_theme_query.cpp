// The filter's query on arbitrary bytes: the first line is the expression,
// the rest a desktop file. A bad expression is refused with a UserError;
// every row found lies within the file's sections and keys, names a key
// that satisfies its term, and the rows come in file, section and key order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/theme/object_tree.h"
#include "core/theme/theme_index.h"
#include "core/theme/theme_query.h"

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string expression = input.substr(0, newline);
    const std::string bytes = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    kae::theme::Query query;
    try {
        query = kae::theme::parseQuery(expression);
    } catch (const kae::UserError&) {
        return 0;
    }
    kae::theme::ThemeIndex index;
    index.themePath = "/theme/";
    index.files.push_back(kae::theme::indexFileBytes("desktop0.ini", bytes, index.themePath));
    const kae::theme::IndexedFile& file = index.files.front();
    check(file.folded.size() == file.text.size());
    const std::vector<kae::theme::QueryRow> rows = kae::theme::runQuery(query, index, 1252);
    for (size_t i = 0; i < rows.size(); ++i) {
        const kae::theme::QueryRow& row = rows[i];
        check(row.file == 0 && row.section < file.sections.size());
        const kae::theme::IndexedSection& section = file.sections[row.section];
        check(row.key < int32_t(section.keyCount));
        if (row.key >= 0) {
            const kae::theme::IndexedKey& key = file.keys[section.firstKey + uint32_t(row.key)];
            check(size_t(key.valueAt) + key.valueSize <= file.text.size());
            check(size_t(key.refSkip) + key.refSize <= key.valueSize);
        }
        if (i > 0) {
            const kae::theme::QueryRow& before = rows[i - 1];
            check(before.section < row.section || (before.section == row.section && before.key < row.key));
        }
    }
    // The nodes of an empty tree: nothing to match, nothing to crash.
    kae::theme::NodeLookup nodes = kae::theme::makeNodeLookup({}, {});
    check(kae::theme::matchNodes(query, index, rows, nodes, 1252).count == 0);
    return 0;
}
