#include "core/files/change_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/file_calls.h"
#include "core/files/theme_jail.h"

namespace kae::ini {

size_t JournalStep::keptBytes() const {
    size_t total = 0;
    for (const FileChange& c : changes) total += (c.before ? c.before->size() : 0) + (c.after ? c.after->size() : 0);
    return total;
}

ChangeJournal::ChangeJournal(size_t maxSteps, size_t maxBytes) : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

void ChangeJournal::beginStep(const std::string& description) {
    if (depth_++ > 0) return;
    open_ = JournalStep{description, {}, false, false};
}

void ChangeJournal::endStep() {
    if (depth_ == 0 || --depth_ > 0) return;
    finishOnDisk();
    if (open_ && !open_->changes.empty()) {
        done_.push_back(std::move(*open_));
        undone_.clear();
        trim();
        open_.reset();
        changed();
    }
    open_.reset();
}

void ChangeJournal::markThemeWide() {
    if (open_) open_->themeWide = true;
}

void ChangeJournal::markObjectsChanged() {
    if (open_) open_->objectsChanged = true;
}

void ChangeJournal::markNotification(int code) {
    if (!open_) return;
    std::vector<int>& told = open_->notifications;
    if (std::find(told.begin(), told.end(), code) == told.end()) told.push_back(code);
}

void ChangeJournal::recordChange(const std::string& path, const std::optional<std::string>& before,
                                 const std::optional<std::string>& after) {
    if (!open_) return;
    for (FileChange& c : open_->changes)
        if (c.path == path) {
            c.after = after;  // the first bytes before and the last after
            return;
        }
    open_->changes.push_back(FileChange{path, before, after});
}

void ChangeJournal::trim() {
    size_t total = 0;
    for (const JournalStep& s : done_) total += s.keptBytes();
    while (!done_.empty() && (done_.size() > maxSteps_ || (total > maxBytes_ && done_.size() > 1))) {
        total -= done_.front().keptBytes();
        done_.pop_front();
    }
}

namespace {

// What a file holds now, as the journal compares it.
std::optional<std::string> currentBytes(const std::string& path) { return readFileIfExists(path); }

// Puts every file of the changes to the bytes `side` picks, last change first
// for an undo and first change first for a redo; each write is atomic.
void putBack(const std::vector<FileChange>& changes, bool undo) {
    auto apply = [](const std::string& path, const std::optional<std::string>& bytes) {
        if (bytes) replaceFileAtomically(path, *bytes);
        else removeFile(path);
    };
    if (undo)
        for (auto c = changes.rbegin(); c != changes.rend(); ++c) apply(c->path, c->before);
    else
        for (const FileChange& c : changes) apply(c.path, c.after);
}

std::vector<std::string> changedFiles(const JournalStep* step, bool expectAfter) {
    std::vector<std::string> changed;
    if (!step) return changed;
    for (const FileChange& c : step->changes)
        if (currentBytes(c.path) != (expectAfter ? c.after : c.before)) changed.push_back(c.path);
    return changed;
}

}  // namespace

std::vector<std::string> ChangeJournal::changedSinceUndoStep() const { return changedFiles(nextUndo(), true); }
std::vector<std::string> ChangeJournal::changedSinceRedoStep() const { return changedFiles(nextRedo(), false); }

std::optional<JournalStep> ChangeJournal::undo() { return putBackStep(done_, undone_, true); }
std::optional<JournalStep> ChangeJournal::redo() { return putBackStep(undone_, done_, false); }

std::optional<JournalStep> ChangeJournal::putBackStep(std::deque<JournalStep>& from, std::deque<JournalStep>& to,
                                                      bool undoing) {
    if (from.empty() || recording()) return std::nullopt;
    {
        puttingBack_ = true;
        struct End {
            ChangeJournal& j;
            ~End() {
                j.finishOnDisk();
                j.puttingBack_ = false;
            }
        } end{*this};
        undoDescription_ = (undoing ? "undo of " : "redo of ") + from.back().description;
        putBack(from.back().changes, undoing);
    }
    to.push_back(std::move(from.back()));
    from.pop_back();
    changed();
    return to.back();
}

void ChangeJournal::clear() {
    done_.clear();
    undone_.clear();
    changed();
}

namespace {

constexpr const char* kStepFile = "step";
constexpr std::string_view kStepHeader = "kae-journal 1\t";

// Names and descriptions go into lines: '%', tab and line breaks as %XX.
std::string escaped(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            out += '%';
            out += kHex[(unsigned char)c >> 4];
            out += kHex[(unsigned char)c & 15];
        } else {
            out += c;
        }
    }
    return out;
}
std::string unescaped(std::string_view text) {
    auto digit = [](char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string journalHeaderLine(std::string_view description) {
    return std::string(kStepHeader) + escaped(description) + "\n";
}

std::string journalEntryLine(const JournalEntry& entry) {
    return escaped(entry.kept) + "\t" + (entry.existed ? "P" : "A") + "\t" + escaped(entry.name) + "\n";
}

std::optional<JournalIndex> parseJournalStep(std::string_view bytes) {
    JournalIndex index;
    bool header = false;
    size_t start = 0;
    for (size_t end = bytes.find('\n'); end != std::string_view::npos; start = end + 1, end = bytes.find('\n', start)) {
        const std::string_view line = bytes.substr(start, end - start);
        if (!header) {
            if (!line.starts_with(kStepHeader)) return std::nullopt;
            index.description = unescaped(line.substr(kStepHeader.size()));
            header = true;
            continue;
        }
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) continue;  // not a line this editor writes
        const std::string_view mark = line.substr(tab1 + 1, tab2 - tab1 - 1);
        if (mark != "P" && mark != "A") continue;
        JournalEntry entry{unescaped(line.substr(0, tab1)), mark == "P", unescaped(line.substr(tab2 + 1))};
        // A kept file is a number of the journal folder, never a path: nothing
        // elsewhere can be moved into the theme by a journal a theme brings along.
        const bool number = !entry.kept.empty() && entry.kept.size() < 10 &&
                            std::all_of(entry.kept.begin(), entry.kept.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!number || entry.name.empty()) continue;
        index.entries.push_back(std::move(entry));
    }
    if (!header) return std::nullopt;
    return index;
}

namespace {

[[noreturn]] void failKeep(const std::string& path, int error) {
    throw FileError("cannot write " + path + ": the step cannot be kept safe: " + std::strerror(error));
}

bool appendLine(int folder, const std::string& line) {
    int fd = ::openat(folder, kStepFile, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool whole = ::write(fd, line.data(), line.size()) == ssize_t(line.size()) && fileCalls().fsync(fd) == 0;
    ::close(fd);
    return whole;
}

std::string rootFolderOf(const std::string& path) {
    std::string root = writeRootOf(path);
    if (!root.empty()) return root;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The journal folder of `root`, made afresh for a step and locked for as
// long as the step runs (the lock goes with the process, so a folder whose
// lock can be taken is a step cut off). One left by a step cut off is put
// back first; one in use by another running editor stops the write.
int openJournalFolder(const std::string& root, const std::string& path) {
    const std::string name(kJournalFolder);
    for (int attempt = 0;; ++attempt) {
        int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (rootFd < 0) failKeep(path, errno);
        const bool made = ::mkdirat(rootFd, name.c_str(), 0700) == 0;
        if (!made && errno != EEXIST) {
            const int e = errno;
            ::close(rootFd);
            failKeep(path, e);
        }
        const int folder = ::openat(rootFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = errno;
        fileCalls().syncFolder(rootFd);
        ::close(rootFd);
        if (folder < 0) failKeep(path, e);
        if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
            ::close(folder);
            throw FileError("cannot write " + path + ": another program is changing the files of " + root +
                            " at this moment (" + name + " is in use); try again when it is done");
        }
        if (made) return folder;
        ::close(folder);
        if (attempt > 0) failKeep(path, EEXIST);
        recoverInterruptedStep(root);  // a step cut off: its files go back before this one starts
    }
}

}  // namespace

void ChangeJournal::keepOnDisk(int folder, const std::string& path, const std::string& name, bool exists) {
    const std::string root = rootFolderOf(path);
    OnDisk& disk = onDisk_[root];
    if (std::find(disk.kept.begin(), disk.kept.end(), path) != disk.kept.end()) return;  // its first state is kept
    if (disk.folder < 0) {
        disk.folder = openJournalFolder(root, path);
        disk.root = root;
        const std::string description = open_ ? open_->description : undoDescription_;
        if (!appendLine(disk.folder, journalHeaderLine(description))) failKeep(path, errno);
    }
    const std::string number = std::to_string(++disk.entries);
    if (exists && ::linkat(folder, name.c_str(), disk.folder, number.c_str(), 0) != 0) {
        // No hard links here (or another medium): a copy of the bytes.
        std::optional<std::string> bytes = readFileIfExists(path);
        int fd = ::openat(disk.folder, number.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) failKeep(path, errno);
        const std::string& b = bytes ? *bytes : std::string();
        bool whole = ::write(fd, b.data(), b.size()) == ssize_t(b.size()) && fileCalls().fsync(fd) == 0;
        ::close(fd);
        if (!whole) failKeep(path, errno ? errno : EIO);
    }
    const std::string relative = path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
    if (!appendLine(disk.folder, journalEntryLine({number, exists, relative})) ||
        fileCalls().syncFolder(disk.folder) != 0)
        failKeep(path, errno ? errno : EIO);
    disk.kept.push_back(path);
}

void ChangeJournal::finishOnDisk() {
    for (auto& [root, disk] : onDisk_) {
        if (disk.folder < 0) continue;
        // The step file goes first: without it the folder is no cut-off step.
        ::unlinkat(disk.folder, kStepFile, 0);
        fileCalls().syncFolder(disk.folder);
        for (int n = 1; n <= disk.entries; ++n) ::unlinkat(disk.folder, std::to_string(n).c_str(), 0);
        ::close(disk.folder);
        if (int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); rootFd >= 0) {
            ::unlinkat(rootFd, std::string(kJournalFolder).c_str(), AT_REMOVEDIR);
            ::close(rootFd);
        }
    }
    onDisk_.clear();
}

std::optional<InterruptedStep> recoverInterruptedStep(const std::string& folder) {
    std::string root = folder;
    if (root.empty() || root.back() != '/') root += '/';
    const std::string journal = root + std::string(kJournalFolder) + "/";
    struct stat info {};
    if (::lstat(journal.substr(0, journal.size() - 1).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;  // none, or not ours: a link or a file under the name
    // A step under way in a running editor holds the folder's lock: it is left to finish.
    const int lock = ::open(journal.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) return std::nullopt;
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) return std::nullopt;
    std::optional<std::string> index;
    try {
        index = readFileIfExists(journal + kStepFile);
    } catch (const FileError&) {
        return std::nullopt;  // not ours: a folder or the like under the name
    }
    // Only a real folder of the theme is cleared: a link under the name (a
    // theme is a stranger's) is left alone, and so is what it points to.
    auto removeJournal = [&] {
        const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (rootFd < 0) return;
        const std::string name(kJournalFolder);
        const int dirFd = ::openat(rootFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (DIR* dir = dirFd >= 0 ? ::fdopendir(dirFd) : nullptr) {
            std::vector<std::string> names;
            while (const dirent* entry = ::readdir(dir))
                if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            for (const std::string& entry : names) ::unlinkat(::dirfd(dir), entry.c_str(), 0);
            ::closedir(dir);
            ::unlinkat(rootFd, name.c_str(), AT_REMOVEDIR);
        } else if (dirFd >= 0) {
            ::close(dirFd);
        }
        ::close(rootFd);
    };
    if (!index) {
        removeJournal();  // a step that ended, cut off while its folder went
        return std::nullopt;
    }
    std::optional<JournalIndex> parsed = parseJournalStep(*index);
    if (!parsed) {
        // Cut off while its first line was written: nothing was changed yet.
        if (index->find('\n') == std::string::npos) removeJournal();
        return std::nullopt;  // else not a journal of this editor: left as it is
    }
    InterruptedStep step;
    step.description = parsed->description;
    const std::vector<JournalEntry>& entries = parsed->entries;
    if (entries.empty()) {
        removeJournal();  // cut off before its first change: nothing to put back
        return std::nullopt;
    }
    const int journalFd = ::open(journal.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (journalFd < 0) throw FileError("cannot read " + journal + ": " + std::strerror(errno));
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closeJournal{journalFd};
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const std::string path = root + e->name;
        if (e->existed) {
            // The kept file goes back under its name in one rename (the jail decides where).
            WritePlace place = placeForWrite(path, FinalLink::Follow);
            if (::renameat(journalFd, e->kept.c_str(), place.folder(), place.name().c_str()) != 0 && errno != ENOENT)
                throw FileError("cannot put back " + path + ": " + std::strerror(errno));
            fileCalls().syncFolder(place.folder());
        } else {
            // Made by the step: it goes (the jail decides where; the journal keeps no record of its own work).
            WritePlace place = placeForWrite(path, FinalLink::Keep);
            if (place.exists() && ::unlinkat(place.folder(), place.name().c_str(), 0) != 0 && errno != ENOENT)
                throw FileError("cannot remove " + path + ": " + std::strerror(errno));
        }
        step.files.push_back(e->name);
    }
    removeJournal();
    return step;
}

ChangeJournal& changeJournal() {
    static ChangeJournal journal;
    return journal;
}

}  // namespace kae::ini
