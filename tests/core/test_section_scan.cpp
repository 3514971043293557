// The one-pass section reader gives what the document gives.

#include <gtest/gtest.h>

#include "core/ini/ini_file.h"
#include "core/ini/section_scan.h"

using kae::ini::IniFile;

namespace {
// Both overloads write the same text, section=value| for each entry in order, so two different
// result types can be compared as strings.
std::string describe(const std::vector<IniFile::SectionValue>& values) {
    std::string out;
    // A section without a value prints as -, which keeps it apart from one whose value is empty:
    // a=-| against a=|.
    for (const auto& v : values) out += v.section + "=" + (v.value ? *v.value : std::string("-")) + "|";
    return out;
}
std::string describe(const kae::ini::SectionValues& values) {
    std::string out;
    // Entry i of values belongs to entry i of sections, so values must be at least as long.
    for (size_t i = 0; i < values.sections.size(); ++i)
        out += std::string(values.sections[i]) + "=" + (values.values[i] ? std::string(*values.values[i]) : "-") + "|";
    return out;
}
}  // namespace

// The document reader is the only reference here, so a mistake made alike by both readers would
// pass.
TEST(SectionScan, AgreesWithTheDocument) {
    const char* inputs[] = {
        "",
        "type=1\r\n[a]\r\ntype=3\r\n",
        "[a]\r\n x = 1 \r\n type = \"27\" \r\n[b]\n[c]\rtype=2\r[A]\r\ntype=9\r\n",
        "  [indented] ; note\r\ntype=0\r\n[broken\r\ntype=5\r\n",
        "[a]\r\nk=[v]\r\n;type=4\r\ntype\r\nTYPE=6\r\ntype=7\r\n",
        "[a]\r\n\r\n\r\n[b]\r\ntype=1",
        "\xEF\xBB\xBF[u]\r\ntype=2\r\n",
        "\xFF\xFE[\0u\0]\0\r\0\n\0t\0y\0p\0e\0=\0" "3\0",
        "x[y]\r\n[z]]\r\ntype=1\r\n",
        "[dup]\r\n[other]\r\ntype=2\r\n[DUP]\r\ntype=8\r\n",
        "[x@]\r\ntype=1\r\n[x`]\r\ntype=2\r\n[a long section name]\r\ntype=3\r\n[A LONG SECTION NAME]\r\n",
        "\x1A[\x1Az\x1A]\r\n\x1Atype\x1A=\x1A\"4\"\x1A\r\n\x1A\r\n[y]\r\n\x1A;type=1\r\n \x1A[y2]\r\ntype=2\r\n",
    };
    // For the empty input raw[0] is the closing NUL, so its length is measured as 0.
    for (const char* raw : inputs) {
        // The UTF-16 text holds NULs: its length is that of the literal, less its own NUL.
        std::string bytes(raw, raw[0] == '\xFF' ? 24 : std::char_traits<char>::length(raw));
        EXPECT_EQ(describe(kae::ini::scanSectionValues(bytes, "type")),
                  describe(IniFile::fromBytes("t.ini", bytes).sectionsWithValue("type")))
            << bytes;
    }
}
