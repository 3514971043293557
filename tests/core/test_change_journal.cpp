// The change journal: steps of writes put back and forward byte for byte.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/error.h"
#include "core/files/file_io.h"
#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/ini/ini_file.h"
#include "support/temp_folder.h"

using namespace kae;

namespace {

class ChangeJournalTest : public ::testing::Test {
protected:
    void SetUp() override { ini::changeJournal().clear(); }
    void TearDown() override { ini::changeJournal().clear(); }
    ini::ChangeJournal& journal = ini::changeJournal();
    test::TempFolder theme;
};

}  // namespace

// An apply that wrote an INI file twice, a button file and a copied picture
// is one step; undo gives every file as before (the new ones gone), redo as after.
TEST_F(ChangeJournalTest, UndoAndRedoPutEveryFileOfAStepBack) {
    const std::string ini = theme.write("desktop0.ini", "; mine\n[desktop0]\ntype=0\n");
    const std::string outside = theme.write("far.png", "picture bytes");
    {
        ini::JournalStepScope step("apply of button_1 in desktop0.ini");
        ini::update(ini, [](ini::IniFile& f) { f.writeString("button_1", "type", "1"); });
        formats::writeFileAtomically(theme.file("desktop0_button_1.vbtn").string(), {1, 2, 3});
        formats::copyFileAtomically(outside, theme.file("copy.png").string());
        ini::update(ini, [](ini::IniFile& f) { f.writeString("button_1", "text", "Home"); });
    }
    ASSERT_EQ(journal.stepCount(), 1u);
    EXPECT_EQ(journal.nextUndo()->description, "apply of button_1 in desktop0.ini");
    EXPECT_EQ(journal.nextUndo()->changes.size(), 3u);
    const std::string after = theme.read("desktop0.ini");

    EXPECT_TRUE(journal.changedSinceUndoStep().empty());
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(theme.read("desktop0.ini"), "; mine\n[desktop0]\ntype=0\n");
    EXPECT_FALSE(std::filesystem::exists(theme.file("desktop0_button_1.vbtn")));
    EXPECT_FALSE(std::filesystem::exists(theme.file("copy.png")));
    EXPECT_EQ(journal.nextUndo(), nullptr);

    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(theme.read("desktop0.ini"), after);
    EXPECT_EQ(theme.read("copy.png"), "picture bytes");
    EXPECT_EQ(journal.nextRedo(), nullptr);
}

// Writes outside a step, and steps that changed nothing, leave no step; a new
// step drops what could be redone; nested steps are one.
TEST_F(ChangeJournalTest, OnlyStepsThatWroteAreKept) {
    const std::string ini = theme.write("form1.ini", "[form1]\ntype=10\n");
    ini::update(ini, [](ini::IniFile& f) { f.writeString("form1", "grid", "2"); });
    {
        ini::JournalStepScope step("apply that wrote nothing new");
        ini::update(ini, [](ini::IniFile& f) { f.writeString("form1", "grid", "2"); });
    }
    EXPECT_EQ(journal.stepCount(), 0u);
    {
        ini::JournalStepScope outer("outer");
        ini::JournalStepScope inner("inner");
        ini::update(ini, [](ini::IniFile& f) { f.writeString("form1", "grid", "3"); });
    }
    EXPECT_EQ(journal.stepCount(), 1u);
    EXPECT_EQ(journal.nextUndo()->description, "outer");
    journal.undo();
    ASSERT_NE(journal.nextRedo(), nullptr);
    {
        ini::JournalStepScope step("another");
        ini::update(ini, [](ini::IniFile& f) { f.writeString("form1", "grid", "4"); });
    }
    EXPECT_EQ(journal.nextRedo(), nullptr);
}

// A file changed by someone else since the step is named before anything is
// put back; a removed file comes back on undo.
TEST_F(ChangeJournalTest, OutsideChangesAreFoundAndRemovalsUndone) {
    const std::string ini = theme.write("form1.ini", "[form1]\ntype=10\n");
    const std::string sound = theme.write("click.wav", "RIFF");
    {
        ini::JournalStepScope step("delete");
        ini::removeFile(sound);
        ini::update(ini, [](ini::IniFile& f) { f.writeString("form1", "grid", "5"); });
    }
    theme.write("form1.ini", "[form1]\ntype=10\ngrid=6\n");  // the shell, say
    EXPECT_EQ(journal.changedSinceUndoStep(), std::vector<std::string>{ini});
    journal.undo();
    EXPECT_EQ(theme.read("click.wav"), "RIFF");
    EXPECT_EQ(theme.read("form1.ini"), "[form1]\ntype=10\n");
    theme.write("click.wav", "changed");
    EXPECT_EQ(journal.changedSinceRedoStep(), std::vector<std::string>{sound});
}

