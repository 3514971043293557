/*
 * Turns a path to be written into an open folder and a file name beneath one of the registered
 * roots, or throws. WriteRoot objects form a chain guarded by rootsLock, and placeForWrite takes a
 * copy of it, picks the deepest root that holds the path and checks the name as text. It then
 * tries openDirectly, and Walk resolves what that leaves, part by part. The WritePlace it returns
 * owns the folder's descriptor, so the caller can write relative to that folder without resolving
 * the path again. Reading has its own entry, which opens regular files only.
 */
#include "core/files/theme_jail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "core/files/file_calls.h"

namespace kae::ini {

namespace {

// Guards `innermost` and the outer_ links of every root in the chain.
std::mutex rootsLock;
WriteRoot* innermost = nullptr;  // the last registered; each points to the one before

constexpr int kMostLinks = 40;  // as the kernel allows on one path

std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Only puts the working folder in front; "." and ".." stay in the text for the later checks.
// Without a working folder the path is taken from "/".
std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return "/" + path;
    return std::string(cwd) + "/" + path;
}

bool startsWithFolder(const std::string& path, const std::string& folder) {
    // "/" needs its own case: the test below would look for a second '/' right after it.
    if (folder == "/") return !path.empty() && path.front() == '/';
    // The character after the folder must be a '/', so "/x/theme2/a" does not count as lying in
    // "/x/theme".
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The parts of a stored path: '/' and '\' both separate them, as in theme
// names (a link's own target is the system's: '/' alone).
std::deque<std::string> partsOf(std::string_view rest, bool backslashSeparates = true) {
    // Empty parts are dropped: "a//b\c" gives a, b, c, and a '/' at either end adds nothing.
    std::deque<std::string> parts;
    std::string part;
    for (char c : rest) {
        if (c == '/' || (backslashSeparates && c == '\\')) {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

std::string lexical(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

struct Root {
    std::string folder;  // absolute, without a trailing '/' (but "/" itself)
    std::string role;
    std::string onlyFile;  // empty: any file below the folder
};

// Every registered root that is not empty, innermost first.
std::vector<Root> registeredRoots() {
    std::vector<Root> roots;
    std::lock_guard<std::mutex> lock(rootsLock);
    // The roots' folder functions run while the lock is held. The mutex is not recursive, so such
    // a function must not create or end a WriteRoot or ask for a place to write.
    for (WriteRoot* r = innermost; r; r = r->outer()) {
        std::string folder = r->folder();
        if (!folder.empty()) roots.push_back({withoutTrailingSlashes(absolute(folder)), r->role(), r->onlyFile()});
    }
    return roots;
}

// "the theme folder /x/theme/", as messages name a root.
std::string describeRoot(const Root& root) { return root.role + " " + root.folder + (root.folder == "/" ? "" : "/"); }

[[noreturn]] void refuse(const std::string& text) { throw OutsideWriteError("Refused to write " + text); }

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Owns one descriptor and closes it at the end; -1 means none. The move operations rule out
// copies, so no descriptor is closed twice.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd >= 0) ::close(fd);
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// A descriptor of the folder to write in: readable where the user may read
// it (so that it can be synced), else a path descriptor.
int usableFolder(Fd& pathFd) {
    // Opening "." from the descriptor reaches the same folder even if its path has been renamed
    // meanwhile. On success the path descriptor stays with `pathFd`, which closes it.
    int readable = ::openat(pathFd.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return readable >= 0 ? readable : pathFd.release();
}

// The walk of one path beneath its root: each part is opened from the folder
// before it without following links; a link is read and its parts walked in
// its place; ".." goes back one folder and never above the root.
class Walk {
public:
    Walk(const Root& root, std::string storedName, std::string path)
        : root_(root), stored_(std::move(storedName)), path_(std::move(path)) {}

    // folders_ holds the open folders from the root down and names_ the names of those below the
    // root, so folders_ is one longer than names_ whenever a part is taken. Both must grow and
    // shrink together, or currentPath would name another folder than top().
    WritePlace run(std::deque<std::string> parts, FinalLink finalLink) {
        Fd rootFd(::open(root_.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (rootFd.fd < 0) failFile(root_.folder, errno);
        char real[PATH_MAX];
        // Needed only to recognise absolute link targets. If it fails, rootReal_ stays empty and
        // belowRoot passes over it.
        if (::realpath(root_.folder.c_str(), real)) rootReal_ = real;
        folders_.push_back(std::move(rootFd));
        int links = 0;
        while (!parts.empty()) {
            std::string part = std::move(parts.front());
            parts.pop_front();
            const bool last = parts.empty();
            if (part == ".") {
                if (last) refuseKind(S_IFDIR);
                continue;
            }
            // Going back means dropping the last descriptor, not opening "..", so the walk returns
            // to the folder it came through even if that one was moved meanwhile.
            if (part == "..") {
                if (folders_.size() == 1) refuseOutside(lexical(currentPath() + "/../" + join(parts)));
                folders_.pop_back();
                names_.pop_back();
                if (last) refuseKind(S_IFDIR);
                continue;
            }
            struct stat info {};
            if (::fstatat(top(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                // Only the last part may be missing, as the file to be created. A missing folder
                // on the way is an error, and none is made here.
                if (errno == ENOENT && last) return place(part, false, 0, false);
                failFile(currentPath() + "/" + part, errno);
            }
            // A link in the middle of the path is followed whatever finalLink says; that choice
            // concerns the last part alone.
            if (S_ISLNK(info.st_mode) && (!last || finalLink == FinalLink::Follow)) {
                if (++links > kMostLinks) refuse(stored_ + ": it passes through too many links.");
                std::string target = readLink(part);
                const std::string linkPath = currentPath() + "/" + part;
                if (!target.empty() && target.front() == '/') {
                    std::optional<std::string> below = belowRoot(target);
                    if (!below) refuseLink(linkPath, lexical(target + (parts.empty() ? "" : "/" + join(parts))));
                    // An absolute target starts again from the root, so every folder below it is
                    // closed. linkPath had to be built before this, while names_ still told where
                    // the link stands.
                    folders_.resize(1);
                    names_.clear();
                    target = *below;
                }
                std::deque<std::string> expanded = partsOf(target, false);
                // Pushed back to front so that they come out in order: a link to "a/b" with "c"
                // still to come leaves a, b, c.
                for (auto p = expanded.rbegin(); p != expanded.rend(); ++p) parts.push_front(*p);
                if (expanded.empty() && last) refuseKind(S_IFDIR);
                // Kept for the messages: a later climb above the root is blamed on the last link
                // followed.
                linkTrail_.push_back(linkPath);
                continue;
            }
            if (last) {
                // Reached only when the final link is not to be followed: the place is then the
                // link itself, whatever it points to.
                if (S_ISLNK(info.st_mode)) return place(part, true, info.st_mode, true);
                if (!S_ISREG(info.st_mode)) refuseKind(info.st_mode);
                return place(part, true, info.st_mode, false);
            }
            if (!S_ISDIR(info.st_mode)) failFile(currentPath() + "/" + part, ENOTDIR);
            // If the part became a link since the fstatat above, O_NOFOLLOW with O_DIRECTORY makes
            // this fail instead of passing through it.
            Fd next(::openat(top(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (next.fd < 0) failFile(currentPath() + "/" + part, errno);
            folders_.push_back(std::move(next));
            names_.push_back(part);
        }
        refuseKind(S_IFDIR);  // the path names the root itself
    }

private:
    int top() const { return folders_.back().fd; }

    // Built from the folders really entered, so links that were followed appear as their targets
    // and not under their own names.
    std::string currentPath() const {
        std::string path = root_.folder == "/" ? std::string() : root_.folder;
        for (const std::string& n : names_) path += "/" + n;
        return path.empty() ? "/" : path;
    }

    static std::string join(const std::deque<std::string>& parts) {
        std::string text;
        for (const std::string& p : parts) text += (text.empty() ? "" : "/") + p;
        return text;
    }

    std::string readLink(const std::string& part) {
        char target[PATH_MAX];
        ssize_t size = ::readlinkat(top(), part.c_str(), target, sizeof target - 1);
        if (size < 0) failFile(currentPath() + "/" + part, errno);
        // readlinkat writes no terminating NUL, so the length has to come from its result.
        return std::string(target, size_t(size));
    }

    // The rest of an absolute link target below the root, as written or as
    // the root really lies; nullopt when it lies elsewhere.
    std::optional<std::string> belowRoot(const std::string& target) const {
        // With a root given as "/x/theme" that really lies at "/mnt/t", targets "/x/theme/a" and
        // "/mnt/t/a" both give "/a". A ".." in the rest is kept and judged by the walk.
        for (const std::string& folder : {root_.folder, rootReal_}) {
            if (folder.empty() || !startsWithFolder(target, folder)) continue;
            return folder == "/" ? target : target.substr(folder.size());
        }
        return std::nullopt;
    }

    WritePlace place(const std::string& name, bool exists, mode_t mode, bool link) {
        // Takes the descriptor out of folders_, so this must be the walk's last step. The path
        // below still comes out right because it is built from names_.
        Fd folder = std::move(folders_.back());
        const std::string path = currentPath() + "/" + name;
        return WritePlace(usableFolder(folder), name, path, exists, mode, link);
    }

    [[noreturn]] void refuseOutside(const std::string& pointsTo) {
        if (linkTrail_.empty()) refuse(stored_ + ": it leads to " + pointsTo + ", outside " + describeRoot(root_) + ".");
        refuseLink(linkTrail_.back(), pointsTo);
    }
    [[noreturn]] void refuseLink(const std::string& link, const std::string& pointsTo) {
        // The link is shown relative to the root, in the form stored_ has, so that the comparison
        // below can tell whether the link is the file itself or stands on the way.
        std::string shown = startsWithFolder(link, root_.folder) && root_.folder != "/"
                                ? link.substr(root_.folder.size() + 1)
                                : link;
        std::string via = shown == stored_ ? "it is a link" : "it passes through the link " + shown;
        refuse(stored_ + ": " + via + " to " + pointsTo + ", outside " + describeRoot(root_) + ".");
    }
    [[noreturn]] void refuseKind(mode_t mode) { refuse(stored_ + ": it is " + kindOf(mode) + ", not a regular file."); }
    // A folder on the way that is missing or cannot be opened: the path as the caller gave it.
    [[noreturn]] void failFile(const std::string&, int error) const {
        throw FileError("cannot write " + path_ + ": " + std::strerror(error));
    }

    const Root& root_;
    std::string stored_, path_;
    std::string rootReal_;
    std::vector<Fd> folders_;
    std::vector<std::string> names_;
    std::vector<std::string> linkTrail_;
};

// The fast way where the kernel resolves beneath a folder itself: the folder
// of the file is opened in one call that fails on any link or climb; the
// walk above takes over whenever it does not simply succeed.
std::optional<WritePlace> openDirectly(const Root& root, const std::deque<std::string>& parts, FinalLink finalLink) {
    if (parts.empty()) return std::nullopt;
    std::string folderPart;
    // The last part is left out, as it is the file's name. For a, b, c.png the folder part is
    // "a/b".
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == ".." || parts[i] == ".") return std::nullopt;
        folderPart += (folderPart.empty() ? "" : "/") + parts[i];
    }
    const std::string& name = parts.back();
    if (name == ".." || name == ".") return std::nullopt;
    Fd rootFd(::open(root.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.fd < 0) return std::nullopt;
    Fd folder(folderPart.empty() ? ::openat(rootFd.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                 : fileCalls().openBeneath(rootFd.fd, folderPart.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0) return std::nullopt;
    struct stat info {};
    bool exists = ::fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    // Only "no such file" means a file to be created; any other failure goes to the walk.
    if (!exists && errno != ENOENT) return std::nullopt;
    if (exists && S_ISLNK(info.st_mode) && finalLink == FinalLink::Follow) return std::nullopt;
    if (exists && !S_ISLNK(info.st_mode) && !S_ISREG(info.st_mode)) return std::nullopt;
    std::string path = (root.folder == "/" ? "" : root.folder) + "/" + (folderPart.empty() ? "" : folderPart + "/") + name;
    return WritePlace(folder.release(), name, path, exists, exists ? info.st_mode : 0, exists && S_ISLNK(info.st_mode));
}

}  // namespace

// A fixed folder becomes a function that returns it, so both kinds of root are handled alike.
WriteRoot::WriteRoot(std::string folder, std::string role)
    : WriteRoot([folder = std::move(folder)] { return folder; }, std::move(role)) {}

// The function is kept and asked again whenever the roots are listed, so a root follows a folder
// that changes while it is registered.
WriteRoot::WriteRoot(std::function<std::string()> folder, std::string role)
    : source_(std::move(folder)), role_(std::move(role)) {
    std::lock_guard<std::mutex> lock(rootsLock);
    outer_ = innermost;
    innermost = this;
}

WriteRoot::WriteRoot(std::function<std::string()> file, std::string role, OneFile)
    : WriteRoot(std::move(file), std::move(role)) {
    fileOnly_ = true;
}

// For a root of one file the function gives the file's path: "/x/a.ini" makes the folder "/x/" and
// onlyFile "a.ini". A path without '/' gives an empty folder, and registeredRoots leaves such a
// root out.
std::string WriteRoot::folder() const {
    std::string path = source_();
    if (!fileOnly_) return path;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WriteRoot::onlyFile() const {
    if (!fileOnly_) return {};
    std::string path = source_();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

WriteRoot::~WriteRoot() {
    std::lock_guard<std::mutex> lock(rootsLock);
    // Roots usually end in the reverse order; one that outlives a later one is unlinked where it stands.
    for (WriteRoot** r = &innermost; *r; r = &(*r)->outer_)
        if (*r == this) {
            *r = outer_;
            break;
        }
}

namespace {
// The path is absolute, so a '/' is always found. A file directly in "/" has it at 0, where substr
// would give an empty folder.
std::string folderOfFile(const std::string& file) {
    std::string path = absolute(file);
    size_t slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

// The whole folder of the chosen file is a root for as long as this object lives, not just that
// file.
ChosenFileFolder::ChosenFileFolder(const std::string& chosenFile, std::string role)
    : root_(folderOfFile(chosenFile), std::move(role)) {}

// Takes over `folder` and closes it in the destructor.
WritePlace::WritePlace(int folder, std::string name, std::string path, bool exists, mode_t mode, bool link)
    : folder_(folder), name_(std::move(name)), path_(std::move(path)), exists_(exists), mode_(mode), link_(link) {}

WritePlace::~WritePlace() {
    if (folder_ >= 0) ::close(folder_);
}

WritePlace::WritePlace(WritePlace&& o) noexcept
    : folder_(o.folder_), name_(std::move(o.name_)), path_(std::move(o.path_)), exists_(o.exists_), mode_(o.mode_),
      link_(o.link_) {
    // The moved-from place must let go of the descriptor, or both destructors would close it.
    o.folder_ = -1;
}

WritePlace& WritePlace::operator=(WritePlace&& o) noexcept {
    if (this != &o) {
        if (folder_ >= 0) ::close(folder_);
        folder_ = o.folder_;
        o.folder_ = -1;
        name_ = std::move(o.name_);
        path_ = std::move(o.path_);
        exists_ = o.exists_;
        mode_ = o.mode_;
        link_ = o.link_;
    }
    return *this;
}

std::string WritePlace::folderPath() const {
    size_t slash = path_.find_last_of('/');
    return slash == 0 ? "/" : path_.substr(0, slash);
}

WritePlace placeForWrite(const std::string& path, FinalLink finalLink) {
    const std::string full = absolute(path);
    std::vector<Root> roots = registeredRoots();
    const Root* root = nullptr;
    // The longest folder wins, so a root inside another one decides for its own files. Between
    // equal folders the innermost stays, as it comes first and only a longer one replaces it.
    for (const Root& r : roots)
        if (startsWithFolder(full, r.folder) && (!root || r.folder.size() > root->folder.size())) root = &r;
    // Static because `root` may point to it while Walk holds a reference.
    static const Root kAnywhere{"/", "the file system", ""};
    if (roots.empty()) root = &kAnywhere;
    if (!root) refuse(path + ": it lies outside " + describeRoot(roots.front()) + ".");
    // Compared as text, so "/x/./a.ini" is refused where only "/x/a.ini" may be written.
    if (!root->onlyFile.empty() && full != root->folder + "/" + root->onlyFile)
        refuse(path + ": only " + root->onlyFile + " is written in " + describeRoot(*root) + ".");

    // The path without its root and the '/' after it, for messages. When the path is the root
    // folder itself, size + 1 lies past its end and substr would throw; min makes it empty.
    const std::string stored = root->folder == "/" ? full : full.substr(std::min(full.size(), root->folder.size() + 1));
    std::deque<std::string> parts = partsOf(std::string_view(full).substr(root->folder == "/" ? 0 : root->folder.size()));
    // A name that climbs out as written ("c\..\..\esc.vcal") is refused as the
    // theme's author meant it, whether or not the folders it names exist here.
    int depth = 0;
    for (const std::string& part : parts) {
        // Counts how deep the name stands below the root. For "c\..\..\esc.vcal" it goes 1, 0, -1
        // and is refused at the second "..", before any folder is opened.
        depth += part == ".." ? -1 : part == "." ? 0 : 1;
        if (depth < 0) {
            std::string written = root->folder;
            for (const std::string& p : parts) written += "/" + p;
            refuse(stored + ": it leads to " + lexical(written) + ", outside " + describeRoot(*root) + ".");
        }
    }
    if (std::optional<WritePlace> direct = openDirectly(*root, parts, finalLink)) return std::move(*direct);
    // When the path names the root itself, `stored` is empty and the messages show the caller's
    // path instead.
    return Walk(*root, stored.empty() ? path : stored, path).run(std::move(parts), finalLink);
}

// Returns a descriptor that the caller must close, or -1 when the file does not exist; every other
// failure throws.
int openRegularFileToRead(const std::string& path) {
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once instead of waiting, so
    // that the check below can turn it down. O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return -1;
        throw FileError("cannot read " + path + ": " + std::strerror(errno));
    }
    struct stat info {};
    // The open descriptor is examined and not the path, so the answer holds for the very file that
    // will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const mode_t mode = info.st_mode;
        ::close(fd);
        throw FileError("cannot read " + path + ": it is " + kindOf(mode) + ", not a regular file");
    }
    // Reads of a regular file never block; the flag goes so that nothing else sees it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Gives the deepest root's folder with a '/' at its end, or an empty text when no root holds the
// path. Links are not resolved here: the path is judged as written.
std::string writeRootOf(const std::string& path) {
    const std::string full = absolute(path);
    std::string best;
    // The + 1 counts the '/' that `best` already carries, so equal folders compare equal:
    // "/x/theme" counts 9, as "/x/theme/" does.
    for (const Root& r : registeredRoots())
        if (startsWithFolder(full, r.folder) && r.folder.size() + 1 > best.size()) best = r.folder == "/" ? "/" : r.folder + "/";
    return best;
}

}  // namespace kae::ini
