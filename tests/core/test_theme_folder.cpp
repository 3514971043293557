// Finding theme files whatever the case of their names.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/files/atomic_file.h"
#include "core/theme/encodings.h"
#include "core/files/theme_folder.h"
#include "support/temp_folder.h"

using namespace kae::theme;

// The paths that come back carry the spelling found on disk, for folders as well as files, with
// forward slashes. A name that climbs out with `..` gives no result, the same as a missing file.
TEST(ThemeFolder, ResolvesWithoutCaseAndWithEitherSeparator) {
    kae::test::TempFolder theme;
    theme.write("Pictures/Button1.PNG", "x");
    // Both spellings exist side by side, which needs a file system that tells upper from lower
    // case.
    theme.write("a.png", "exact");
    theme.write("A.png", "other");
    std::string base = theme.folder();
    EXPECT_EQ(resolveFile(base, "pictures\\button1.png"), base + "Pictures/Button1.PNG");
    EXPECT_EQ(resolveFile(base, "PICTURES/BUTTON1.png"), base + "Pictures/Button1.PNG");
    EXPECT_EQ(resolveFile(base, "a.png"), base + "a.png");  // an exact match wins
    EXPECT_EQ(resolveFile(base, "missing.png"), std::nullopt);
    EXPECT_EQ(resolveFile(base, "../x"), std::nullopt);
    // Unlike `resolveFile`, this needs no file to exist: it turns the separators and joins the
    // path, as for a file about to be made.
    EXPECT_EQ(themeFilePath(base, "new\\file.ini"), base + "new/file.ini");
}

// Names are folded once per folder; the index follows the stores' own writes
// at once and any other change of the folder by its change time.
TEST(ThemeFolder, NameIndexFollowsWritesAndOtherChanges) {
    kae::test::TempFolder theme;
    theme.write("Known.vcal", "x");
    const std::string base = theme.folder();
    EXPECT_EQ(resolveFile(base, "known.VCAL"), base + "Known.vcal");
    // Asked before the file exists, so a miss remembered by the index would show up after the
    // write.
    EXPECT_EQ(resolveFile(base, "desktop0.CAL_1.vcal"), std::nullopt);

    kae::ini::replaceFileAtomically(base + "Desktop0.cal_1.vcal", "v");
    EXPECT_EQ(resolveFile(base, "desktop0.CAL_1.vcal"), base + "Desktop0.cal_1.vcal");
    kae::ini::removeFile(base + "Desktop0.cal_1.vcal");
    EXPECT_EQ(resolveFile(base, "desktop0.CAL_1.vcal"), std::nullopt);

    // Written by someone else: the folder's change time tells.
    theme.write("Other.PNG", "x");
    // The time is set by hand, because two changes made quickly one after the other could carry
    // the same stamp and the index would see no difference.
    std::filesystem::last_write_time(theme.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(resolveFile(base, "other.png"), base + "Other.PNG");
    std::filesystem::remove(theme.file("Known.vcal"));
    // Two hours back rather than one, so that the stamp differs from the last one. It is also
    // older, so any change of time must count, not just a newer one.
    std::filesystem::last_write_time(theme.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    EXPECT_EQ(resolveFile(base, "known.VCAL"), std::nullopt);
}

TEST(ThemeFolder, ListsFilesSortedWithoutCase) {
    kae::test::TempFolder theme;
    for (const char* name : {"desktop2.ini", "Desktop10.ini", "desktop1.ini", "desktopx.txt", "b.mnu"}) theme.write(name, "");
    // Names compare character by character, so `Desktop10` comes before `desktop2`, and its
    // capital makes no difference. desktopx.txt has the right start but the wrong ending.
    EXPECT_EQ(listFiles(theme.folder(), "desktop", ".ini"),
              (std::vector<std::string>{"desktop1.ini", "Desktop10.ini", "desktop2.ini"}));
    EXPECT_EQ(listFiles(theme.folder()).front(), "b.mnu");
}

// Slash and backslash count as the same, and a slash at the end is ignored. The paths are compared
// as text; none of them has to exist.
TEST(ThemeFolder, PathsCompareWithoutCase) {
    EXPECT_TRUE(samePath("/T/My Theme/", "/t/my theme"));
    EXPECT_TRUE(samePath("c:\\a\\b", "C:/A/B/"));
    EXPECT_FALSE(samePath("/t/a", "/t/b"));
}

TEST(Encodings, CommandsAndFontStyles) {
    // Stored commands hold percent signs in place of the double quotes; the next line checks the
    // way back.
    EXPECT_EQ(encodeCommand("\"c:\\a b.exe\" -x"), "%c:\\a b.exe% -x");
    EXPECT_EQ(decodeCommand("%c:\\a b.exe% -x"), "\"c:\\a b.exe\" -x");
    const std::pair<FontStyle, const char*> letters[] = {
        {{false, false}, "n"}, {{true, false}, "b"}, {{false, true}, "i"}, {{true, true}, "z"}};
    for (auto [style, letter] : letters) {
        EXPECT_EQ(objectFontStyleLetter(style), letter);
        EXPECT_EQ(objectFontStyleFromLetter(letter), style);
    }
    EXPECT_EQ(themeFontStyleWord({true, true}), "bolditalic");
    EXPECT_EQ(themeFontStyleFromWord("italic"), (FontStyle{false, true}));
    // An unknown letter gives the plain style, the same as `n`, rather than an error.
    EXPECT_EQ(objectFontStyleFromLetter("q"), FontStyle{});
}
