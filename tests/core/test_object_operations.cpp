// Operations on whole objects: sections moved on the bytes, reorder places,
// copy and paste, rename, delete and the names of new objects. Each case is a
// theme folder before and after, compared byte for byte.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/error.h"
#include "core/files/file_calls.h"
#include "core/ini/ini_file.h"
#include "core/theme/catalogue.h"
#include "core/theme/object_operations.h"
#include "core/theme/section_move.h"
#include "support/temp_folder.h"

using namespace kae;
using namespace kae::theme;
using kae::test::TempFolder;

namespace {

// Refuses to write any file whose name holds `part`, as a full disk would.
class RefusingCalls : public ini::FileCalls {
public:
    // `part` is matched as a plain substring, so "desktop1.ini" refuses one file while ".vclock"
    // refuses every face file.
    explicit RefusingCalls(std::string part) : part_(std::move(part)) {}
    int createTemporary(int folder, const char* name, mode_t mode) override {
        // What arrives here is the name of the temporary file, not of the file it will become. A
        // test can pick its victim by the final name only as long as the temporary's name contains
        // it; if that naming changes, nothing is refused and the tests built on this class fail.
        if (std::string(name).find(part_) != std::string::npos) {
            // errno is set before the return because the call reports failure the POSIX way: -1
            // for the caller, the reason in errno.
            errno = ENOSPC;
            return -1;
        }
        // Other files still get a real temporary, so an operation that writes two files can
        // succeed with one and fail with the other.
        return FileCalls::createTemporary(folder, name, mode);
    }

private:
    std::string part_;
};

bool exists(const TempFolder& t, const std::string& name) { return std::filesystem::exists(t.file(name)); }

}  // namespace

// Each row runs moveSectionBytes on one text that is both source and target, without touching a
// disk. The expected strings spell out every line end, since a move may not normalise what it
// carries.
TEST(SectionMove, MovesTheBlockByteForByte) {
    struct Case {
        const char* what;
        // The place to insert at, not a file: "%%%" is the very front, an empty string the end,
        // and anything else the section the block goes in front of. It differs from `target` in
        // the result, which holds the new bytes.
        const char* target;
        const char* before;
        // True moves the block, false leaves the original and adds a copy. With false the name is
        // already in use by the original, so button_3 comes back as button_3_1.
        bool erase;
        const char* section;
        const char* expected;
        // The name the section ends up with. Callers need it because a clash adds a suffix, built
        // on the spelling asked for: asking for button_1 where the header reads [Button_1] gives
        // button_1_1.
        const char* finalName;
    };
    const Case cases[] = {
        {"to the front, ahead of the root section", "[desktop0]\r\ntype=0\r\n[button_1]\r\nx=1\r\n[text_1]\r\nt=2\r\n",
         "%%%", true, "text_1", "[text_1]\r\nt=2\r\n[desktop0]\r\ntype=0\r\n[button_1]\r\nx=1\r\n", "text_1"},
        {"up: before the previous object", "[desktop0]\r\n[button_1]\r\nx=1\r\n[text_1]\r\nt=2\r\n", "button_1", true,
         "text_1", "[desktop0]\r\n[text_1]\r\nt=2\r\n[button_1]\r\nx=1\r\n", "text_1"},
        {"to the back", "[desktop0]\r\n[button_1]\r\nx=1\r\n[text_1]\r\nt=2\r\n", "", true, "button_1",
         "[desktop0]\r\n[text_1]\r\nt=2\r\n[button_1]\r\nx=1\r\n", "button_1"},
        {"a value with a bracket stays in its block", "[desktop0]\r\n[button_1]\r\ncaption=[x] y\r\nz=[button_2]\r\n[text_1]\r\n",
         "", true, "button_1", "[desktop0]\r\n[text_1]\r\n[button_1]\r\ncaption=[x] y\r\nz=[button_2]\r\n", "button_1"},
        {"a value naming the section is not its header", "[desktop0]\r\nnote=[text_1]\r\n[text_1]\r\nt=2\r\n", "%%%", true,
         "text_1", "[text_1]\r\nt=2\r\n[desktop0]\r\nnote=[text_1]\r\n", "text_1"},
        {"a copy in the same file takes a suffix", "[desktop0]\r\n[button_3]\r\nx=1\r\n", "button_3", false, "button_3",
         "[desktop0]\r\n[button_3_1]\r\nx=1\r\n[button_3]\r\nx=1\r\n", "button_3_1"},
        {"the header matches without case, the old spelling goes", "[desktop0]\r\n[Button_1]\r\nx=1\r\n", "", false,
         "button_1", "[desktop0]\r\n[Button_1]\r\nx=1\r\n[button_1_1]\r\nx=1\r\n", "button_1_1"},
        {"the last line without a line end gets the file's", "[desktop0]\r\n[a]\r\nx=1\r\n[b]\r\ny=2", "a", true, "b",
         "[desktop0]\r\n[b]\r\ny=2\r\n[a]\r\nx=1\r\n", "b"},
        {"lines ends of the block stay as they were", "[desktop0]\r\n[a]\nx=1\n[b]\r\n", "%%%", true, "a",
         "[a]\nx=1\n[desktop0]\r\n[b]\r\n", "a"},
        {"a missing place means the end", "[desktop0]\r\n[a]\r\n[b]\r\n", "nothere", true, "a", "[desktop0]\r\n[b]\r\n[a]\r\n",
         "a"},
    };
    for (const Case& c : cases) {
        // The null second argument means that the section is looked for in the target text itself.
        std::optional<SectionMove> move = moveSectionBytes(c.target, nullptr, c.before, c.erase, c.section);
        ASSERT_TRUE(move) << c.what;
        EXPECT_EQ(move->target, c.expected) << c.what;
        EXPECT_EQ(move->finalName, c.finalName) << c.what;
        // With one text for both roles there are no separate source bytes to write back, so
        // `source` stays empty.
        EXPECT_FALSE(move->source) << c.what;
    }
    // Here [a] occurs only inside a value. Without a header line of that name there is nothing to
    // move, and the result is empty rather than an unchanged text.
    EXPECT_FALSE(moveSectionBytes("[desktop0]\r\nx=[a]\r\n", nullptr, "", true, "a"));
}

