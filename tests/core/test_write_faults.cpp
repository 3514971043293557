// Saves when the disk says no: every step of the atomic replace failed once.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/file_calls.h"
#include "core/ini/ini_file.h"
#include "support/temp_folder.h"

using namespace kae;
namespace fs = std::filesystem;

namespace {

enum class Step { Create, Write, Fsync, Close, Rename, SyncFolder };

// The real calls, but for one step that fails with one error.
class FailingCalls : public ini::FileCalls {
public:
    FailingCalls(Step step, int error) : step_(step), error_(error) {}
    int createTemporary(int folder, const char* name, mode_t mode) override {
        return failing(Step::Create) ? -1 : FileCalls::createTemporary(folder, name, mode);
    }
    ssize_t write(int fd, const void* bytes, size_t size) override {
        // A full disk takes part of the bytes first.
        if (failing(Step::Write)) return -1;
        return FileCalls::write(fd, bytes, size > 3 && step_ == Step::Write ? 3 : size);
    }
    int fsync(int fd) override { return failing(Step::Fsync) ? -1 : FileCalls::fsync(fd); }
    int close(int fd) override {
        int result = FileCalls::close(fd);
        return failing(Step::Close) ? -1 : result;
    }
    int rename(int fromFolder, const char* from, int toFolder, const char* to) override {
        return failing(Step::Rename) ? -1 : FileCalls::rename(fromFolder, from, toFolder, to);
    }
    int syncFolder(int folder) override { return failing(Step::SyncFolder) ? -1 : FileCalls::syncFolder(folder); }

private:
    bool failing(Step step) {
        if (step != step_ || used_) return false;
        if (step == Step::Write && writes_++ == 0) return false;  // the first chunk goes through
        used_ = true;
        errno = error_;
        return true;
    }
    Step step_;
    int error_;
    bool used_ = false;
    int writes_ = 0;
};

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Fault {
    Step step;
    int error;
};
const Fault kFaults[] = {
    {Step::Create, EACCES}, {Step::Create, ENOSPC}, {Step::Write, ENOSPC},  {Step::Write, EIO},
    {Step::Fsync, EIO},     {Step::Close, EIO},     {Step::Rename, EACCES}, {Step::Rename, EROFS},
    {Step::Rename, EXDEV},  {Step::SyncFolder, EIO},
};

}  // namespace

// The old file stays byte for byte, no temporary file is left, and the error
// names the file and the system's reason; a file that did not exist is not made.
TEST(WriteFaults, EveryFailedStepLeavesTheOldFile) {
    for (const Fault& fault : kFaults) {
        for (bool existed : {true, false}) {
            SCOPED_TRACE(std::string(std::strerror(fault.error)) + " at step " + std::to_string(int(fault.step)) +
                         (existed ? ", replacing" : ", creating"));
            test::TempFolder folder;
            std::string path = folder.file("desktop0.ini").string();
            if (existed) folder.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n");
            FailingCalls calls(fault.step, fault.error);
            ini::ScopedFileCalls inPlace(calls);
            try {
                ini::replaceFileAtomically(path, "[desktop0]\r\ntype=0\r\ngrid=4\r\n");
                ADD_FAILURE() << "the replace did not fail";
            } catch (const FileError& e) {
                EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": " + std::strerror(fault.error));
            }
            if (existed) {
                EXPECT_EQ(folder.read("desktop0.ini"), "[desktop0]\r\ntype=0\r\n");
                EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"desktop0.ini"});
            } else {
                EXPECT_TRUE(namesIn(folder.path()).empty());
            }
        }
    }
}

// A write session that fails at its flush leaves the file as it was; once
// the cause is gone, the same session writes.
TEST(WriteFaults, AWriteSessionCanBeRepeatedAfterTheFault) {
    test::TempFolder folder;
    std::string path = folder.write("form1.ini", "[form1]\ntype=10\n");
    auto session = [&] { ini::update(path, [](ini::IniFile& f) { f.writeString("form1", "grid", "8"); }); };
    {
        FailingCalls calls(Step::Write, ENOSPC);
        ini::ScopedFileCalls inPlace(calls);
        EXPECT_THROW(session(), FileError);
    }
    EXPECT_EQ(folder.read("form1.ini"), "[form1]\ntype=10\n");
    session();
    EXPECT_EQ(folder.read("form1.ini"), "[form1]\ntype=10\ngrid=8\n");
}

// An operation over several files learns which were written before one failed.
TEST(WriteFaults, ReplacedFilesAreRecorded) {
    test::TempFolder folder;
    std::string first = folder.file("a.vbtn").string(), second = folder.file("a.ini").string();
    ini::ReplacedFiles outer;
    {
        ini::ReplacedFiles inner;
        ini::replaceFileAtomically(first, "1");
        FailingCalls calls(Step::Rename, EROFS);
        ini::ScopedFileCalls inPlace(calls);
        EXPECT_THROW(ini::replaceFileAtomically(second, "2"), FileError);
        EXPECT_EQ(inner.paths(), std::vector<std::string>{first});
    }
    ini::replaceFileAtomically(second, "2");
    EXPECT_EQ(outer.paths(), (std::vector<std::string>{first, second}));
}

TEST(WriteFaults, FoldersOnAReadOnlyMediumAreNotWritable) {
    test::TempFolder folder;
    EXPECT_TRUE(ini::fileCalls().folderWritable(folder.folder().c_str()));
    EXPECT_FALSE(ini::fileCalls().folderWritable((folder.folder() + "missing/").c_str()));
    EXPECT_FALSE(ini::fileCalls().folderWritable("/proc/self/"));  // a read-only medium, even for root
}
