#pragma once
// The findings of a check as a list keeps them for showing: a few bytes a
// finding besides its texts, each file name once, and a text that a recent
// finding already holds ("unknown key", the section of the finding before)
// kept once. A theme full of typos has millions of findings.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/theme/theme_check.h"

namespace kae::theme {

class FindingStore {
public:
    void add(const Finding& finding);
    void clear();

    size_t size() const { return entries_.size(); }
    size_t errors() const { return errors_; }
    size_t warnings() const { return entries_.size() - errors_; }

    Severity severity(size_t i) const { return entries_[i].error ? Severity::Error : Severity::Warning; }
    std::string_view file(size_t i) const { return text(files_[entries_[i].file]); }
    std::string_view section(size_t i) const { return text(entries_[i].section); }
    std::string_view key(size_t i) const { return text(entries_[i].key); }
    std::string_view message(size_t i) const { return text(entries_[i].message); }
    int line(size_t i) const { return entries_[i].line; }
    Finding at(size_t i) const;

private:
    struct Entry {
        uint32_t file;  // into files_
        uint32_t section, key, message;  // text numbers
        int32_t line;
        bool error;
    };
    uint32_t keep(std::string_view text);
    std::string_view text(uint32_t number) const {
        return std::string_view(texts_).substr(starts_[number], starts_[number + 1] - starts_[number]);
    }

    std::vector<Entry> entries_;
    std::string texts_;                                  // every kept text, one after the other
    std::vector<uint64_t> starts_{0};                    // where text n begins; n + 1 where it ends
    std::vector<uint32_t> files_;                        // text numbers of the file names
    std::unordered_map<size_t, uint32_t> recent_;        // hash of a recent text -> its number
    size_t errors_ = 0;
};

}  // namespace kae::theme