TEST(SectionMove, BetweenFilesOfOtherEncodings) {
    // UTF-8 text goes into a UTF-16 file as the same characters.
    const std::string source = "\xEF\xBB\xBF[form1]\r\n[text_1]\r\ntext=K\xC3\xA4se\r\n";
    // The length is given because the text holds zero bytes: 2 for the byte order mark, then 2 for
    // each of the five characters "[d]", CR and LF, 12 in all. Built from the bare literal, the
    // string would end at the first zero, after 3 bytes.
    const std::string target = std::string("\xFF\xFE[\0d\0]\0\r\0\n\0", 12);
    std::optional<SectionMove> move = moveSectionBytes(target, &source, "", true, "text_1");
    ASSERT_TRUE(move);
    // Decoding turns the lines back into UTF-8 with their line ends kept, so the moved value can
    // be compared with the text it had in the source.
    IniLines lines = IniLines::decode(move->target);
    EXPECT_EQ(lines.encoding, ini::TextEncoding::Utf16le);
    // The target's one line plus the two of the moved block. This has to be an ASSERT, as lines[2]
    // would be read out of range otherwise.
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(lines.lines[2], "text=K\xC3\xA4se\r\n");
    // The source keeps its own encoding, byte order mark included, and loses just the block.
    EXPECT_EQ(*move->source, "\xEF\xBB\xBF[form1]\r\n");
    // A code-page file's own bytes cannot go into a Unicode file unchanged: refused.
    const std::string codePage = "[form1]\r\n[text_1]\r\ntext=K\xE4se\r\n";
    // The byte E4 followed by "s" is not valid UTF-8 and there is no byte order mark, so this
    // source counts as code-page text. The refusal is an exception, unlike the empty result for a
    // section that is not found.
    EXPECT_THROW(moveSectionBytes(target, &codePage, "", true, "text_1"), UserError);
}

