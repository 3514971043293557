/*
 * Passes each step of a save to the system through a replaceable object, and lists the files
 * replaced on the way. Two pointers hold the state: current, the calls in use, and recorder, the
 * innermost live list. Each scope object saves the old pointer and restores it when destroyed, so
 * scopes must end in the reverse order of their start.
 */
#include "core/ini/file_calls.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace kae::ini {

int FileCalls::createTemporary(const char* path, mode_t mode) {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ssize_t FileCalls::write(int fd, const void* bytes, size_t size) { return ::write(fd, bytes, size); }

int FileCalls::fsync(int fd) { return ::fsync(fd); }

int FileCalls::close(int fd) { return ::close(fd); }

int FileCalls::rename(const char* from, const char* to) { return ::rename(from, to); }

int FileCalls::syncFolder(const char* folder) {
    int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may write but not read cannot be synced; the rename stands.
    if (fd < 0) return errno == EACCES ? 0 : -1;
    int result = ::fsync(fd);
    int error = errno;
    ::close(fd);
    // The close may overwrite errno, and the caller needs the value fsync left.
    errno = error;
    return result;
}

bool FileCalls::folderWritable(const char* folder) {
    struct statvfs medium {};
    if (::statvfs(folder, &medium) == 0 && (medium.f_flag & ST_RDONLY) != 0) return false;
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
    // Enclosing recorders get the path too, so an outer operation also lists what a nested one
    // replaced.
    for (ReplacedFiles* r = recorder; r; r = r->outer_) r->paths_.push_back(path);
}

}  // namespace kae::ini
