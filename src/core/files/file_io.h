#pragma once
// Whole-file reads and atomic writes of binary files (pictures and exchange
// files). A write goes to a temporary file in the same folder, is flushed to
// disk and then renamed over the target (the INI store's replace), so that the
// running shell never sees half a file and a failed write leaves the old file
// as it was.

#include <cstdint>
#include <string>
#include <vector>

namespace kae::formats {

// Throws FileError with the path and the system's reason.
std::vector<uint8_t> readFile(const std::string& path);

// Throws FileError with the path and the system's reason; the target is then unchanged.
void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
// The same for a file the user named for an export (kae-theme's OUT): its
// folder is the write root, so a link there that leads out of it is refused.
void writeChosenFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Copies a file byte for byte into `to` by the same atomic replace (so the
// copy can be undone like every write). Throws FileError naming the file.
void copyFileAtomically(const std::string& from, const std::string& to);

}  // namespace kae::formats
