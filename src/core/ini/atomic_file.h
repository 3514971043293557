#pragma once
// Reading and replacing the stores' files. A replace is atomic: a reader (or a crash) sees either the old or the
// new content, never a mix: the bytes go to a temporary file in the same
// folder, which is synced to disk and renamed over the old file, and then the
// folder itself is synced so that the rename survives a power cut.

#include <optional>
#include <string>
#include <string_view>

namespace kae::ini {

// The temporary file is named ".NAME.kae-tmp-XXXXXX" (six random letters and
// digits) beside the file. A process killed between the write and the rename
// leaves it behind; it matches no pattern the editor or the shell looks for,
// and the next replace picks a fresh name.
inline constexpr std::string_view kTempFileMarker = ".kae-tmp-";

// Keeps the permission bits of the file it replaces (a new file gets 0666
// less the umask). A symbolic link is kept: the file it points to is replaced.
// The folder must exist. Throws FileError with the platform's text and the path.
void replaceFileAtomically(const std::string& path, std::string_view bytes);

// The whole file, or nullopt when it does not exist. Throws FileError with
// the platform's text and the path when it exists but cannot be read.
std::optional<std::string> readFileIfExists(const std::string& path);

}  // namespace kae::ini