TEST(SectionMove, DragOntoAnObjectOfAnotherFile) {
    TempFolder t;
    t.write("desktop1.ini", "[desktop1]\r\ntype=0\r\n[button_1]\r\nx=1\r\n[button_2]\r\nx=2\r\ncaption=[a]\r\n");
    t.write("form2.ini", "[form2]\nType=10\n[button_2]\nx=9\n[picture_1]\ntype=3\n");
    // The target's owner comes before the source's, both without ".ini", then the section to
    // insert before. Swapping the two owners would look for button_2 in the wrong file, and form2
    // has a button_2 of its own to be found there.
    std::optional<std::string> name = moveSection(t.folder(), "form2", "desktop1", "picture_1", true, "button_2");
    // form2 already has a button_2, so the moved one is renamed on arrival. The caller must go on
    // with the returned name, not with the one it passed in.
    EXPECT_EQ(name, "button_2_1");
    EXPECT_EQ(t.read("desktop1.ini"), "[desktop1]\r\ntype=0\r\n[button_1]\r\nx=1\r\n");
    // The block keeps its CR LF ends inside a file that otherwise uses LF, and only its header
    // line is rewritten for the new name.
    EXPECT_EQ(t.read("form2.ini"), "[form2]\nType=10\n[button_2]\nx=9\n[button_2_1]\r\nx=2\r\ncaption=[a]\r\n[picture_1]\ntype=3\n");
}

