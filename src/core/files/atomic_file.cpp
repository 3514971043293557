#include "core/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>

#include "core/error.h"
#include "core/files/change_journal.h"
#include "core/files/file_calls.h"
#include "core/files/page_files.h"
#include "core/files/theme_jail.h"

namespace kae::ini {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileError("cannot write " + path + ": " + std::strerror(error));
}

constexpr size_t kSuffixSize = 6;
constexpr size_t kLongestFileName = 255;
constexpr time_t kStaleAge = 24 * 60 * 60;  // a write session never takes a day

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string randomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}() ^ unsigned(getpid())};
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string suffix;
    for (size_t i = 0; i < kSuffixSize; ++i) suffix += kLetters[pick(generator)];
    return suffix;
}

// The host name as it goes into a file name: letters, digits, '.' and '_'
// as they are, every other byte as %XX (so it holds no '-' and no '/').
std::string encodedHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = name; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (isAsciiAlnum(char(c)) || c == '.' || c == '_') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The writer's host as its temporary names give it: the encoded host name
// and, after '+', the PID namespace its process ids count in (a sandbox on
// the same host counts its own), so that a process id is only ever checked
// where it means that process. Empty when the host name is unknown.
std::string writerHost() {
    std::string host = encodedHostName();
    if (host.empty()) return host;
    struct stat pidNamespace {};
    if (::stat("/proc/self/ns/pid", &pidNamespace) == 0) host += "+" + std::to_string(pidNamespace.st_ino);
    return host;
}

// Who left a temporary file, from what follows ".NAME.kae-tmp-" in its name:
// "HOST-PID-XXXXXX", or "XXXXXX" alone (no writer known). Anything else is
// not a temporary file of NAME (a temporary file of "NAME.kae-tmp-x", say,
// has more dashes) and is nullopt.
struct TempWriter {
    std::string_view host;  // empty when the name does not say
    long pid = 0;
};
std::optional<TempWriter> tempWriterOf(std::string_view rest) {
    auto isSuffix = [](std::string_view text) {
        if (text.size() != kSuffixSize) return false;
        for (char c : text)
            if (!isAsciiAlnum(c)) return false;
        return true;
    };
    if (isSuffix(rest)) return TempWriter{};
    const size_t suffixDash = rest.rfind('-');
    if (suffixDash == std::string_view::npos || !isSuffix(rest.substr(suffixDash + 1))) return std::nullopt;
    const std::string_view tag = rest.substr(0, suffixDash);
    const size_t pidDash = tag.find('-');
    if (pidDash == 0 || pidDash == std::string_view::npos) return std::nullopt;
    TempWriter writer{tag.substr(0, pidDash), 0};
    const std::string_view pidText = tag.substr(pidDash + 1);
    if (pidText.empty() || pidText.size() > 9) return std::nullopt;
    for (char c : pidText) {
        if (c < '0' || c > '9') return std::nullopt;
        writer.pid = writer.pid * 10 + (c - '0');
    }
    for (char c : writer.host)
        if (!isAsciiAlnum(c) && c != '.' && c != '_' && c != '%' && c != '+') return std::nullopt;
    if (writer.pid <= 0) return std::nullopt;
    return writer;
}

