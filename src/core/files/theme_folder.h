#pragma once
// Finding the files of a theme folder. Themes made on Windows name their files
// without regard to case ("Button1.PNG" for button1.png) and with '\' between
// folders; on Linux one resolver finds the real file. Real paths are never
// lower-cased: the editor keeps the user's spelling and compares without case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kae::theme {

// ASCII case-insensitive comparisons, as the editor compares names and paths.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool lessIgnoringCase(std::string_view a, std::string_view b);
bool containsIgnoringCase(std::string_view text, std::string_view part);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);
std::string toLowerAscii(std::string_view text);
// Two paths name the same file when they are equal without case, with '\'
// and '/' taken alike and a trailing separator ignored.
bool samePath(std::string_view a, std::string_view b);

// The folder path made absolute (relative to `workingDir` when relative),
// every '#' turned into a space, '\' turned into '/', and ending in exactly one '/'.
std::string normaliseFolderPath(std::string_view path, std::string_view workingDir);

// Finds the file a stored name means, relative to `folder` (which ends in '/'):
// each part of the name, split at '\' or '/', matches a directory entry
// without regard to case (an exact match wins). Returns the real path, or
// nullopt when no such file or folder exists. Names with ".." parts or absolute
// names are taken as they are, relative to nothing, only when `allowOutside`.
std::optional<std::string> resolveFile(std::string_view folder, std::string_view storedName,
                                       bool allowOutside = false);

// The path a stored name means: the existing file when there is one, else the
// folder joined with the name as written (with '/' between folders), so that a
// writer creates the file under the name the theme uses.
std::string themeFilePath(std::string_view folder, std::string_view storedName);

// The regular files of a folder, names only, in the order the shell lists them
// on Windows: sorted without regard to case.
std::vector<std::string> listFiles(std::string_view folder);
// The same, limited to names that start with `prefix` and end with `suffix`
// without regard to case ("desktop" and ".ini" for desktop*.ini).
std::vector<std::string> listFiles(std::string_view folder, std::string_view prefix, std::string_view suffix);

bool fileExists(std::string_view path);

}  // namespace kae::theme
