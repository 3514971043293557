// The step file of a journal folder on arbitrary bytes (a theme may bring
// one along): parsing never fails, kept files are plain numbers, and what
// was read writes back to lines that read the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/change_journal.h"

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<kae::ini::JournalIndex> index = kae::ini::parseJournalStep(input);
    if (!index) return 0;
    std::string written = kae::ini::journalHeaderLine(index->description);
    for (const kae::ini::JournalEntry& entry : index->entries) {
        check(!entry.kept.empty() && entry.kept.find_first_not_of("0123456789") == std::string::npos);
        check(!entry.name.empty());
        written += kae::ini::journalEntryLine(entry);
    }
    check(kae::ini::parseJournalStep(written) == index);
    return 0;
}
