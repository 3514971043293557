#pragma once
// Every section of a file with every key line in it, with line numbers:
// what a reader that looks at the whole file (the theme check) needs, in one
// pass without building the document. The keys of one section at a time are
// handed over, so that a large file is never held as a list of its lines.

#include <functional>
#include <span>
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
};

using SectionVisitor = std::function<void(const ScannedSection& section, std::span<const ScannedKey> keys)>;

// Calls `visit` for every section in file order (duplicates included), with
// its key lines in file order (repeated names included); lines before the
// first section are not read. The views point into `bytes`. `scratch` holds
// the keys of a section and is reused from call to call. Files with a
// byte-order mark go through the document, which decodes them; their line
// numbers then count sections and keys rather than lines.
void scanSections(std::string_view bytes, std::vector<ScannedKey>& scratch, const SectionVisitor& visit);

}  // namespace kae::ini
