// The text of a text block: its '%' form in the section, the editor's lines,
// text files and the names that find them; and the picture object's rules.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/error.h"
#include "core/theme/picture_object.h"
#include "core/files/theme_jail.h"
#include "core/theme/text_block.h"
#include "support/temp_folder.h"

using namespace kae;
using Lines = std::vector<std::string>;

// Checks the three forms in which the lines of a text block are kept: '%' signs in the ini
// section, line breaks in the editor, and a text file with its own line ends. Each form has a
// function that splits it into lines and one that joins them, and most checks send lines through
// both to show that nothing is lost. The later tests find text files by name, refuse to write
// outside the theme folder, and cover the picture object's names and opacity.
TEST(TextBlock, StoredTextSplitsAtEveryPercentSign) {
    struct Case {
        const char* stored;
        Lines lines;
    } const cases[] = {
        {"a%b%", {"a", "b"}},
        {"a%b", {"a", "b"}},  // a last line without its sign
        {"", {}},
        {"%", {""}},
        {"a%%", {"a", ""}},
        {"%%b", {"", "", "b"}},
        {"Enter your text here.", {"Enter your text here."}},
        {" spaced % out %", {" spaced ", " out "}},
    };
    // The sign ends a line rather than separating two: in "a%%" the first sign ends "a" and the
    // second ends an empty line. Text after the last sign counts as a line only if there is some,
    // so "a%b%" and "a%b" give the same two.
    for (const Case& c : cases) EXPECT_EQ(theme::textBlockLines(c.stored), c.lines) << c.stored;
}

TEST(TextBlock, EveryLineIsFollowedByAPercentSign) {
    // The last line gets its sign too. That is what keeps no lines, stored as "", apart from one
    // empty line, stored as "%".
    EXPECT_EQ(theme::storedTextBlock(Lines{"a", "b"}), "a%b%");
    EXPECT_EQ(theme::storedTextBlock(Lines{}), "");
    EXPECT_EQ(theme::storedTextBlock(Lines{""}), "%");
    EXPECT_EQ(theme::storedTextBlock(Lines{"a", ""}), "a%%");
    // What is written reads back as the same lines.
    for (const Lines& lines : {Lines{"a", "b"}, Lines{}, Lines{""}, Lines{"", "x", ""}})
        EXPECT_EQ(theme::textBlockLines(theme::storedTextBlock(lines)), lines);
}

TEST(TextBlock, ALineWithAPercentSignDoesNotFitTheSection) {
    EXPECT_TRUE(theme::fitsTextBlockSection(Lines{"a", "b"}));
    EXPECT_TRUE(theme::fitsTextBlockSection(Lines{}));
    // The sign has no escape in the stored form: "50% off" would read back as the two lines "50"
    // and " off".
    EXPECT_FALSE(theme::fitsTextBlockSection(Lines{"a", "50% off"}));
}

