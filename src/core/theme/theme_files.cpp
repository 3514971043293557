/*
 * Builds the paths of a theme's files, names the folders the editor may write in, and copies a
 * whole theme folder. The copy passes through one chain: copyThemeFolder checks source and target,
 * makes a temporary folder beside the target, lets FolderCopy walk the tree from open descriptors,
 * and renames the result into place. The steps that change the disk during the walk mostly go
 * through ini::fileCalls(), so their failures arrive as errno values and are turned into FileError
 * with the path the user knows. The rename must stay last, because until then the target's name
 * shows nothing of the copy.
 */
#include "core/theme/theme_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/file_calls.h"
#include "core/ini/ini_file.h"
#include "core/ini/registry.h"
#include "core/theme/catalogue.h"
#include "core/files/theme_folder.h"

namespace kae::theme {

namespace fs = std::filesystem;

namespace {
// An empty path stands for "no settings file"; only UserError is turned into it, other exceptions
// pass through.
std::string settingsFile() {
    try {
        return ini::defaultRegistryPath();
    } catch (const UserError&) {
        return {};  // no home folder: no settings are written either
    }
}
}  // namespace

// The callbacks hold `state` by reference and read its paths when they are called, so `state` must
// outlive this object.
EditorWriteRoots::EditorWriteRoots(const EditorState& state)
    : settings_(settingsFile, "the settings folder", ini::WriteRoot::OneFile{}),
      program_([&state] { return state.programPath; }, "the editor's folder"),
      overlay_([&state] { return state.overlayPath; }, "the editor's folder"),
      theme_([&state] { return state.themePath; }, "the theme folder") {}

std::string objectFilePath(std::string_view themePath, std::string_view owner) {
    return themeFilePath(themePath, std::string(owner) + ".ini");
}

// Only the section's name is tested, not `fileName`, so a caller must pass a file name made of
// that section: "desktop0.list_1" passes, "../list_1" throws.
void checkSectionFileName(std::string_view section, std::string_view fileName) {
    if (section.find_first_of("/\\") == std::string_view::npos) return;
    throw UserError("The file \"" + std::string(fileName) + "\" of the section \"" + std::string(section) +
                    "\" would lie outside the theme folder; it is not read or written.");
}

std::string sectionFilePath(std::string_view themePath, std::string_view section, std::string_view fileName) {
    checkSectionFileName(section, fileName);
    return themeFilePath(themePath, fileName);
}

void stampThemeVersion(std::string_view themePath) {
    ini::update(objectFilePath(themePath, "desktop0"),
                [](ini::IniFile& file) { file.writeInteger("taskbar", "tversion", kThemeVersion); });
}

namespace {

// One copy of a theme folder into a fresh folder, every step from open
// descriptors so that nothing the theme holds can steer a write elsewhere.
class FolderCopy {
public:
    // Both roots must end in '/', since names are appended to them directly. `shownTarget` serves
    // the messages only; the writing goes to the descriptor given to copy(). When realpath fails,
    // sourceReal_ stays empty and linkInside skips it.
    FolderCopy(std::string sourceRoot, std::string shownTarget)
        : sourceRoot_(std::move(sourceRoot)), shownTarget_(std::move(shownTarget)) {
        char real[PATH_MAX];
        if (::realpath(sourceRoot_.c_str(), real)) sourceReal_ = real;
    }

