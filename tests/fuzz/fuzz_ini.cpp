// The INI store on arbitrary bytes: parsing, listing and reading never fail,
// an unchanged document gives back its bytes exactly, and a written key reads
// back from the written bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/ini/ini_file.h"
#include "core/ini/section_scan.h"

using kae::ini::IniFile;

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    IniFile file = IniFile::fromBytes("fuzz.ini", input);
    check(file.bytes() == input);
    // The tree's one-pass reader agrees with the document.
    {
        kae::ini::SectionValues scanned = kae::ini::scanSectionValues(std::string(input), "type");
        auto read = file.sectionsWithValue("type");
        check(scanned.sections.size() == read.size());
        for (size_t i = 0; i < read.size(); ++i)
            check(scanned.sections[i] == read[i].section &&
                  scanned.values[i] == std::optional<std::string_view>(read[i].value));
    }

    std::string firstSection, firstKey;
    for (const std::string& section : file.sections()) {
        if (firstSection.empty()) firstSection = section;
        for (const std::string& key : file.keys(section)) {
            if (firstKey.empty() && section == firstSection) firstKey = key;
            check(file.hasKey(section, key) == file.value(section, key).has_value());
            file.readInteger(section, key, 0);
        }
    }

    try {
        file.writeString(firstSection, "fuzz key", "fuzz value");
        file.writeString("fuzz section", "k", "v");
        if (!firstKey.empty()) file.writeInteger(firstSection, firstKey, -42);
    } catch (const kae::UserError&) {
        return 0;  // names read from the file may hold bytes a write refuses
    }
    const std::string written = file.bytes();
    IniFile again = IniFile::fromBytes("fuzz.ini", written);
    check(again.bytes() == written);
    check(again.value(firstSection, "fuzz key") == file.value(firstSection, "fuzz key"));
    check(again.sections() == file.sections());

    file.deleteKey(firstSection, firstKey);
    file.eraseSection(firstSection);
    const std::string erased = file.bytes();
    check(IniFile::fromBytes("fuzz.ini", erased).bytes() == erased);
    return 0;
}