// The oldest steps go first when too many are kept or they hold too many bytes.
TEST(ChangeJournalCap, TheOldestStepsAreDropped) {
    ini::ChangeJournal steps(3, 1000);
    for (int i = 0; i < 5; ++i) {
        steps.beginStep("step " + std::to_string(i));
        steps.recordChange("/theme/f" + std::to_string(i), std::nullopt, std::string(10, 'x'));
        steps.endStep();
    }
    EXPECT_EQ(steps.stepCount(), 3u);
    EXPECT_EQ(steps.nextUndo()->description, "step 4");

    ini::ChangeJournal bytes(200, 100);
    for (int i = 0; i < 4; ++i) {
        bytes.beginStep("big " + std::to_string(i));
        bytes.recordChange("/theme/g", std::string(30, 'a'), std::string(30, 'b'));
        bytes.endStep();
    }
    EXPECT_EQ(bytes.stepCount(), 1u);  // 60 bytes a step; the newest always stays
    EXPECT_EQ(bytes.nextUndo()->description, "big 3");
}

namespace {

// Runs `step` in a child process that ends the moment `step` returns, with
// the journal's step still open: a step cut off as by a crash.
void cutOff(const std::function<void()>& step) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            step();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

// A step cut off after any of its writes is put back whole at the next
// start, last change first, and says which files it put back; a step that
// ended leaves nothing to put back.
TEST_F(ChangeJournalTest, AStepCutOffIsPutBackAtTheNextStart) {
    const std::string source = "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\n";
    const std::string target = "[desktop1]\r\ntype=0\r\n";
    for (int writes = 1; writes <= 4; ++writes) {
        SCOPED_TRACE(std::to_string(writes) + " writes before the cut");
        test::TempFolder folder;
        const std::string d0 = folder.write("desktop0.ini", source), d1 = folder.write("desktop1.ini", target);
        const std::string picture = folder.file("desktop1_button_1.vbtn").string();
        cutOff([&] {
            ini::JournalStepScope* step = new ini::JournalStepScope("move of button_1 to desktop1.ini");
            (void)step;  // never ends: the process stops first
            const std::function<void()> writesOfTheStep[] = {
                [&] { ini::replaceFileAtomically(d1, target + "[button_1]\r\ntype=1\r\n"); },
                [&] { ini::replaceFileAtomically(picture, "picture"); },
                [&] { ini::replaceFileAtomically(d0, "[desktop0]\r\ntype=0\r\n"); },
                [&] { ini::replaceFileAtomically(d1, target + "[button_1]\r\ntype=1\r\nx=5\r\n"); },
            };
            for (int i = 0; i < writes; ++i) writesOfTheStep[i]();
        });
        std::optional<ini::InterruptedStep> recovered = ini::recoverInterruptedStep(folder.folder());
        ASSERT_TRUE(recovered);
        EXPECT_EQ(recovered->description, "move of button_1 to desktop1.ini");
        std::vector<std::string> expected;
        if (writes >= 3) expected.push_back("desktop0.ini");
        if (writes >= 2) expected.push_back("desktop1_button_1.vbtn");
        expected.push_back("desktop1.ini");
        EXPECT_EQ(recovered->files, expected);
        EXPECT_EQ(folder.read("desktop0.ini"), source);
        EXPECT_EQ(folder.read("desktop1.ini"), target);
        EXPECT_FALSE(std::filesystem::exists(picture));
        EXPECT_FALSE(std::filesystem::exists(folder.file(std::string(ini::kJournalFolder))));
        EXPECT_FALSE(ini::recoverInterruptedStep(folder.folder()));
    }
    test::TempFolder folder;
    const std::string d0 = folder.write("desktop0.ini", source);
    {
        ini::JournalStepScope step("apply");
        ini::replaceFileAtomically(d0, "[desktop0]\r\n");
        EXPECT_TRUE(std::filesystem::exists(folder.file(std::string(ini::kJournalFolder))));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file(std::string(ini::kJournalFolder))));
    EXPECT_FALSE(ini::recoverInterruptedStep(folder.folder()));
    EXPECT_EQ(folder.read("desktop0.ini"), "[desktop0]\r\n");
}

// A step under way is never put back from under its writer; a step cut off
// that no start put back (in the settings folder, say) goes back before the
// next step there begins.
TEST_F(ChangeJournalTest, OnlyAStepWhoseWriterIsGoneIsPutBack) {
    test::TempFolder folder;
    const std::string d0 = folder.write("desktop0.ini", "old 0"), d1 = folder.write("desktop1.ini", "old 1");
    {
        ini::JournalStepScope step("apply");
        ini::replaceFileAtomically(d0, "new 0");
        EXPECT_FALSE(ini::recoverInterruptedStep(folder.folder()));  // its writer runs: this very process
        EXPECT_EQ(folder.read("desktop0.ini"), "new 0");
    }
    cutOff([&] {
        new ini::JournalStepScope("move");  // never ends
        ini::replaceFileAtomically(d0, "cut 0");
    });
    EXPECT_EQ(folder.read("desktop0.ini"), "cut 0");
    {
        ini::JournalStepScope step("apply of desktop1");
        ini::replaceFileAtomically(d1, "new 1");
    }
    EXPECT_EQ(folder.read("desktop0.ini"), "new 0");
    EXPECT_EQ(folder.read("desktop1.ini"), "new 1");
    EXPECT_FALSE(std::filesystem::exists(folder.file(std::string(ini::kJournalFolder))));
}
