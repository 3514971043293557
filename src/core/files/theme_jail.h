#pragma once
// The folders the editor and kae-theme may write in. A theme is input from a
// stranger: its names may climb out with "..", be absolute, or lead through
// links to anywhere. Every write, create, rename and delete goes through
// `placeForWrite`, which resolves the path part by part from the descriptor
// of its write root (each part opened without following links; a link is
// read and walked, and must stay beneath the root) and refuses before the
// first byte when the file would lie outside, or is not a regular file.
//
// The roots are registered by whoever opens a theme or lets the user choose
// a folder: the editor registers the theme folder and its own folders for
// settings; kae-theme the folder of the file it changes; an export the folder
// the user chose. A path is judged by the root it is written under (the
// longest root it starts with, taken as written, before any link), so a
// theme's link into another root is still refused. While no root is
// registered (a library caller, a test of something else) the root is "/":
// links are followed as anywhere, but FIFOs and devices are still refused.

#include <sys/types.h>

#include <functional>
#include <string>

#include "core/error.h"

namespace kae::ini {

// A write the jail refuses; the text names the stored name and where it leads.
struct OutsideWriteError : FileError {
    using FileError::FileError;
};

// A folder writes may reach while it lives. Roots nest; the longest one a
// path starts with is the path's root.
class WriteRoot {
public:
    // `folder` is an absolute path; `role` names it in messages ("the theme folder").
    WriteRoot(std::string folder, std::string role);
    // A folder that may change while the root lives (the editor's theme
    // folder, which opening another theme or "Save theme as" change); empty
    // while there is none.
    WriteRoot(std::function<std::string()> folder, std::string role);
    // A root for one file alone (the settings file): its folder, where only
    // that name may be written (its temporary files are the replace's own).
    struct OneFile {};
    WriteRoot(std::function<std::string()> file, std::string role, OneFile);
    ~WriteRoot();
    WriteRoot(const WriteRoot&) = delete;
    WriteRoot& operator=(const WriteRoot&) = delete;

    std::string folder() const;
    std::string onlyFile() const;  // empty: any file below the folder
    const std::string& role() const { return role_; }
    WriteRoot* outer() const { return outer_; }  // the root registered before this one

private:
    std::function<std::string()> source_;
    std::string role_;
    bool fileOnly_ = false;
    WriteRoot* outer_;
};

// The folder of a file the user chose in a save dialog, as a root for as
// long as it lives (an export).
class ChosenFileFolder {
public:
    explicit ChosenFileFolder(const std::string& chosenFile, std::string role = "the chosen folder");

private:
    WriteRoot root_;
};

// Where a write lands: an open descriptor of the folder that holds the file,
// and the file's one-part name in it.
class WritePlace {
public:
    WritePlace() = default;
    WritePlace(int folder, std::string name, std::string path, bool exists, mode_t mode, bool link);
    ~WritePlace();
    WritePlace(WritePlace&& other) noexcept;
    WritePlace& operator=(WritePlace&& other) noexcept;
    WritePlace(const WritePlace&) = delete;
    WritePlace& operator=(const WritePlace&) = delete;

    int folder() const { return folder_; }
    const std::string& name() const { return name_; }
    // The file's real path (the target of a final link that was followed).
    const std::string& path() const { return path_; }
    std::string folderPath() const;
    bool exists() const { return exists_; }
    mode_t mode() const { return mode_; }  // of the existing file
    bool isLink() const { return link_; }  // the name itself is a link (kept, with FinalLink::Keep)

private:
    int folder_ = -1;
    std::string name_, path_;
    bool exists_ = false;
    mode_t mode_ = 0;
    bool link_ = false;
};

enum class FinalLink {
    Follow,  // a write through a final link replaces the file it points to (which must lie beneath the root)
    Keep,    // a removal or rename takes the link itself
};

// Resolves `path` beneath its root and opens the folder that holds it.
// Throws OutsideWriteError when it leads outside (naming the stored name and
// where it points), when the file is a folder, FIFO, device or socket, and
// FileError with the platform's text when a folder on the way is missing.
WritePlace placeForWrite(const std::string& path, FinalLink finalLink = FinalLink::Follow);

// Opens a file to read without blocking on a FIFO or device: the descriptor
// of a regular file, or -1 with errno ENOENT when there is none. Throws
// FileError naming the file when it is something else or cannot be opened.
int openRegularFileToRead(const std::string& path);

// The root folder (ending in '/') a path would be written under, or empty
// when no root holds it (or none is registered).
std::string writeRootOf(const std::string& path);

}  // namespace kae::ini
