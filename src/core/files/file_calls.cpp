/*
 * Forwards each step of a save to its system call and keeps two shared pointers: the calls in use
 * and the innermost recorder of replaced files. fileCalls() hands out whichever object is current,
 * so a test's object takes over without its callers changing. Both kinds of scope save the pointer
 * they found and put it back, so nested scopes must end in reverse order.
 */
#include "core/files/file_calls.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace kae::ini {

int FileCalls::createTemporary(int folder, const char* name, mode_t mode) {
    // O_EXCL makes a name already taken fail with EEXIST, so an existing file is never opened or
    // cut short here.
    return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

ssize_t FileCalls::write(int fd, const void* bytes, size_t size) { return ::write(fd, bytes, size); }

int FileCalls::fsync(int fd) { return ::fsync(fd); }

int FileCalls::close(int fd) { return ::close(fd); }

int FileCalls::rename(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat(fromFolder, from, toFolder, to);
}

int FileCalls::makeFolder(int folder, const char* name, mode_t mode) { return ::mkdirat(folder, name, mode); }

int FileCalls::makeLink(const char* target, int folder, const char* name) { return ::symlinkat(target, folder, name); }

int FileCalls::syncFolder(int folder) {
    // A folder the user may write but not read is held by a path descriptor,
    // which cannot be synced; the rename stands.
    if (::fsync(folder) == 0) return 0;
    return errno == EBADF ? 0 : -1;
}

int FileCalls::openBeneath(int root, const char* path, int flags) {
#ifdef SYS_openat2
    open_how how{};
    how.flags = uint64_t(flags);
    // "a/../b" can still resolve, but "../b" or "/b" fails with EXDEV, and a symbolic link on the
    // way with ELOOP.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, root, path, &how, sizeof how));
#else
    (void)root, (void)path, (void)flags;
    errno = ENOSYS;
    return -1;
#endif
}

bool FileCalls::folderWritable(const char* folder) {
    struct statvfs medium {};
    if (::statvfs(folder, &medium) == 0 && (medium.f_flag & ST_RDONLY) != 0) return false;
    // Also decides when statvfs failed: a missing folder ends here as false.
    return ::access(folder, W_OK | X_OK) == 0;
}

namespace {
FileCalls realCalls;
FileCalls* current = &realCalls;
ReplacedFiles* recorder = nullptr;
}  // namespace

FileCalls& fileCalls() { return *current; }

ScopedFileCalls::ScopedFileCalls(FileCalls& calls) : previous_(current) { current = &calls; }
ScopedFileCalls::~ScopedFileCalls() { current = previous_; }

ReplacedFiles::ReplacedFiles() : outer_(recorder) { recorder = this; }
ReplacedFiles::~ReplacedFiles() { recorder = outer_; }

void ReplacedFiles::note(const std::string& path) {
    // Adds the path to every live recorder, so an outer one also lists what was replaced during an
    // inner one; a file replaced twice is listed twice.
    for (ReplacedFiles* r = recorder; r; r = r->outer_) r->paths_.push_back(path);
}

}  // namespace kae::ini