// Removes the temporary files ".NAME.kae-tmp-" + writer + suffix in
// `folder`, of any NAME, that no running writer will rename: this host's
// whose process is gone, and any older than a day. Our own process's files,
// other names, and anything but regular files stay; failures are ignored.
void removeStaleTemporaries(const std::string& folder, const std::string& host) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    const long self = long(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The writer part holds no marker, so the last marker ends NAME.
        const size_t marker = name.rfind(kTempFileMarker);
        if (name.front() != '.' || marker == std::string_view::npos || marker < 2) continue;
        const std::optional<TempWriter> writer = tempWriterOf(name.substr(marker + kTempFileMarker.size()));
        if (!writer) continue;
        const bool ofThisHost = !writer->host.empty() && writer->host == host;
        if (ofThisHost && writer->pid == self) continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        // EPERM means the process runs (as another user): only ESRCH says it is gone.
        const bool writerGone = ofThisHost && ::kill(pid_t(writer->pid), 0) != 0 && errno == ESRCH;
        const bool old = now - info.st_mtime > kStaleAge;
        if (writerGone || old) ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Whether this process has yet to clean `folder` (and, if so, marks it as
// cleaned): listing a folder of thousands of files after every write cost
// more than the write.
bool firstCleaningOf(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    std::lock_guard lock(mutex);
    return cleaned.insert(std::filesystem::path(folder).lexically_normal().string()).second;
}

bool writeAll(FileCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

void (*fileChangeListener)(const std::string& path) = nullptr;

void noteFileChanged(const std::string& path) {
    if (fileChangeListener) fileChangeListener(path);
}

}  // namespace

void setFileChangeListener(void (*listener)(const std::string& path)) { fileChangeListener = listener; }

void replaceFileAtomically(const std::string& path, std::string_view bytes) {
    // Refused before anything is written when the file would lie outside its root.
    const WritePlace place = placeForWrite(path, FinalLink::Follow);
    const int dir = place.folder();
    const std::string& target = place.path();
    const std::string& name = place.name();
    const std::string tempPrefix = "." + name + std::string(kTempFileMarker);
    const std::string host = writerHost();
    std::string tempBase = tempPrefix;
    if (!host.empty()) {
        const std::string tag = host + "-" + std::to_string(long(::getpid())) + "-";
        if (tempPrefix.size() + tag.size() + kSuffixSize <= kLongestFileName) tempBase += tag;
    }
    const bool exists = place.exists();

    // The journal keeps what the file held, so that the change can be undone,
    // and on disk, so that a step cut off by a crash can be put back.
    ChangeJournal& journal = changeJournal();
    std::optional<std::string> before;
    if (journal.recording() && exists) before = readFileIfExists(target);
    if (journal.persisting()) journal.keepOnDisk(dir, target, name, exists);
    FileCalls& calls = fileCalls();
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = tempBase + randomSuffix();
        fd = calls.createTemporary(dir, tempName.c_str(), 0666);
        if (fd < 0 && errno != EEXIST) fail(path, errno);
    }
    if (fd < 0) fail(path, EEXIST);
    int error = 0;
    if (exists && ::fchmod(fd, place.mode() & 07777) != 0) error = errno;
    if (!error && !writeAll(calls, fd, bytes)) error = errno;
    if (!error && calls.fsync(fd) != 0) error = errno;
    if (calls.close(fd) != 0 && !error) error = errno;
    // A second name for the old file, so that it can be put back when the
    // folder cannot be synced after the rename (where links are not
    // possible, as on some removable media, there is none).
    std::string oldCopy;
    if (!error && exists) {
        oldCopy = tempBase + randomSuffix();
        if (::linkat(dir, name.c_str(), dir, oldCopy.c_str(), 0) != 0) oldCopy.clear();
    }
    if (!error && calls.rename(dir, tempName.c_str(), dir, name.c_str()) != 0) error = errno;
    if (error) {
        ::unlinkat(dir, tempName.c_str(), 0);
        if (!oldCopy.empty()) ::unlinkat(dir, oldCopy.c_str(), 0);
        fail(path, error);
    }
    if (calls.syncFolder(dir) != 0) {
        // The rename may not survive a power cut: the old file goes back and the write fails.
        error = errno;
        if (!oldCopy.empty()) ::renameat(dir, oldCopy.c_str(), dir, name.c_str());
        else if (!exists) ::unlinkat(dir, name.c_str(), 0);
        fail(path, error);
    }
    if (!oldCopy.empty()) ::unlinkat(dir, oldCopy.c_str(), 0);
    ReplacedFiles::note(path);
    noteFileChanged(target);
    PageFiles::noteWritten(path, bytes);
    if (target != path) PageFiles::noteWritten(target, bytes);
    if (journal.recording()) journal.recordChange(target, before, std::string(bytes));
    if (firstCleaningOf(place.folderPath())) removeStaleTemporaries(place.folderPath(), host);
}

void removeStaleTemporaryFiles(const std::string& folder) {
    firstCleaningOf(folder);
    removeStaleTemporaries(folder, writerHost());
}

void removeFile(const std::string& path) {
    // A final link is removed itself; the file it points to stays.
    const WritePlace place = placeForWrite(path, FinalLink::Keep);
    if (!place.exists()) return;
    ChangeJournal& journal = changeJournal();
    std::optional<std::string> before = journal.recording() && !place.isLink() ? readFileIfExists(place.path()) : std::nullopt;
    if (journal.persisting()) journal.keepOnDisk(place.folder(), place.path(), place.name(), true);
    if (::unlinkat(place.folder(), place.name().c_str(), 0) != 0) {
        if (errno == ENOENT) return;
        throw FileError("cannot remove " + path + ": " + std::strerror(errno));
    }
    noteFileChanged(place.path());
    PageFiles::noteRemoved(path);
    if (place.path() != path) PageFiles::noteRemoved(place.path());
    if (journal.recording()) journal.recordChange(place.path(), before, std::nullopt);
}

void copyFile(const std::string& from, const std::string& to) {
    std::optional<std::string> bytes = readFileIfExists(from);
    if (!bytes) throw FileError("cannot read " + from + ": " + std::strerror(ENOENT));
    replaceFileAtomically(to, *bytes);
}

std::string temporaryWriterTag(long pid) {
    const std::string host = writerHost();
    return host.empty() ? std::string() : host + "-" + std::to_string(pid);
}

std::optional<std::string> readFileIfExists(const std::string& path) {
    // Never blocks on a FIFO or device a theme may hold under a file's name.
    int fd = openRegularFileToRead(path);
    if (fd < 0) return std::nullopt;
    // Read straight into the result, sized by the file and grown if it grows.
    std::string bytes;
    struct stat info {};
    size_t filled = 0;
    bytes.resize(::fstat(fd, &info) == 0 && info.st_size > 0 ? size_t(info.st_size) + 1 : 65536);
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            ::close(fd);
            throw FileError("cannot read " + path + ": " + std::strerror(error));
        }
        if (got == 0) break;
        filled += size_t(got);
    }
    bytes.resize(filled);
    ::close(fd);
    PageFiles::noteRead(path, bytes);
    return bytes;
}

}  // namespace kae::ini
