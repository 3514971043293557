#pragma once
// One pass over a file's bytes that gives every section with the value one
// key has in it: what IniFile::sectionsWithValue gives, without building the
// document. The tree reads the type of every section of every file and
// nothing else, so this is what keeps building it as cheap as reading the files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini/ini_file.h"

namespace kae::ini {

// The sections of a file, each with the value of the key as a read of that
// section name gives it. The names and values point into `text`.
struct SectionValues {
    std::string text;
    std::vector<std::string_view> sections;  // file order, duplicates included
    std::vector<std::optional<std::string_view>> values;

    // Moving keeps the views valid: `text` always lives on the heap (it is
    // reserved beyond the short-string size), and a move keeps that buffer.
    SectionValues() = default;
    SectionValues(SectionValues&&) = default;
    SectionValues& operator=(SectionValues&&) = default;
    SectionValues(const SectionValues&) = delete;
    SectionValues& operator=(const SectionValues&) = delete;
};

SectionValues scanSectionValues(std::string bytes, std::string_view key);
// A missing file has no sections. Throws FileError when it cannot be read.
SectionValues readSectionValues(const std::string& path, std::string_view key);

}  // namespace kae::ini
