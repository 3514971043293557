#pragma once
// The file system calls every save of the editor goes through: the steps of
// an atomic replace and of a folder copy, the kernel's resolution beneath a
// folder, and the question whether a folder can be written. One
// small interface, so that tests can make any one step fail as a full disk,
// an I/O error or a read-only medium would; the editor uses the real calls.

#include <sys/types.h>

#include <string>
#include <vector>

namespace kae::ini {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // Each returns what the system call returns and leaves errno set on failure.
    // Names are single parts inside the folder the descriptor `folder` holds.
    virtual int createTemporary(int folder, const char* name, mode_t mode);  // openat(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW)
    virtual ssize_t write(int fd, const void* bytes, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(int fromFolder, const char* from, int toFolder, const char* to);  // renameat
    virtual int makeFolder(int folder, const char* name, mode_t mode);                    // mkdirat
    virtual int makeLink(const char* target, int folder, const char* name);               // symlinkat
    // Syncs the folder: 0, or -1 with errno (0 for a descriptor that cannot be synced, as of a folder the user may not read).
    virtual int syncFolder(int folder);
    // Opens `path` below the folder `root` (openat2 with RESOLVE_BENEATH and
    // no links at all); -1 with errno, ENOSYS where the kernel cannot.
    virtual int openBeneath(int root, const char* path, int flags);
    // True when files can be created and replaced in the folder (it exists, is
    // not on a read-only medium and the user may write it).
    virtual bool folderWritable(const char* folder);
};

// The calls in use: the real ones unless a test put others in place.
FileCalls& fileCalls();

// Puts `calls` in place for as long as it lives (tests only).
class ScopedFileCalls {
public:
    explicit ScopedFileCalls(FileCalls& calls);
    ~ScopedFileCalls();
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

private:
    FileCalls* previous_;
};

// Records the files replaced while it lives, so that an operation that
// writes several files can say which of them were written before one failed.
class ReplacedFiles {
public:
    ReplacedFiles();
    ~ReplacedFiles();
    ReplacedFiles(const ReplacedFiles&) = delete;
    ReplacedFiles& operator=(const ReplacedFiles&) = delete;
    const std::vector<std::string>& paths() const { return paths_; }

    // Called by every successful replace.
    static void note(const std::string& path);

private:
    std::vector<std::string> paths_;
    ReplacedFiles* outer_;
};

}  // namespace kae::ini
