/*
 * Packs findings into small entries that refer to their texts by number. add() sends each text
 * through keep(), which appends it to one string or returns the number of an equal recent text;
 * at() builds a full Finding again.
 */
#include "core/theme/finding_store.h"

#include <functional>

namespace kae::theme {

namespace {
// Recent texts remembered for sharing; beyond that many the memory is forgotten.
constexpr size_t kMostRecent = 1 << 16;
}  // namespace

uint32_t FindingStore::keep(std::string_view text) {
    size_t hash = std::hash<std::string_view>{}(text);
    auto [at, added] = recent_.try_emplace(hash, 0);
    // A different text with the same hash is stored anew and takes over the slot.
    if (!added && this->text(at->second) == text) return at->second;
    if (recent_.size() > kMostRecent) {
        recent_.clear();
        // clear() invalidated the iterator, so the hash is entered again.
        at = recent_.try_emplace(hash, 0).first;
    }
    texts_.append(text);
    starts_.push_back(texts_.size());
    // starts_ begins as {0}: the first text makes it two long and gets number 0.
    at->second = uint32_t(starts_.size() - 2);
    return at->second;
}

void FindingStore::add(const Finding& finding) {
    Entry e{};
    // Few files: found by a look at the last ones.
    e.file = uint32_t(files_.size());
    for (size_t i = files_.size(); i-- > 0 && i + 8 >= files_.size();)
        if (text(files_[i]) == finding.file) {
            e.file = uint32_t(i);
            break;
        }
    if (e.file == files_.size()) files_.push_back(keep(finding.file));
    e.section = keep(finding.section);
    e.key = keep(finding.key);
    e.message = keep(finding.message);
    e.line = finding.line;
    e.error = finding.severity == Severity::Error;
    errors_ += e.error;
    entries_.push_back(e);
}

void FindingStore::clear() { *this = FindingStore(); }

Finding FindingStore::at(size_t i) const {
    return {severity(i), std::string(file(i)), std::string(section(i)), std::string(key(i)), std::string(message(i)),
            line(i)};
}

}  // namespace kae::theme
