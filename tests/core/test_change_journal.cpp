// The change journal: steps of writes put back and forward byte for byte.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/formats/file_io.h"
#include "core/ini/atomic_file.h"
#include "core/ini/change_journal.h"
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