// A move between files needs two writes. If the form kept its new block while the desktop could
// not drop the old one, button_1 would exist twice, so both files must end exactly as they began.
TEST(SectionMove, AFailedSourceWritePutsTheTargetBack) {
    TempFolder t;
    const std::string desktop = "[desktop1]\r\n[button_1]\r\nx=1\r\n";
    const std::string form = "[form1]\r\ntype=10\r\n";
    t.write("desktop1.ini", desktop);
    t.write("form1.ini", form);
    RefusingCalls calls("desktop1.ini");
    // The refusing calls are installed once the two files are in place, and hold until the end of
    // the scope. Declared after `calls`, this object is destroyed first, so the installed calls
    // outlive their use.
    ini::ScopedFileCalls inPlace(calls);
    // A try block instead of EXPECT_THROW, because the message matters too: it has to name the
    // file that failed and say that the object was not moved.
    try {
        moveSection(t.folder(), "form1", "desktop1", "form1", true, "button_1");
        FAIL() << "the move went through";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("desktop1.ini"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("was not moved"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.read("desktop1.ini"), desktop);
    EXPECT_EQ(t.read("form1.ini"), form);
}

TEST(ObjectOperations, ReorderPlaces) {
    // Each node is its level (0 for a root, 1 for an object), its image number and its name. The
    // rows are in display order, and an object belongs to the nearest root above it.
    const std::vector<TreeNode> nodes{{0, 17, "desktop0"}, {1, 2, "button_1"}, {1, 3, "picture_1"}, {1, 4, "text_1"},
                                      {0, 1, "form1"},     {1, 2, "button_1"}, {0, 32, "plug"}};
    // The answer is the section to insert in front of, in the form moveSectionBytes takes as its
    // place. Moving up therefore names the row directly above.
    EXPECT_EQ(reorderPlace(nodes, 2, Reorder::Up), "button_1");
    // The row above the first object is the root, so the object would go ahead of the [desktop0]
    // section itself.
    EXPECT_EQ(reorderPlace(nodes, 1, Reorder::Up), "desktop0");
    // Moving down has to skip the next object, so the name comes from two rows below: row 1 goes
    // before row 3, text_1. Naming row 2 would leave the object where it is.
    EXPECT_EQ(reorderPlace(nodes, 1, Reorder::Down), "text_1");
    EXPECT_EQ(reorderPlace(nodes, 2, Reorder::Down), "");  // two rows below is a root: the end
    EXPECT_EQ(reorderPlace(nodes, 5, Reorder::Down), "");  // second-to-last of the tree
    EXPECT_EQ(reorderPlace(nodes, 3, Reorder::BringToFront), "%%%");
    EXPECT_EQ(reorderPlace(nodes, 3, Reorder::SendToBack), "");

    EXPECT_FALSE(dropPlace(nodes, 0, 2));  // a root is never dragged
    EXPECT_FALSE(dropPlace(nodes, 2, 2));
    EXPECT_FALSE(dropPlace(nodes, 2, 6));  // onto a plug-in
    // The later lines dereference the result, so an empty one has to stop the test here.
    ASSERT_TRUE(dropPlace(nodes, 2, 5));
    EXPECT_EQ(dropPlace(nodes, 2, 5)->targetOwner, "form1");
    EXPECT_EQ(dropPlace(nodes, 2, 5)->before, "button_1");
    // Dropped on a root, the object goes in front of that root's own section, which is the front
    // of its file.
    EXPECT_EQ(dropPlace(nodes, 2, 4)->before, "form1");
}

TEST(ObjectOperations, PasteObjectsTimersAndClocks) {
    TempFolder t;
    t.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n[button_1]\r\nx=1\r\n[aclock_1]\r\ntype=27\r\n");
    t.write("desktop1.ini", "[desktop1]\r\ntype=0\r\n[text_1]\r\ntype=18\r\n");
    t.write("timers.ini", "[timer_1]\r\ninterval=5\r\n");
    t.write("aclock_1.vclock", "face");
    // A face file without a section of that name in desktop0.ini. It is there to be in the way
    // when the clock is copied below.
    t.write("aclock_1_1.vclock", "other face");
    const std::vector<TreeNode> nodes{{0, 17, "desktop0"}, {1, 2, "button_1"}, {0, 17, "desktop1"}, {1, 4, "text_1"},
                                      {0, 9, "a.mnu"},     {0, 34, "timer_1"}, {0, 36, "aclock_1"}};

    // A button onto a desktop node: the very front of its file.
    std::optional<PastedNode> pasted = pasteNode(t.folder(), nodes, 2, copyNode(nodes, 1));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->owner, "desktop1");
    EXPECT_EQ(pasted->section, "button_1");
    // The block lands even before the [desktop1] header, just as with the place "%%%".
    EXPECT_EQ(t.read("desktop1.ini"), "[button_1]\r\nx=1\r\n[desktop1]\r\ntype=0\r\n[text_1]\r\ntype=18\r\n");
    // An object onto a menu file or a timer: nothing.
    EXPECT_FALSE(pasteNode(t.folder(), nodes, 4, copyNode(nodes, 1)));
    EXPECT_FALSE(pasteNode(t.folder(), nodes, 5, copyNode(nodes, 1)));
    // A timer onto a button: into timers.ini.
    pasted = pasteNode(t.folder(), nodes, 1, copyNode(nodes, 5));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->section, "timer_1_1");
    // The button was only the selected row: the timer goes to the end of timers.ini and takes a
    // suffix, since timer_1 exists there.
    EXPECT_EQ(t.read("timers.ini"), "[timer_1]\r\ninterval=5\r\n[timer_1_1]\r\ninterval=5\r\n");
    // An analog clock onto itself: a copy before it; its face file is never replaced.
    pasted = pasteNode(t.folder(), nodes, 6, copyNode(nodes, 6));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->section, "aclock_1_1");
    EXPECT_EQ(t.read("aclock_1_1.vclock"), "other face");
    // With the stray face gone, the name aclock_1_1 is free as a file but in use as a section,
    // added by the paste before. `nodes` was not refreshed and does not show it, so the next
    // suffix, 2, has to come from desktop0.ini.
    std::filesystem::remove(t.file("aclock_1_1.vclock"));
    pasted = pasteNode(t.folder(), nodes, 6, copyNode(nodes, 6));
    EXPECT_EQ(pasted->section, "aclock_1_2");
    EXPECT_EQ(t.read("aclock_1_2.vclock"), "face");
}

