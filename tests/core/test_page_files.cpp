// The stamps of a page's files: what counts as a change of the page's
// section, and what an apply finds changed since the page was loaded.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/files/atomic_file.h"
#include "core/files/page_files.h"
#include "support/temp_folder.h"

using namespace kae;

TEST(PageFiles, OnlyTheSectionsOwnLinesMakeItsHash) {
    const std::string loaded = "[desktop0]\r\ntype=0\r\n[Button_1]\r\ntype=1\r\nx=5\r\n[button_2]\r\ntype=1\r\n";
    struct Row {
        const char* what;
        std::string now;
        bool sectionChanged;
    };
    const Row rows[] = {
        {"another section changed", "[desktop0]\r\ntype=0\r\ngrid=4\r\n[Button_1]\r\ntype=1\r\nx=5\r\n[button_2]\r\n", false},
        {"the header's case changed", "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\nx=5\r\n[button_2]\r\ntype=1\r\n", false},
        {"a key changed", "[desktop0]\r\ntype=0\r\n[Button_1]\r\ntype=1\r\nx=6\r\n[button_2]\r\ntype=1\r\n", true},
        {"a key removed", "[desktop0]\r\ntype=0\r\n[Button_1]\r\ntype=1\r\n[button_2]\r\ntype=1\r\n", true},
        {"keys swapped", "[desktop0]\r\ntype=0\r\n[Button_1]\r\nx=5\r\ntype=1\r\n[button_2]\r\ntype=1\r\n", true},
        {"the section removed", "[desktop0]\r\ntype=0\r\n[button_2]\r\ntype=1\r\n", true},
        {"the section emptied", "[desktop0]\r\ntype=0\r\n[Button_1]\r\n[button_2]\r\ntype=1\r\n", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ini::sectionHash(loaded, "button_1") != ini::sectionHash(row.now, "button_1"), row.sectionChanged)
            << row.what;
    EXPECT_NE(ini::sectionHash("[a]\r\n", "a"), ini::sectionHash("", "a"));  // an empty section is still there
}

// Files read while the page loads are remembered; the editor's own writes
// move their stamps along, another program's change is found, a touch is not.
TEST(PageFiles, AnApplyFindsOnlyOtherProgramsChanges) {
    test::TempFolder theme;
    const std::string d0 = theme.write("desktop0.ini", "[desktop0]\r\n[button_1]\r\nx=1\r\n[button_2]\r\nx=2\r\n");
    const std::string vbtn = theme.write("desktop0_button_1.vbtn", "picture");
    ini::PageFiles files;
    {
        ini::PageFiles::Recording recording(files, "button_1");
        ini::readFileIfExists(d0);
        ini::readFileIfExists(vbtn);
    }
    ini::readFileIfExists(theme.write("other.ini", "[x]\r\n"));  // after the load: not the page's
    EXPECT_EQ(files.paths(), (std::vector<std::string>{d0, vbtn}));
    EXPECT_TRUE(files.changedOutside().empty());

    ini::replaceFileAtomically(d0, "[desktop0]\r\n[button_1]\r\nx=9\r\n[button_2]\r\nx=2\r\n");  // our own
    EXPECT_TRUE(files.changedOutside().empty());
    std::filesystem::last_write_time(vbtn, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(files.changedOutside().empty());  // touched, the same bytes

    test::writeFile(d0, "[desktop0]\r\n[button_1]\r\nx=9\r\n[button_2]\r\nx=3\r\n");  // another program, another section
    test::writeFile(vbtn, "other picture");
    const std::vector<ini::PageFiles::Change> changes = files.changedOutside();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].path, d0);
    EXPECT_FALSE(changes[0].sectionChanged);
    EXPECT_EQ(changes[1].path, vbtn);
    EXPECT_TRUE(changes[1].sectionChanged);  // a file of its own is the page's as a whole
}
