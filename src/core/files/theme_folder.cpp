#include "core/files/theme_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "core/files/atomic_file.h"

namespace fs = std::filesystem;

namespace kae::theme {

namespace {
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> splitName(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (isSeparator(c)) {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// The names of the folders looked into, folded once. A name a theme does not
// hold (a calendar without its file) is looked up at every drawing; listing
// the folder each time made drawing quadratic in the size of the theme. A
// folder is listed again when its change time or identity moves, and the
// files this process replaces or removes through the stores are put in or
// taken out as they are written, so the index is never behind the editor's
// own writes, even within one tick of the file system's clock.
// A folder's path as the index knows it: normal, without a trailing '/'.
std::string folderKey(const fs::path& folder) {
    std::string key = folder.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

class NameIndex {
public:
    // The real name of the entry of `folder` named `name` without regard to
    // case (among several, the least in byte order), or nullopt.
    std::optional<std::string> find(const fs::path& path, std::string_view name) {
        const std::string folder = folderKey(path);
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
        std::lock_guard lock(mutex_);
        Folder& names = current(folder, info);
        auto found = names.byFolded.find(toLowerAscii(name));
        if (found == names.byFolded.end()) return std::nullopt;
        return found->second;
    }

    // `path` was replaced or removed by this process: its name goes in or out.
    void noteChanged(const std::string& path) {
        fs::path file(path);
        const std::string folder = folderKey(file.parent_path());
        std::lock_guard lock(mutex_);
        auto known = folders_.find(folder);
        if (known == folders_.end()) return;
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) {
            folders_.erase(known);
            return;
        }
        Folder& names = known->second;
        std::string name = file.filename().string();
        std::string folded = toLowerAscii(name);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(file, ec))) {
            auto [at, added] = names.byFolded.emplace(folded, name);
            if (!added && name < at->second) at->second = name;
        } else if (auto at = names.byFolded.find(folded); at != names.byFolded.end() && at->second == name) {
            // Another name of the same letters may remain: the folder is listed again.
            names.byFolded.erase(at);
            names.stamp = {};
        }
        if (names.stamp.inode) names.stamp = stampOf(info);
    }

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        timespec changed{};
        bool operator==(const Stamp& o) const {
            return device == o.device && inode == o.inode && changed.tv_sec == o.changed.tv_sec &&
                   changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    struct Folder {
        Stamp stamp;
        std::unordered_map<std::string, std::string> byFolded;
    };
    static Stamp stampOf(const struct stat& info) { return {info.st_dev, info.st_ino, info.st_mtim}; }

    Folder& current(const std::string& folder, const struct stat& info) {
        Stamp stamp = stampOf(info);
        auto known = folders_.find(folder);
        if (known != folders_.end() && known->second.stamp == stamp) return known->second;
        if (known == folders_.end() && folders_.size() >= kMostFolders) folders_.clear();
        Folder& names = folders_[folder];
        names.stamp = stamp;
        names.byFolded.clear();
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                std::string_view name = entry->d_name;
                if (name == "." || name == "..") continue;
                auto [at, added] = names.byFolded.emplace(toLowerAscii(name), name);
                if (!added && name < at->second) at->second = name;
            }
            ::closedir(dir);
        }
        return names;
    }

    static constexpr size_t kMostFolders = 256;
    std::mutex mutex_;
    std::unordered_map<std::string, Folder> folders_;
};

NameIndex& nameIndex() {
    static NameIndex index;
    return index;
}

// The stores tell the index of every file they replace or remove.
[[maybe_unused]] const bool kIndexListens = (ini::setFileChangeListener([](const std::string& path) { nameIndex().noteChanged(path); }), true);
}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(lowerAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(lowerAscii(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return toLowerAscii(text).find(toLowerAscii(part)) != std::string::npos;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool samePath(std::string_view a, std::string_view b) {
    auto canonical = [](std::string_view p) {
        std::string out;
        for (char c : p) out += isSeparator(c) ? '/' : lowerAscii(c);
        while (out.size() > 1 && out.back() == '/') out.pop_back();
        return out;
    };
    return canonical(a) == canonical(b);
}

std::string normaliseFolderPath(std::string_view path, std::string_view workingDir) {
    std::string text;
    for (char c : path) {
        if (c == '\0') break;  // the path ends at the first NUL
        text += c == '#' ? ' ' : (c == '\\' ? '/' : c);
    }
    fs::path p(text);
    if (p.is_relative()) p = fs::path(std::string(workingDir)) / p;
    std::string out = p.lexically_normal().generic_string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

std::optional<std::string> resolveFile(std::string_view folder, std::string_view storedName, bool allowOutside) {
    std::vector<std::string> parts = splitName(storedName);
    if (parts.empty()) return std::nullopt;
    bool absolute = !storedName.empty() && isSeparator(storedName.front());
    bool climbs = std::any_of(parts.begin(), parts.end(), [](const std::string& s) { return s == ".."; });
    if ((absolute || climbs) && !allowOutside) return std::nullopt;

    fs::path current = absolute ? fs::path("/") : fs::path(std::string(folder));
    std::error_code ec;
    for (const std::string& part : parts) {
        if (part == "." || part == "..") {
            current /= part;
            continue;
        }
        fs::path exact = current / part;
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        std::optional<std::string> found = nameIndex().find(current, part);
        if (!found) return std::nullopt;
        current /= *found;
    }
    return current.lexically_normal().string();
}

std::string themeFilePath(std::string_view folder, std::string_view storedName) {
    if (auto found = resolveFile(folder, storedName)) return *found;
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    for (char c : storedName) out += c == '\\' ? '/' : c;
    return out;
}

std::vector<std::string> listFiles(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(std::string(folder)), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (lessIgnoringCase(a, b)) return true;
        if (lessIgnoringCase(b, a)) return false;
        return a < b;  // names equal without case: a fixed order all the same
    });
    return names;
}

std::vector<std::string> listFiles(std::string_view folder, std::string_view prefix, std::string_view suffix) {
    std::vector<std::string> names;
    for (std::string& name : listFiles(folder))
        if (name.size() >= prefix.size() + suffix.size() && startsWithIgnoringCase(name, prefix) &&
            endsWithIgnoringCase(name, suffix))
            names.push_back(std::move(name));
    return names;
}

bool fileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(std::string(path)), ec);
}

}  // namespace kae::theme
