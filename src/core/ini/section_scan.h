#pragma once
// One pass over a file's bytes that gives every section with the value one
// key has in it: what IniFile::sectionsWithValue gives, without building the
// document. The tree reads the type of every section of every file and
// nothing else, so this is what keeps building it as cheap as reading the files.

#include <string>
#include <string_view>
#include <vector>

#include "core/ini/ini_file.h"

namespace kae::ini {

std::vector<IniFile::SectionValue> scanSectionValues(std::string_view bytes, std::string_view key);
// A missing file has no sections. Throws FileError when it cannot be read.
std::vector<IniFile::SectionValue> readSectionValues(const std::string& path, std::string_view key);

}  // namespace kae::ini
