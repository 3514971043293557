// The theme check's one-pass reader on arbitrary bytes: it never fails, and
// it finds the sections of the document in their order and, in the first
// section of each name, the value the document reads for each of its keys.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini/ini_file.h"
#include "core/ini/ini_syntax.h"
#include "core/ini/key_scan.h"

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    kae::ini::IniFile file = kae::ini::IniFile::fromBytes("fuzz.ini", input);
    const std::vector<std::string> sections = file.sections();
    std::vector<std::string> scanned;
    std::set<std::string> seen;
    std::vector<kae::ini::ScannedKey> scratch;
    kae::ini::scanSections(input, scratch, [&](const kae::ini::ScannedSection& section,
                                               std::span<const kae::ini::ScannedKey> keys) {
        scanned.emplace_back(section.name);
        if (!seen.insert(kae::ini::foldCase(section.name)).second) return;
        std::set<std::string> keysSeen;
        for (const kae::ini::ScannedKey& key : keys) {
            if (!keysSeen.insert(kae::ini::foldCase(key.name)).second) continue;  // the first of a name is read
            check(file.value(section.name, key.name) == std::optional<std::string>(std::string(key.value)));
        }
    });
    check(scanned == sections);
    return 0;
}