TEST(ObjectOperations, PasteThatCannotWriteChangesNothing) {
    TempFolder t;
    const std::string desktop = "[desktop0]\r\n[aclock_1]\r\ntype=27\r\n";
    t.write("desktop0.ini", desktop);
    t.write("aclock_1.vclock", "face");
    const std::vector<TreeNode> nodes{{0, 17, "desktop0"}, {0, 36, "aclock_1"}};
    // Only the face file is refused; desktop0.ini could be written. A new section without its face
    // would be a half-made clock, so the section must not remain either.
    RefusingCalls calls(".vclock");
    ini::ScopedFileCalls inPlace(calls);
    EXPECT_THROW(pasteNode(t.folder(), nodes, 1, copyNode(nodes, 1)), FileError);
    EXPECT_EQ(t.read("desktop0.ini"), desktop);
    EXPECT_FALSE(exists(t, "aclock_1_1.vclock"));
}

TEST(ObjectOperations, PasteFormsMenusAndScripts) {
    TempFolder t;
    t.write("desktop0.ini", "[desktop0]\r\n");
    // Three lines resemble the root header: one in another case, one inside a value, and one with
    // blanks around it further down. The first and the last count as headers and become a plain
    // [form2].
    t.write("form1.ini", "[Form1]\r\ntype=10\r\nnote=[form1]\r\n[button_1]\r\n [form1] \r\n");
    t.write("form3.ini", "[form3]\r\ntype=10\r\n");
    t.write("menu1.mnu", "[menu]\r\nitem\r\n");
    const std::vector<TreeNode> nodes{{0, 17, "desktop0"}, {0, 1, "form1"}, {1, 2, "button_1"},
                                      {0, 1, "form3"},     {0, 9, "menu1.mnu"}};
    std::optional<PastedNode> pasted = pasteNode(t.folder(), nodes, 1, copyNode(nodes, 1));
    ASSERT_TRUE(pasted);
    // form1 and form3 are in the tree, so the copy takes the gap between them.
    EXPECT_EQ(pasted->section, "form2");
    // Only the header lines of the root change; the value and the objects stay.
    EXPECT_EQ(t.read("form2.ini"), "[form2]\r\ntype=10\r\nnote=[form1]\r\n[button_1]\r\n[form2]\r\n");
    pasted = pasteNode(t.folder(), nodes, 4, copyNode(nodes, 4));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->section, "menu2.mnu");
    EXPECT_EQ(t.read("menu2.mnu"), "[menu]\r\nitem\r\n");
    // A file of the next number that the tree does not show is not overwritten.
    t.write("menu3.mnu", "mine");
    std::vector<TreeNode> more = nodes;
    more.push_back({0, 9, "menu2.mnu"});
    // Number 2 is ruled out by the tree and number 3 by the file on disk, which leaves 4. Both
    // have to be consulted, or "mine" would be lost.
    EXPECT_EQ(pasteNumber(t.folder(), more, image::MenuFile), 4);
}

TEST(ObjectOperations, RenameKeepsEveryKeyAndChecksFirst) {
    TempFolder t;
    const std::string desktop = "[desktop0]\r\n[list_1]\r\ntype=26\r\nown key=kept\r\n[list_2]\r\ntype=26\r\n";
    t.write("desktop0.ini", desktop);
    t.write("desktop0.list_1.vlst", "items");
    // A name in use: message 10's case, nothing renamed, the item file stays.
    EXPECT_EQ(renameObject(t.folder(), "desktop0", "list_1", "LIST_2", image::List), RenameOutcome::NameTaken);
    EXPECT_EQ(t.read("desktop0.ini"), desktop);
    EXPECT_TRUE(exists(t, "desktop0.list_1.vlst"));
    EXPECT_EQ(renameObject(t.folder(), "desktop0", "list_1", "list_9", image::List), RenameOutcome::Renamed);
    // The renamed section moves to the end of the file, behind list_2, with keys the program does
    // not know carried along.
    EXPECT_EQ(t.read("desktop0.ini"), "[desktop0]\r\n[list_2]\r\ntype=26\r\n[list_9]\r\ntype=26\r\nown key=kept\r\n");
    EXPECT_FALSE(exists(t, "desktop0.list_1.vlst"));
    EXPECT_EQ(t.read("desktop0.list_9.vlst"), "items");
    EXPECT_EQ(renameObject(t.folder(), "desktop0", "gone", "x", image::Button), RenameOutcome::NotFound);
}

