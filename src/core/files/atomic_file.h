#pragma once
// Reading and replacing the stores' files. A replace is atomic: a reader (or a crash) sees either the old or the
// new content, never a mix: the bytes go to a temporary file in the same
// folder, which is synced to disk and renamed over the old file, and then the
// folder itself is synced so that the rename survives a power cut.

#include <optional>
#include <string>
#include <string_view>

namespace kae::ini {

// The temporary file is named ".NAME.kae-tmp-HOST-PID-XXXXXX" beside the
// file: the writer's host name and process id, then six random letters and
// digits. It matches no pattern the editor or the shell looks for. A process
// killed between the write and the rename leaves it behind; the next replace
// of NAME removes it (see below), and never stumbles on it, as every replace
// picks a fresh name.
inline constexpr std::string_view kTempFileMarker = ".kae-tmp-";

// The HOST-PID part of this host's temporary names for process `pid`. HOST
// is the host name, its bytes other than ASCII letters, digits, '.' and '_'
// written as %XX, then '+' and the number of this process's PID namespace
// (a sandbox on the same host has its own process ids). So the tag holds
// exactly one '-' and names the host unambiguously. Empty when the host name
// is unknown: the temporary name is then ".NAME.kae-tmp-XXXXXX", as it also
// is when the full name would be too long.
std::string temporaryWriterTag(long pid);

// Keeps the permission bits of the file it replaces (a new file gets 0666
// less the umask). A symbolic link is kept: the file it points to is
// replaced, when it lies beneath the path's write root (see theme_jail.h);
// otherwise, or for anything but a regular file, the write is refused
// (OutsideWriteError) before anything is written. The folder must exist.
// Throws FileError with the platform's text and the path.
// After the first replace of this process in a folder, the folder's stale
// temporary files are removed (see removeStaleTemporaryFiles).
// While a step of the change journal is open, the file's previous bytes and
// the new ones are recorded in it.
void replaceFileAtomically(const std::string& path, std::string_view bytes);

// Removes the temporary files of every file of `folder` that no writer will
// rename: those of this host whose process no longer runs, and any older
// than a day (other hosts' and the form without a process id). A live
// writer's file stays; a file that cannot be removed is left, never an error.
// The editor calls it when it opens a theme; later replaces in the folder
// list it no more.
void removeStaleTemporaryFiles(const std::string& folder);

// Removes a file of the theme (nothing when it does not exist); a link is
// removed itself. Refused as a replace is when the name lies outside its
// write root. Throws FileError with the platform's text and the path. The
// change journal keeps what it held while a step is open.
void removeFile(const std::string& path);

// Replaces `to` atomically with the bytes of the regular file `from` (which
// may lie anywhere: only `to` must lie beneath its root).
void copyFile(const std::string& from, const std::string& to);

// Called with the path of every file this process replaces or removes here,
// once the change is on disk, so that what keeps a folder's names (the theme
// folder's name index) stays current. One listener; it must not throw.
void setFileChangeListener(void (*listener)(const std::string& path));

// The whole file, or nullopt when it does not exist. Throws FileError with
// the platform's text and the path when it exists but cannot be read, and
// when it is a FIFO, device or folder (which is never waited on).
std::optional<std::string> readFileIfExists(const std::string& path);

}  // namespace kae::ini
