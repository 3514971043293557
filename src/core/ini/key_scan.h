#pragma once
// Every section of a file with every key line in it, with line numbers:
// what a reader that looks at the whole file (the theme check) needs,
// read in one pass without building the document.

#include <string>
#include <string_view>
#include <vector>

namespace kae::ini {

struct ScannedKey {
    std::string_view name;   // trimmed
    std::string_view value;  // trimmed, one pair of enclosing quotes dropped
    int line = 0;            // from 1
};

struct ScannedSection {
    std::string_view name;
    int line = 0;
    std::vector<ScannedKey> keys;  // file order, repeated names included
};

struct ScannedFile {
    std::string text;  // the views point into it; a move keeps its buffer
    std::vector<ScannedSection> sections;  // file order, duplicates included
};

// Files with a byte-order mark go through the document, which decodes them;
// their line numbers then count sections and keys rather than lines.
ScannedFile scanKeys(std::string bytes);

}  // namespace kae::ini