// A list's file field that names its item file follows the file when the
// list is renamed or copied, in the form it was written; one that names
// another file stays as it is.
TEST(ObjectOperations, AListsFileFieldFollowsItsItemFile) {
    // The field is compared as text, without regard to case, and rewritten in the new file's own
    // spelling. A path is not resolved first: "sub/../desktop0.list_1.vlst" leads to the same
    // file, yet counts as another name and is left alone.
    struct Case {
        const char* listpath;
        const char* renamed;  // after renaming list_1 to list_9
        const char* pasted;   // the copy list_1_1, pasted in front of list_1
    } const cases[] = {
        {"desktop0.list_1.vlst", "desktop0.list_9.vlst", "desktop0.list_1_1.vlst"},
        {"DESKTOP0.LIST_1.VLST", "desktop0.list_9.vlst", "desktop0.list_1_1.vlst"},
        {"sub/../desktop0.list_1.vlst", "sub/../desktop0.list_1.vlst", "sub/../desktop0.list_1.vlst"},
        {"other.vlst", "other.vlst", "other.vlst"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Each way gets a fresh folder, as both start from the same list_1 and its item file.
        for (bool rename : {true, false}) {
            TempFolder t;
            t.write("desktop0.ini", std::string("[desktop0]\r\n[list_1]\r\ntype=26\r\nlistfrom=1\r\nlistpath=") +
                                        c.listpath + "\r\n");
            t.write("desktop0.list_1.vlst", "items");
            t.write("other.vlst", "other");
            if (rename) {
                ASSERT_EQ(renameObject(t.folder(), "desktop0", "list_1", "list_9", image::List), RenameOutcome::Renamed);
                // The default "<absent>" tells a missing key from an empty one; the last row
                // expects the key to be there with nothing in it.
                EXPECT_EQ(ini::IniFile(t.folder() + "desktop0.ini").readString("list_9", "listpath", "<absent>"),
                          c.renamed)
                    << c.listpath;
                EXPECT_EQ(t.read("desktop0.list_9.vlst"), "items");
            } else {
                const std::vector<TreeNode> nodes = {{0, 0, "desktop0"}, {1, image::List, "list_1"}};
                ASSERT_TRUE(pasteNode(t.folder(), nodes, 1, copyNode(nodes, 1)));
                ini::IniFile pasted(t.folder() + "desktop0.ini");
                EXPECT_EQ(pasted.readString("list_1_1", "listpath", "<absent>"), c.pasted) << c.listpath;
                // A copy must not redirect the original, which keeps its field as written and its
                // own item file.
                EXPECT_EQ(pasted.readString("list_1", "listpath", "<absent>"), c.listpath);
                EXPECT_EQ(t.read("desktop0.list_1_1.vlst"), "items");
                EXPECT_EQ(t.read("desktop0.list_1.vlst"), "items");
            }
            EXPECT_EQ(t.read("other.vlst"), "other");
        }
    }
}

TEST(ObjectOperations, RenameFilesRefusesWhatIsThere) {
    TempFolder t;
    t.write("a.mnu", "A");
    t.write("b.mnu", "B");
    // Renaming must not replace an existing file, and the new name must be a bare name: "../a.mnu"
    // and "sub/a.mnu" would take the file out of the theme folder.
    EXPECT_THROW(renameThemeFile(t.folder(), "a.mnu", "b.mnu"), UserError);
    EXPECT_THROW(renameThemeFile(t.folder(), "a.mnu", "../a.mnu"), UserError);
    EXPECT_THROW(renameThemeFile(t.folder(), "a.mnu", "sub/a.mnu"), UserError);
    EXPECT_EQ(t.read("a.mnu"), "A");
    EXPECT_EQ(t.read("b.mnu"), "B");
    renameThemeFile(t.folder(), "a.mnu", "c.mnu");
    EXPECT_FALSE(exists(t, "a.mnu"));
    EXPECT_EQ(t.read("c.mnu"), "A");
}

TEST(ObjectOperations, DeleteRemovesTheFilesBoundToTheNode) {
    TempFolder t;
    t.write("desktop0.ini", "[desktop0]\r\n[aclock_1]\r\ntype=27\r\n[taskbar]\r\nx=1\r\n");
    t.write("desktop2.ini", "[desktop2]\r\ntype=0\r\n[calendar_1]\r\ntype=30\r\n[list_1]\r\ntype=26\r\n[text_1]\r\n");
    t.write("desktop2.calendar_1.vcal", "c");
    t.write("desktop2.list_1.vlst", "l");
    t.write("aclock_1.vclock", "f");
    t.write("timers.ini", "[timer_1]\r\n[timer_2]\r\n");
    t.write("s.vscr", "s");
    const std::vector<TreeNode> nodes{{0, 17, "desktop0"},  {0, 17, "desktop2"}, {1, 35, "calendar_1"},
                                      {1, 33, "list_1"},    {1, 4, "text_1"},    {0, 14, "s.vscr"},
                                      {0, 34, "timer_1"},   {0, 36, "aclock_1"}};
    // `nodes` is never updated between the calls, so all the indexes below refer to the list as
    // first written, whatever has been deleted since.
    deleteNode(t.folder(), nodes, 2);
    deleteNode(t.folder(), nodes, 3);
    EXPECT_EQ(t.read("desktop2.ini"), "[desktop2]\r\ntype=0\r\n[text_1]\r\n");
    EXPECT_FALSE(exists(t, "desktop2.calendar_1.vcal"));
    EXPECT_FALSE(exists(t, "desktop2.list_1.vlst"));
    deleteNode(t.folder(), nodes, 6);
    EXPECT_EQ(t.read("timers.ini"), "[timer_2]\r\n");
    deleteNode(t.folder(), nodes, 7);
    // The clock is a root row in the tree, but its section lives in desktop0.ini. Its face file
    // carries no owner prefix, unlike desktop2.list_1.vlst. The neighbouring [taskbar], which has
    // no row in the tree, must survive.
    EXPECT_EQ(t.read("desktop0.ini"), "[desktop0]\r\n[taskbar]\r\nx=1\r\n");
    EXPECT_FALSE(exists(t, "aclock_1.vclock"));
    deleteNode(t.folder(), nodes, 5);
    EXPECT_FALSE(exists(t, "s.vscr"));
    // The first desktop cannot be deleted, while the second goes as a whole file, together with
    // the text_1 still in it.
    EXPECT_THROW(deleteNode(t.folder(), nodes, 0), UserError);
    EXPECT_TRUE(exists(t, "desktop0.ini"));
    deleteNode(t.folder(), nodes, 1);
    EXPECT_FALSE(exists(t, "desktop2.ini"));
}

TEST(ObjectOperations, NewObjectNames) {
    const std::vector<TreeNode> tree{{0, 17, "desktop0"}, {1, 2, "button_1"}, {1, 2, "button_2"}, {1, 2, "button_5"},
                                     {0, 17, "desktop1"}, {1, 2, "button_2"}, {1, 2, "button_3"}, {0, 1, "form1"},
                                     {0, 1, "form3"},     {0, 34, "timer_1"}, {0, 36, "aclock_2"}};
    // `kind` is the type number that the ini files store, 10 for a form or 27 for a clock, and not
    // the image number in the tree, where these are 1 and 36. `parent` is the row of the owning
    // desktop or form, or -1 for something that becomes a root.
    struct Case { int kind; int parent; const char* expected; };
    const Case cases[] = {
        {1, 0, "button_4"},      // three buttons, first candidate 4, free
        {1, 4, "button_4"},      // candidate 3 is taken: raised to 4
        {2, 0, "textbutton_4"},  // text buttons count the buttons
        {3, 0, "picture_1"},
        {0, -1, "desktop3"},
        {10, -1, "form2"},
        {29, -1, "timer_2"},
        {27, -1, "aclock_3"},  // one clock: candidate 2 is taken
    };
    for (const Case& c : cases) EXPECT_EQ(newObjectName(tree, c.kind, c.parent), c.expected) << c.kind;
    const std::vector<TreeNode> single{{0, 17, "desktop0"}};
    // A tree of a single row gives desktop1. As soon as the one desktop has an object the answer
    // is desktop2, and the two desktops of the larger tree give desktop3, although desktop2 is
    // free there.
    EXPECT_EQ(newObjectName(single, 0, -1), "desktop1");
    EXPECT_EQ(newObjectName({{0, 17, "desktop0"}, {1, 2, "button_1"}}, 0, -1), "desktop2");

    EXPECT_EQ(parentForNewObject(tree, 9), 0);   // a timer selected: the first desktop
    EXPECT_EQ(parentForNewObject(tree, 6), 4);   // an object: its desktop
    EXPECT_EQ(parentForNewObject(tree, 8), 8);   // a form itself
    // Rows 4 to 6 are desktop1 and its two buttons, so the new row goes in at 7, pushing form1
    // down. Any later and it would appear to belong to the form.
    EXPECT_EQ(newNodePosition(tree, 1, 4), 7u);  // after desktop1's last object
    EXPECT_EQ(newNodePosition(tree, 10, -1), tree.size());
}

TEST(ObjectOperations, NewMenuAndScriptFilesAreRefusedClearly) {
    struct Case {
        // Both creators share one signature: folder, then the name without its extension, which
        // they add themselves.
        void (*create)(const std::string&, const std::string&);
        const char* extension;
        const char* bytes;
    };
    for (const Case& c : {Case{createMenuFile, ".mnu", "[menu]\r\n"}, Case{createScriptFile, ".vscr", ""}}) {
        TempFolder t;
        t.write(std::string("OLD") + c.extension, "mine");  // another case of the name is the same file
        // Besides the empty and blank names, both kinds of slash are refused, and so are two dots
        // anywhere, even in "x..y", which is no path step.
        for (const char* name : {"", "   ", "a/b", "a\\b", "..", "x..y", "old"})
            EXPECT_THROW(c.create(t.folder(), name), UserError) << name << c.extension;
        EXPECT_EQ(t.read(std::string("OLD") + c.extension), "mine");
        c.create(t.folder(), "mine");
        // A new menu starts with its [menu] header, a new script as an empty file.
        EXPECT_EQ(t.read(std::string("mine") + c.extension), c.bytes);
    }
}

TEST(ObjectOperations, APluginIsTheThemesCopyOfItsTemplateOnce) {
    TempFolder t;
    const std::string bytes = "[plugin]\r\ntype=25\r\nspeed=3\r\n";
    // The template lies outside the theme's folder, so the test can tell the copy from its source.
    const std::string source = t.write("template.ini", bytes);
    const std::filesystem::path theme = t.path() / "theme";
    std::filesystem::create_directories(theme);
    // The trailing slash is needed because file names are appended directly to the folder string.
    const std::string folder = theme.string() + "/";
    EXPECT_EQ(createPluginInstance(folder, "weather", source), PluginCreation::Created);
    EXPECT_EQ(kae::test::readFile(theme / "weather.ini"), bytes);
    // The theme's copy, edited, is never replaced by the template again.
    std::filesystem::remove(theme / "weather.ini");
    kae::test::writeFile(theme / "Weather.INI", "[plugin]\r\ntype=25\r\nspeed=9\r\n");
    // "Weather.INI" counts as the plug-in's file despite its case. On a file system that tells
    // cases apart, an exact lookup would miss it and put a second weather.ini beside it.
    EXPECT_EQ(createPluginInstance(folder, "weather", source), PluginCreation::AlreadyThere);
    EXPECT_EQ(kae::test::readFile(theme / "Weather.INI"), "[plugin]\r\ntype=25\r\nspeed=9\r\n");
    EXPECT_THROW(createPluginInstance(folder, "../weather", source), UserError);
    EXPECT_THROW(createPluginInstance(folder, "gone", t.file("missing.ini").string()), FileError);
    // A template that cannot be read must not leave an empty gone.ini behind, as the next attempt
    // would then find the plug-in already there.
    EXPECT_FALSE(std::filesystem::exists(theme / "gone.ini"));
}

