// "Save theme as": the copy of a theme folder. Links that stay inside are
// copied as links, links that leave stop the copy and are named; a failure
// at any step leaves no half copy and says the system's reason.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/error.h"
#include "core/files/file_calls.h"
#include "core/files/theme_jail.h"
#include "core/theme/theme_files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace kae;

namespace {

// One value for each call that `FailingCalls` overrides. A new override needs a value here and a
// row in the fault table below to be tested.
enum class Step { MakeFolder, Create, Write, Fsync, Close, MakeLink, Rename, SyncFolder };

// The real calls, but for the first use of one step, which fails with `error`.
class FailingCalls : public ini::FileCalls {
public:
    FailingCalls(Step step, int error) : step_(step), error_(error) {}
    // Like the other overrides except `close`, this returns -1 without making the real call, so
    // the failed step leaves nothing behind on disk.
    int makeFolder(int folder, const char* name, mode_t mode) override {
        return failing(Step::MakeFolder) ? -1 : FileCalls::makeFolder(folder, name, mode);
    }
    int createTemporary(int folder, const char* name, mode_t mode) override {
        return failing(Step::Create) ? -1 : FileCalls::createTemporary(folder, name, mode);
    }
    ssize_t write(int fd, const void* bytes, size_t size) override {
        return failing(Step::Write) ? -1 : FileCalls::write(fd, bytes, size);
    }
    int fsync(int fd) override { return failing(Step::Fsync) ? -1 : FileCalls::fsync(fd); }
    int close(int fd) override {
        // The real close comes first even when a failure is to be reported. Otherwise the
        // descriptor would stay open after the test.
        const int result = FileCalls::close(fd);
        return failing(Step::Close) ? -1 : result;
    }
    int makeLink(const char* target, int folder, const char* name) override {
        return failing(Step::MakeLink) ? -1 : FileCalls::makeLink(target, folder, name);
    }
    int rename(int fromFolder, const char* from, int toFolder, const char* to) override {
        return failing(Step::Rename) ? -1 : FileCalls::rename(fromFolder, from, toFolder, to);
    }
    int syncFolder(int folder) override { return failing(Step::SyncFolder) ? -1 : FileCalls::syncFolder(folder); }

private:
    // True once, for the first use of the chosen step, with `errno` set as a system call would
    // leave it. After that `used_` lets every call through, so the cleanup after the failure runs
    // on real calls.
    bool failing(Step step) {
        if (step != step_ || used_) return false;
        used_ = true;
        errno = error_;
        return true;
    }
    Step step_;
    int error_;
    bool used_ = false;
};

// A theme with a sub-folder, a link inside (relative and absolute) and a file.
struct Theme {
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order they are declared.
    test::TempFolder top;
    std::string theme = top.folder() + "theme/";
    std::string mine = top.folder() + "mine/";
    Theme() {
        fs::create_directories(theme + "sounds");
        fs::create_directories(mine);
        top.write("theme/desktop0.ini", "[desktop0]\r\ntype=0\r\n");
        top.write("theme/sounds/start.wav", std::string(200000, 'w'));  // more than one chunk
        fs::create_symlink("sounds/start.wav", theme + "start.wav");
        // The target is the full path inside the original theme. Copied as it stands, the link
        // would lead from the copy back to the original.
        fs::create_symlink(theme + "desktop0.ini", theme + "desktop1.ini");
    }
    // Lists one level of a folder, leftovers with odd names included. The names are sorted because
    // a directory iterator promises no order.
    std::vector<std::string> namesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST(ThemeCopy, LinksInsideStayLinksIntoTheCopy) {
    Theme t;
    // A FIFO is neither file, folder nor link. It is left out of the copy and does not stop it.
    ASSERT_EQ(::mkfifo((t.theme + "pipe").c_str(), 0644), 0);
    fs::create_symlink("sounds/later.wav", t.theme + "later.wav");  // dangling, inside
    theme::copyThemeFolder(t.theme, t.mine + "copy");
    const std::string copy = t.mine + "copy/";
    EXPECT_EQ(test::readFile(copy + "desktop0.ini"), "[desktop0]\r\ntype=0\r\n");
    EXPECT_EQ(test::readFile(copy + "sounds/start.wav"), std::string(200000, 'w'));
    EXPECT_EQ(fs::read_symlink(copy + "start.wav"), "sounds/start.wav");
    EXPECT_EQ(fs::read_symlink(copy + "desktop1.ini"), "desktop0.ini");  // absolute made relative: into the copy
    EXPECT_EQ(fs::read_symlink(copy + "later.wav"), "sounds/later.wav");
    // Asks about the name itself without following a link, so whatever stood under it would be
    // seen.
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy + "pipe")));
    // The copy is the one entry in the target folder, so no temporary name was left beside it.
    EXPECT_EQ(t.namesIn(t.mine), std::vector<std::string>{"copy"});
}