    // Copies the folder `from` (open) into `to` (open, empty); `relative` is
    // their place below the roots ("" or "sub/").
    void copy(int from, int to, const std::string& relative) {
        // closedir closes the descriptor it was given, so the stream gets a duplicate and `from`
        // stays open for the openat calls of copyEntry.
        DIR* dir = ::fdopendir(::dup(from));
        if (!dir) failRead(relative, errno);
        // The names are gathered first so that the stream is closed before copyEntry descends; a
        // deep tree then holds no directory stream open for each level.
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        for (const std::string& name : names) copyEntry(from, to, relative, name);
    }

private:
    void copyEntry(int from, int to, const std::string& relative, const std::string& name) {
        struct stat info {};
        // The entry itself is looked at, not what it points to, so a link reaches the link branch
        // and is never copied as the file or folder behind it.
        if (::fstatat(from, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) failRead(relative + name, errno);
        ini::FileCalls& calls = ini::fileCalls();
        if (S_ISDIR(info.st_mode)) {
            // The owner's bits are added because the copy must still create entries inside: a
            // source folder of mode 0555 is asked for as 0755.
            if (calls.makeFolder(to, name.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) failWrite(relative + name, errno);
            // O_NOFOLLOW and O_DIRECTORY repeat the test of fstatat: an entry exchanged for a link
            // since then makes the open fail instead of leading out of the theme.
            Descriptor source(::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (source.fd < 0) failRead(relative + name, errno);
            Descriptor target(::openat(to, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (target.fd < 0) failWrite(relative + name, errno);
            copy(source.fd, target.fd, relative + name + "/");
        } else if (S_ISREG(info.st_mode)) {
            copyFile(from, to, relative, name, info.st_mode);
        } else if (S_ISLNK(info.st_mode)) {
            // linkInside throws for a link that leaves the theme, which ends the whole copy before
            // this link is made.
            const std::string target = linkInside(from, relative, name);
            if (calls.makeLink(target.c_str(), to, name.c_str()) != 0) failWrite(relative + name, errno);
        }
        // FIFOs, devices and sockets are no part of a theme: they are left behind.
    }

    void copyFile(int from, int to, const std::string& relative, const std::string& name, mode_t mode) {
        // O_NONBLOCK keeps the open from waiting for a writer should the file have become a FIFO
        // since fstatat; for a regular file it changes nothing.
        Descriptor source(::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (source.fd < 0) failRead(relative + name, errno);
        ini::FileCalls& calls = ini::fileCalls();
        // A read-only medium's files become writable for the user.
        int target = calls.createTemporary(to, name.c_str(), (mode & 07777) | S_IRUSR | S_IWUSR);
        if (target < 0) failWrite(relative + name, errno);
        // Write errors are collected here instead of thrown at once, so that the target is closed
        // first. The first error is the one reported.
        int error = 0;
        ::fchmod(target, (mode & 07777) | S_IRUSR | S_IWUSR);
        char buffer[65536];
        for (;;) {
            ssize_t got = ::read(source.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                calls.close(target);
                failRead(relative + name, errno);
            }
            if (got == 0) break;
            // A write may take fewer bytes than asked, so the loop goes on from `done`: of 65536
            // bytes with 40000 written, the next call gets the remaining 25536.
            for (ssize_t done = 0; done < got && !error;) {
                ssize_t written = calls.write(target, buffer + done, size_t(got - done));
                if (written < 0 && errno == EINTR) continue;
                if (written < 0) error = errno;
                else done += written;
            }
            if (error) break;
        }
        if (!error && calls.fsync(target) != 0) error = errno;
        // close is called even after an error, and its own failure counts too, since some file
        // systems report a lost write only there.
        if (calls.close(target) != 0 && !error) error = errno;
        if (error) failWrite(relative + name, error);
    }

    // The target a link of the copy gets: the link's own when it stays
    // inside the theme (an absolute one made relative, so that the copy's
    // link points into the copy). A link that leaves the theme is refused.
    std::string linkInside(int from, const std::string& relative, const std::string& name) {
        char text[PATH_MAX];
        ssize_t size = ::readlinkat(from, name.c_str(), text, sizeof text - 1);
        if (size < 0) failRead(relative + name, errno);
        const std::string target(text, size_t(size));
        const std::string linkPath = sourceRoot_ + relative + name;
        std::string leadsTo;
        char real[PATH_MAX];
        // realpath follows the whole chain, so a link to another link is judged by where it
        // finally ends.
        if (::realpath(linkPath.c_str(), real)) {
            leadsTo = real;
        } else {
            // A dangling link: where its text says, as written.
            const fs::path written = target.front() == '/' ? fs::path(target) : fs::path(sourceRoot_ + relative) / target;
            leadsTo = written.lexically_normal().string();
        }
        std::string below;
        // A resolved path is below the real root, while a dangling link's path is built from the
        // root as written; the two differ when the theme is reached through a link, so both are
        // tried.
        for (const std::string& root : {sourceReal_, fs::path(sourceRoot_).lexically_normal().string()}) {
            std::string folder = root;
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            if (folder.empty()) continue;
            // A link to the theme folder itself gives ".", because an empty `below` means outside.
            // The '/' in the other comparison keeps "/t/blue2/a" from counting as inside
            // "/t/blue".
            if (leadsTo == folder) below = ".";
            else if (leadsTo.compare(0, folder.size() + 1, folder + "/") == 0) below = leadsTo.substr(folder.size() + 1);
            if (!below.empty()) break;
        }
        if (below.empty())
            throw ini::OutsideWriteError("The theme is not copied: " + relative + name + " is a link to " + leadsTo +
                                         ", outside the theme folder " + sourceRoot_ + ".");
        // A relative target keeps its text; only an absolute one has to be rebuilt from `below`.
        if (target.front() != '/') return target;
        // The new target is counted from the folder holding the link: for `below` "img/a.png" and
        // `relative` "sub/" it is "../img/a.png", and for a link at the root "img/a.png".
        return fs::path(below).lexically_relative(fs::path(relative.empty() ? "." : relative)).string();
    }

    [[noreturn]] void failRead(const std::string& name, int error) const {
        throw FileError("cannot read " + sourceRoot_ + name + ": " + std::strerror(error));
    }
    // Names the path the user chose, not the temporary folder the bytes really go to.
    [[noreturn]] void failWrite(const std::string& name, int error) const {
        throw FileError("cannot write " + shownTarget_ + name + ": " + std::strerror(error));
    }

    // Closes on every way out of copyEntry and copyFile, exceptions from deeper folders included.
    // It must not be copied, as both copies would close the same number.
    struct Descriptor {
        int fd;
        explicit Descriptor(int f) : fd(f) {}
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    };

    std::string sourceRoot_, sourceReal_, shownTarget_;
};

}  // namespace

void copyThemeFolder(std::string_view from, std::string_view to) {
    std::string source(from);
    if (source.empty() || source.back() != '/') source += '/';
    // Without its trailing '/' the path has a last part: filename() of "/themes/new/" would be
    // empty, and both the temporary name and the rename need it.
    std::string target(to);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    std::error_code error;
    const bool targetExists = fs::exists(fs::symlink_status(target, error));
    // symlink_status does not follow links, so a link at the target is refused even when it leads
    // to an empty folder.
    if (targetExists && (!fs::is_directory(fs::symlink_status(target, error)) || !fs::is_empty(target, error)))
        throw UserError("The folder " + target + " is not empty. Choose an empty folder or a new one.");
    const fs::path targetPath(target);
    const std::string parent = targetPath.parent_path().string();
    fs::create_directories(parent, error);
    if (error) throw FileError("cannot create " + parent + ": " + error.message());

    {
        // A copy inside the theme itself would copy itself.
        const fs::path realSource = fs::weakly_canonical(source, error), realParent = fs::weakly_canonical(parent, error);
        const std::string inside = realSource.string() + "/", place = realParent.string() + "/";
        if (realSource.has_relative_path() && place.compare(0, inside.size(), inside) == 0)
            throw UserError("The folder " + target + " lies inside the theme folder " + source +
                            ". Choose a folder outside it.");
    }
    int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) throw FileError("cannot write " + parent + ": " + std::strerror(errno));
    int sourceFd = ::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sourceFd < 0) {
        // errno is saved first, as close may change it.
        const int e = errno;
        ::close(parentFd);
        throw FileError("cannot read " + source + ": " + std::strerror(e));
    }
    // The copy is made in a folder of its own beside the target and renamed
    // into place at the end, so that a failure leaves no half copy.
    ini::FileCalls& calls = ini::fileCalls();
    std::string tempName;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = "." + targetPath.filename().string() + std::string(ini::kTempFileMarker) + std::to_string(::getpid()) +
                   "-" + std::to_string(attempt);
        if (calls.makeFolder(parentFd, tempName.c_str(), 0777) == 0) break;
        // Only a name already taken is worth another attempt; any other error, or the hundredth
        // taken name, ends the copy.
        if (errno != EEXIST || attempt == 99) {
            const int e = errno;
            ::close(parentFd);
            ::close(sourceFd);
            throw FileError("cannot write " + target + ": " + std::strerror(e));
        }
    }
    const std::string tempPath = parent + "/" + tempName;
    // Reports into `error` instead of throwing, so that the exception being handled is the one the
    // caller gets.
    auto removeTemp = [&] { fs::remove_all(tempPath, error); };
    try {
        int tempFd = ::openat(parentFd, tempName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (tempFd < 0) throw FileError("cannot write " + target + ": " + std::strerror(errno));
        try {
            FolderCopy(source, target + "/").copy(sourceFd, tempFd, "");
            // The folder is synced before the rename, so that the final name is not given to
            // entries that have yet to reach the disk.
            if (calls.syncFolder(tempFd) != 0) throw FileError("cannot write " + target + ": " + std::strerror(errno));
        } catch (...) {
            ::close(tempFd);
            throw;
        }
        ::close(tempFd);
        // A rename replaces an empty folder but fails on a filled one, so files put into the
        // target since the check above are not overwritten.
        if (calls.rename(parentFd, tempName.c_str(), parentFd, targetPath.filename().c_str()) != 0)
            throw FileError("cannot write " + target + ": " + std::strerror(errno));
        calls.syncFolder(parentFd);
    } catch (...) {
        removeTemp();
        ::close(parentFd);
        ::close(sourceFd);
        throw;
    }
    ::close(parentFd);
    ::close(sourceFd);
}

}  // namespace kae::theme
