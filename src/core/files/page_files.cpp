/*
 * Remembers what each page file looked like when it was read and later tells which ones differ.
 * Readers and writers report through the static note methods, which go to the innermost living
 * PageFiles; a Recording decides when reads are kept. changedOutside compares size and time first
 * and reads the bytes again when those differ. The section given to the Recording stays in force
 * afterwards, since later stamps hash the same section. Nothing here takes a lock.
 */
#include "core/files/page_files.h"

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <utility>

#include "core/error.h"
#include "core/files/atomic_file.h"

namespace kae::ini {

namespace {

PageFiles* active = nullptr;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool endsWithIni(const std::string& path) {
    return path.size() >= 4 && sameIgnoringCase(std::string_view(path).substr(path.size() - 4), ".ini");
}

using Times = PageFiles::OwnChange;

}  // namespace

PageFiles::OwnChange PageFiles::timesOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    // One count of nanoseconds, so 5 s and 20 ns become 5000000020 and times compare as single
    // numbers.
    return {true, uint64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

uint64_t hashBytes(std::string_view bytes) {
    // The library's hash reads words at a time: a page of a large theme file
    // is loaded without a noticeable second pass. Stamps live in one run only.
    return uint64_t(std::hash<std::string_view>{}(bytes));
}

uint64_t sectionHash(std::string_view bytes, std::string_view section) {
    uint64_t hash = 0;
    bool inside = false;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        const std::string_view text = trimmed(line);
        if (!text.empty() && text.front() == '[') {
            const size_t close = text.find(']');
            // A header without ']' ends the section before it and opens none. Spaces inside the
            // brackets do not count: "[ Foo ]" matches "foo".
            inside = close != std::string_view::npos && sameIgnoringCase(trimmed(text.substr(1, close - 1)), section);
            if (inside) hash = hash * 31 + 1;  // a section that is there, even empty, differs from none
        } else if (inside) {
            // The line goes in untrimmed, so blank lines, indentation and a '\r' at the end all
            // change the hash.
            hash = (hash ^ hashBytes(line)) * 1099511628211ull;  // in order: moved lines count
        }
        start = end + 1;
    }
    return hash;
}

PageFiles::PageFiles() : outer_(active) { active = this; }
PageFiles::~PageFiles() {
    // Windows may close in any order: this one is unlinked where it stands.
    for (PageFiles** p = &active; *p; p = &(*p)->outer_)
        if (*p == this) {
            *p = outer_;
            break;
        }
}

// Reads are kept in the innermost PageFiles, so a Recording on an outer one forgets its files and
// gathers none. `files` must outlive it.
PageFiles::Recording::Recording(PageFiles& files, std::string section) : files_(files) {
    files_.files_.clear();
    files_.section_ = std::move(section);
    files_.recording_ = true;
}
PageFiles::Recording::~Recording() { files_.recording_ = false; }

FileStamp PageFiles::stampOf(const std::string& path, std::string_view bytes) const {
    const Times times = timesOf(path);
    FileStamp stamp{times.exists, times.size, times.modifiedNs, hashBytes(bytes), 0};
    stamp.sectionHash = endsWithIni(path) ? sectionHash(bytes, section_) : stamp.hash;
    return stamp;
}

void PageFiles::noteRead(const std::string& path, std::string_view bytes) {
    // A file read twice keeps the later stamp.
    if (active && active->recording_) active->files_[path] = active->stampOf(path, bytes);
}

void PageFiles::noteWritten(const std::string& path, std::string_view bytes) {
    if (!active) return;
    active->ownChanges_[path] = timesOf(path);
    auto found = active->files_.find(path);
    // Only a file already remembered is stamped again; writing another one does not make it the
    // page's.
    if (found != active->files_.end()) found->second = active->stampOf(path, bytes);
}

void PageFiles::noteRemoved(const std::string& path) {
    if (!active) return;
    active->ownChanges_[path] = OwnChange{};
    active->files_.erase(path);
}

std::map<std::string, PageFiles::OwnChange> PageFiles::takeOwnChanges() { return std::exchange(ownChanges_, {}); }

std::vector<PageFiles::Change> PageFiles::changedOutside() {
    std::vector<Change> changes;
    for (auto& [path, stamp] : files_) {
        const Times times = timesOf(path);
        // The cheap test: a file whose size and time both stand is not read.
        if (times.exists == stamp.exists && times.size == stamp.size && times.modifiedNs == stamp.modifiedNs) continue;
        std::optional<std::string> bytes;
        try {
            bytes = readFileIfExists(path);
        } catch (const FileError&) {
            // Unreadable now: changed all the same.
        }
        if (!bytes) {
            // A file that had no stamp of existence and still gives no bytes is no change.
            if (stamp.exists) changes.push_back({path, true});
            continue;
        }
        FileStamp now = stampOf(path, *bytes);
        // The new time is kept, so the next call passes this file without reading it.
        if (stamp.exists && now.hash == stamp.hash) {
            stamp = now;  // touched, not changed
            continue;
        }
        // Outside INI files the section hash is the whole hash, so a change of bytes there counts
        // as a change of the section. So does a file that has newly appeared.
        changes.push_back({path, !stamp.exists || now.sectionHash != stamp.sectionHash});
    }
    return changes;
}

void PageFiles::restamp() {
    for (auto& [path, stamp] : files_) {
        std::optional<std::string> bytes;
        try {
            bytes = readFileIfExists(path);
        } catch (const FileError&) {
        }
        // A file that is missing or cannot be read gets the empty stamp, so it is reported once it
        // can be read.
        stamp = bytes ? stampOf(path, *bytes) : FileStamp{};
    }
}

std::vector<std::string> PageFiles::paths() const {
    std::vector<std::string> paths;
    for (const auto& entry : files_) paths.push_back(entry.first);
    return paths;
}

}  // namespace kae::ini
