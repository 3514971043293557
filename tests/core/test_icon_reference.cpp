// Icon references: when a text is split into module and number, and where a
// bare name is found.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/theme/icon_reference.h"
#include "support/temp_folder.h"

namespace kae::theme {
namespace {

TEST(IconReference, SplitsOnlyModuleReferences) {
    struct Case {
        const char* text;
        const char* path;
        uint16_t number;
    };
    // Where nothing is split off, the whole text stays the path and the number is 0.
    const Case cases[] = {
        {"shell32.dll,4", "shell32.dll", 4},
        {"icons.icl,12", "icons.icl", 12},
        {"C:\\Prog\\App.EXE,3", "C:\\Prog\\App.EXE", 3},
        {"lib.dll, 7 ", "lib.dll", 7},
        {"lib.dll,-1", "lib.dll", 65535},     // unsigned 16 bits
        {"lib.dll,65537", "lib.dll", 1},
        {"my,icon.ico", "my,icon.ico", 0},    // no module extension
        {"my,icon.dll", "my,icon.dll", 0},    // the first '.' stands after the first ','
        {"shell32.dll", "shell32.dll", 0},    // no comma
        {"folder.dll,\\", "folder.dll,\\", 0},  // ends in a backslash
        {"folder.dll,/", "folder.dll,/", 0},
        {"button.ico", "button.ico", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        IconReference ref = parseIconReference(c.text);
        EXPECT_EQ(ref.path, c.path) << c.text;
        EXPECT_EQ(ref.number, c.number) << c.text;
    }
}

TEST(IconReference, ANumberThatIsNotAnIntegerIsAnError) {
    // The last number is refused for its size, unlike 65537 above, which is cut down to 16 bits.
    for (const char* text : {"a.dll,1,2", "a.dll,x", "a.dll,", "a.dll,99999999999"}) {
        try {
            parseIconReference(text);
            // Reached only when nothing was thrown; the loop then goes on with the other texts.
            ADD_FAILURE() << text;
        } catch (const UserError& e) {
            // Skips the six characters of "a.dll,", so each text in the list must begin with
            // exactly that. For "a.dll," itself the rest is empty and the message quotes nothing.
            std::string number = std::string(text).substr(6);
            EXPECT_EQ(std::string(e.what()), "'" + number + "' is not a valid integer value");
        }
    }
}

// GoogleTest builds a new fixture for each test, so files written by one are not there for the
// next.
class IconPath : public ::testing::Test {
protected:
    test::TempFolder root;
    IconSearchFolders folders;
    void SetUp() override {
        // Each folder ends in a slash, because names are appended to it directly.
        folders.themePath = root.folder() + "theme/";
        folders.programPath = root.folder() + "program/";
        folders.overlayPath = root.folder() + "overlay/";
        folders.windowsDir = root.folder() + "wine/drive_c/windows/";
        folders.systemDir = root.folder() + "wine/drive_c/windows/system32/";
        root.write("theme/.keep", "");
        root.write("program/varnisk.exe", "MZ");
    }
    // The answer expected when a search finds nothing and the overlay has no executable of its
    // own.
    std::string builtIn() const { return folders.programPath + "varnisk.exe"; }
};

// Files of earlier steps stay in place, so each step shows that the new one beats all those before
// it. The list therefore runs from the last folder searched to the first, and reordering it would
// break the test.
TEST_F(IconPath, ABareNameIsSearchedInOrder) {
    struct Step {
        const char* file;  // written before resolving
        const char* expected;
    };
    // Each step adds a file earlier in the search order, which then wins.
    const Step steps[] = {
        {nullptr, "program/varnisk.exe"},
        {"wine/drive_c/windows/system32/shell32.dll", "wine/drive_c/windows/system32/shell32.dll"},
        {"wine/drive_c/windows/shell32.dll", "wine/drive_c/windows/shell32.dll"},
        {"program/shell32.dll", "program/shell32.dll"},
        {"overlay/shell32.dll", "overlay/shell32.dll"},
        {"program/icons/shell32.dll", "program/icons/shell32.dll"},
        {"overlay/icons/shell32.dll", "overlay/icons/shell32.dll"},
        {"theme/Shell32.DLL", "theme/Shell32.DLL"},  // found whatever the case
    };
    for (const Step& s : steps) {
        if (s.file) root.write(s.file, "MZ");
        EXPECT_EQ(resolveIconPath("shell32.dll", folders), root.folder() + s.expected) << (s.file ? s.file : "none");
    }
}

TEST_F(IconPath, AFolderThatIsAFileNameIsSkipped) {
    // Writing a file below it makes shell32.dll a folder in the theme, the place searched first. A
    // check for mere existence would return that folder.
    root.write("theme/shell32.dll/inner", "");
    root.write("program/shell32.dll", "MZ");
    EXPECT_EQ(resolveIconPath("shell32.dll", folders), folders.programPath + "shell32.dll");
}

TEST_F(IconPath, WithoutWineTheWindowsFoldersAreNotSearched) {
    root.write("wine/drive_c/windows/system32/shell32.dll", "MZ");
    // The file is on disk, so only the emptied folder settings can keep it from being found.
    folders.windowsDir.clear();
    folders.systemDir.clear();
    EXPECT_EQ(resolveIconPath("shell32.dll", folders), builtIn());
}

TEST_F(IconPath, PathsWithAFolderPartAreUsedAsTheyStand) {
    std::string sub = root.write("theme/Sub/Pic.ico", "x");
    std::string outside = root.write("elsewhere/a.ico", "x");
    std::string system = root.write("wine/drive_c/windows/system32/shell32.dll", "MZ");
    // The backslash and the lower case both differ from the file on disk, yet the result is the
    // path as it was written there.
    EXPECT_EQ(resolveIconPath("sub\\pic.ico", folders), sub);            // relative: from the theme folder
    EXPECT_EQ(resolveIconPath(outside, folders), outside);
    // A Windows path with a drive letter leads to the file below drive_c, again whatever its case.
    EXPECT_EQ(resolveIconPath("C:\\Windows\\System32\\SHELL32.dll", folders), system);
    EXPECT_EQ(resolveIconPath("sub/none.ico", folders), builtIn());       // missing: the built-in icons
    // With false as the third argument the missing file's own path comes back instead of the
    // fallback.
    EXPECT_EQ(resolveIconPath("sub/none.ico", folders, false), folders.themePath + "sub/none.ico");
    EXPECT_EQ(resolveIconPath("c:\\icons\\", folders), "c:\\icons\\");    // a folder stays; it draws nothing
    EXPECT_TRUE(namesFolder("c:\\icons\\"));
}

TEST_F(IconPath, ANameFoundNowhereIsTheShellsExecutable) {
    EXPECT_EQ(resolveIconPath("none.ico", folders), builtIn());
    // For a bare name that argument makes no difference: there is no folder part to build a path
    // from, and the fallback is still returned.
    EXPECT_EQ(resolveIconPath("none.ico", folders, false), builtIn());
    // The fallback itself looks in the overlay before the program folder, so this copy now wins
    // over the one from SetUp.
    root.write("overlay/varnisk.exe", "MZ");
    EXPECT_EQ(resolveIconPath("none.ico", folders), folders.overlayPath + "varnisk.exe");
}

}  // namespace
}  // namespace kae::theme