TEST(ThemeCopy, ALinkOutOfTheThemeStopsTheCopy) {
    struct Row {
        const char* what;
        std::string name, target;
    };
    const Row rows[] = {
        {"a file outside", "notes.txt", "../payload/notes.txt"},
        {"a file in the chosen folder", "notes.txt", "../mine/payload/notes.txt"},
        {"an absolute link", "notes.txt", "/etc/passwd"},
        {"a folder outside", "desktop0.lnk", "../payload"},
        {"a dangling link outside", "gone.txt", "../payload/gone.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Theme t;
        fs::create_directories(t.top.folder() + "payload");
        // The second decoy stands where a copied link would lead: `../payload/notes.txt` taken
        // over unchanged into `mine/copy` points at `mine/payload/notes.txt`. Without this folder
        // such a link would merely dangle.
        fs::create_directories(t.mine + "payload");
        t.top.write("payload/notes.txt", "decoy");
        t.top.write("mine/payload/notes.txt", "decoy");
        fs::create_symlink(row.target, t.theme + row.name);
        try {
            theme::copyThemeFolder(t.theme, t.mine + "copy");
            ADD_FAILURE() << "the copy went through";
        } catch (const ini::OutsideWriteError& e) {
            // The message has to name the link, so that the user knows which one to remove.
            EXPECT_NE(std::string(e.what()).find(row.name), std::string::npos) << e.what();
        }
        // Nothing of the copy remains, although some files may have been copied before the link
        // was met.
        EXPECT_EQ(t.namesIn(t.mine), std::vector<std::string>{"payload"});
        EXPECT_EQ(t.top.read("mine/payload/notes.txt"), "decoy");
        EXPECT_EQ(t.top.read("payload/notes.txt"), "decoy");
    }
}

// Every failed step: the system's reason and the file, and nothing of the copy left.
TEST(ThemeCopy, EveryFailedStepLeavesNoHalfCopy) {
    struct Fault {
        Step step;
        int error;
    };
    // Some steps stand here with two errors, since the message must carry the reason given and not
    // a fixed text for the step.
    const Fault faults[] = {
        {Step::MakeFolder, ENOSPC}, {Step::MakeFolder, EACCES}, {Step::Create, ENOSPC}, {Step::Write, ENOSPC},
        {Step::Write, EIO},         {Step::Fsync, EIO},         {Step::Close, EIO},     {Step::MakeLink, ENOSPC},
        {Step::Rename, EXDEV},      {Step::SyncFolder, EIO},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(std::strerror(fault.error)) + " at step " + std::to_string(int(fault.step)));
        Theme t;
        FailingCalls calls(fault.step, fault.error);
        // Declared after `calls`, so it is destroyed first and the replaced calls are never in
        // place without their object.
        ini::ScopedFileCalls inPlace(calls);
        try {
            theme::copyThemeFolder(t.theme, t.mine + "copy");
            ADD_FAILURE() << "the copy did not fail";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(std::strerror(fault.error)), std::string::npos) << e.what();
            // The path must be that of the copy, not of the theme being read.
            EXPECT_NE(std::string(e.what()).find(t.mine + "copy"), std::string::npos) << e.what();
        }
        // Holds for the late steps as well: even when syncing the folder fails, whatever was made
        // so far is taken away again.
        EXPECT_TRUE(t.namesIn(t.mine).empty());
    }
}

TEST(ThemeCopy, OnlyAnEmptyFolderTakesTheCopy) {
    Theme t;
    fs::create_directories(t.mine + "empty");
    // A folder that exists is accepted while it is empty. The same call two lines on is refused,
    // because the first copy has filled it.
    theme::copyThemeFolder(t.theme, t.mine + "empty");
    EXPECT_EQ(test::readFile(t.mine + "empty/desktop0.ini"), "[desktop0]\r\ntype=0\r\n");
    EXPECT_THROW(theme::copyThemeFolder(t.theme, t.mine + "empty"), UserError);
    EXPECT_EQ(t.namesIn(t.mine), std::vector<std::string>{"empty"});
    // Nor a folder inside the theme, which would copy itself.
    const auto before = t.namesIn(t.theme);
    EXPECT_THROW(theme::copyThemeFolder(t.theme, t.theme + "sounds/copy"), UserError);
    EXPECT_EQ(t.namesIn(t.theme), before);
    // `namesIn` looks at one level only, so the sub-folder that was to hold the copy is checked
    // separately.
    EXPECT_EQ(t.namesIn(t.theme + "sounds"), std::vector<std::string>{"start.wav"});
}
