/*
 * Reads whole files and replaces them through a temporary file beside the target. A replace
 * resolves the path, creates the temporary file, sets its mode, writes, syncs, closes and renames
 * it, then syncs the folder. The first failing step stores its error number, which skips the later
 * steps except the close, and ends in an unlink and a FileError.
 */
#include "core/ini/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/error.h"

namespace kae::ini {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileError("cannot write " + path + ": " + std::strerror(error));
}

std::string randomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}() ^ unsigned(getpid())};
    // The distribution includes both ends and sizeof counts the closing NUL: 62 characters give
    // 63, so the last index is 61, the '9'.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i) suffix += kLetters[pick(generator)];
    return suffix;
}

// The file a write really lands in: the target of a symbolic link, so that
// the link stays a link.
std::string resolveTarget(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked; the next round sends the rest.
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename is done; a folder we cannot open cannot be synced
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void replaceFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = resolveTarget(path);
    std::filesystem::path targetPath(target);
    std::string folder = targetPath.parent_path().string();
    if (folder.empty()) folder = ".";
    // Beside the target because a rename cannot cross file systems.
    const std::string tempBase = folder + "/." + targetPath.filename().string() + std::string(kTempFileMarker);

    struct stat original {};
    const bool exists = ::stat(target.c_str(), &original) == 0;
    // Folders, devices and pipes are refused before anything is created.
    if (exists && !S_ISREG(original.st_mode)) fail(path, EISDIR);

    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = tempBase + randomSuffix();
        // O_EXCL refuses a name already in use, so no existing file is opened; only that case
        // tries another suffix.
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) fail(path, errno);
    }
    if (fd < 0) fail(path, EEXIST);

    int error = 0;
    // Set separately because open() takes the umask off the mode it is given.
    if (exists && ::fchmod(fd, original.st_mode & 07777) != 0) error = errno;
    if (!error && !writeAll(fd, bytes)) error = errno;
    if (!error && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed even after a failure, but an earlier error stays the one reported.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(tempPath.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(tempPath.c_str());
        fail(path, error);
    }
    syncFolder(folder);
}

std::optional<std::string> readFileIfExists(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw FileError("cannot read " + path + ": " + std::strerror(errno));
    }
    // Read straight into the result, sized by the file and grown if it grows.
    std::string bytes;
    struct stat info {};
    size_t filled = 0;
    // The spare byte lets a 100-byte file fill 100 of 101, so the read that finds the end needs no
    // doubling.
    bytes.resize(::fstat(fd, &info) == 0 && info.st_size > 0 ? size_t(info.st_size) + 1 : 65536);
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first, as close may overwrite errno.
            int error = errno;
            ::close(fd);
            throw FileError("cannot read " + path + ": " + std::strerror(error));
        }
        if (got == 0) break;
        filled += size_t(got);
    }
    bytes.resize(filled);
    ::close(fd);
    return bytes;
}

}  // namespace kae::ini