TEST(TextBlock, EditorTextAndLinesGoBothWays) {
    struct Case {
        const char* text;
        Lines lines;
    } const cases[] = {
        {"", {}},       {"a", {"a"}},        {"a\nb", {"a", "b"}},
        {"a\n", {"a"}},  // the line break after the last line ends it
        {"a\n\n", {"a", ""}}, {"\n", {""}},   {"\n\nb", {"", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(theme::editorLines(c.text), c.lines) << c.text;
    // editorText leaves out the break after the last line unless that line is empty. {"a", ""} has
    // to become "a\n\n", because "a\n" would read back as "a" alone.
    for (const Lines& lines : {Lines{}, Lines{"a"}, Lines{"a", "b"}, Lines{"a", ""}, Lines{""}, Lines{"", ""}})
        EXPECT_EQ(theme::editorLines(theme::editorText(lines)), lines);
    EXPECT_EQ(theme::editorText(Lines{"a", "b"}), "a\nb");
}

// Splitting keeps the line end, the state of the last line and the byte-order mark in the form,
// next to the lines. Joining needs them to give back the same bytes.
TEST(TextBlock, TextFilesKeepTheirLineEnds) {
    struct Case {
        const char* bytes;
        Lines lines;
        const char* lineEnd;
        bool lastLineEnded;
    } const cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, "\r\n", true},
        {"a\nb", {"a", "b"}, "\n", false},
        {"a\rb\r", {"a", "b"}, "\r", true},
        {"", {}, "\r\n", true},
        {"\r\n", {""}, "\r\n", true},
        {"a\r\n\r\n", {"a", ""}, "\r\n", true},
        {"one line", {"one line"}, "\r\n", false},
    };
    for (const Case& c : cases) {
        theme::TextFileLines file = theme::splitTextFile(c.bytes);
        EXPECT_EQ(file.lines, c.lines) << c.bytes;
        EXPECT_EQ(file.form.lineEnd, c.lineEnd) << c.bytes;
        EXPECT_EQ(file.form.lastLineEnded, c.lastLineEnded) << c.bytes;
        EXPECT_EQ(theme::joinTextFile(file), c.bytes);  // unchanged lines give the same bytes
    }
    // Mixed line ends: the first one is the file's.
    theme::TextFileLines mixed = theme::splitTextFile("a\nb\r\nc");
    EXPECT_EQ(mixed.lines, (Lines{"a", "b", "c"}));
    // Only one line end is remembered, so the CR LF after "b" is written as LF. Mixed files are
    // the case where unchanged lines do not give the same bytes.
    EXPECT_EQ(theme::joinTextFile(mixed), "a\nb\nc");
    // The byte-order mark stays in front of the file, out of the first line.
    theme::TextFileLines marked = theme::splitTextFile("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\r\n");
    EXPECT_TRUE(marked.form.utf8Mark);
    EXPECT_EQ(marked.lines, (Lines{"gr\xC3\xBC\xC3\x9F"}));
    EXPECT_EQ(theme::joinTextFile(marked), "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\r\n");
    // New lines in a new file end in CR LF.
    EXPECT_EQ(theme::joinTextFile({{"a", "b"}, {}}), "a\r\nb\r\n");
}

TEST(TextBlock, FileNamesFindTheirFiles) {
    test::TempFolder theme;
    theme.write("Notes.TXT", "x");
    std::filesystem::create_directories(theme.file("texts"));
    theme.write("texts/A.txt", "x");
    test::TempFolder outside;
    // An absolute path outside the theme: reading accepts it, writing refuses it.
    std::string far = outside.write("far.txt", "x");

    EXPECT_EQ(theme::textFileToRead(theme.folder(), "notes.txt"), theme.file("Notes.TXT").string());
    // Case is ignored in folder names as well as file names, and a backslash separates folders.
    // The answer has the spelling found on disk.
    EXPECT_EQ(theme::textFileToRead(theme.folder(), "TEXTS\\a.txt"), theme.file("texts/A.txt").string());
    EXPECT_EQ(theme::textFileToRead(theme.folder(), far), far);
    EXPECT_EQ(theme::textFileToRead(theme.folder(), "missing.txt"), std::nullopt);
    EXPECT_EQ(theme::textFileToRead(theme.folder(), "texts"), std::nullopt);  // a folder is no text
    EXPECT_EQ(theme::textFileToRead(theme.folder(), ""), std::nullopt);

    // Writing goes to the file there is, else to the name as written.
    EXPECT_EQ(theme::textFileToWrite(theme.folder(), "NOTES.txt"), theme.file("Notes.TXT").string());
    EXPECT_EQ(theme::textFileToWrite(theme.folder(), "new.txt"), theme.folder() + "new.txt");
    EXPECT_EQ(theme::textFileToWrite(theme.folder(), "texts\\b.txt"), theme.folder() + "texts/b.txt");
    // An absolute path is accepted for writing as long as it lies inside the theme folder.
    EXPECT_EQ(theme::textFileToWrite(theme.folder(), theme.folder() + "new.txt"), theme.folder() + "new.txt");
    // Names that lead outside are read, never written; the refusal names them.
    for (const std::string& name : {far, std::string("/no/such/folder/x.txt"), std::string("..\\decoy.txt"),
                                    std::string("texts\\..\\..\\outside\\new.txt")}) {
        try {
            theme::textFileToWrite(theme.folder(), name);
            // Records the failure without leaving the test, so the other names are tried too.
            ADD_FAILURE() << name << " may be written";
        } catch (const ini::OutsideWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(TextBlock, ReadingAndWritingTextFiles) {
    test::TempFolder folder;
    EXPECT_EQ(theme::readTextFile(folder.file("missing.txt").string()), std::nullopt);
    std::string path = folder.write("a.txt", "one\ntwo\n");
    std::optional<theme::TextFileLines> read = theme::readTextFile(path);
    ASSERT_TRUE(read);
    // The form read with the file is kept, so the new line ends in LF as the others do, not in the
    // CR LF of a new file.
    read->lines.push_back("three");
    theme::writeTextFile(path, *read);
    EXPECT_EQ(folder.read("a.txt"), "one\ntwo\nthree\n");
    // A missing folder is not created for the file; the write fails with an exception. A missing
    // file on reading is an ordinary empty answer instead.
    EXPECT_THROW(theme::writeTextFile(folder.file("no/folder.txt").string(), *read), FileError);
}

TEST(PictureObject, QuotedNamesAndOpacity) {
    EXPECT_EQ(theme::unquotedPictureName("\"my logo.png\""), "my logo.png");
    EXPECT_EQ(theme::unquotedPictureName("logo.png"), "logo.png");
    // A single quote is both the first and the last character; removing it must leave an empty
    // name and not take two characters from a text of one.
    EXPECT_EQ(theme::unquotedPictureName("\""), "");
    EXPECT_EQ(theme::unquotedPictureName(""), "");
    struct Case {
        int stored, shown;
    } const cases[] = {{100, 100}, {0, 0}, {55, 55}, {150, 100}, {-5, 0}};
    // Opacity is limited to 0 to 100 for display: 150 is shown as 100 and -5 as 0.
    for (const Case& c : cases) EXPECT_EQ(theme::shownOpacity(c.stored), c.shown) << c.stored;
}
