#pragma once
// Where a List object takes its items from: a folder, one of the shell's
// folder keywords, or a list file (menu_file.h).

#include <span>
#include <string_view>

namespace kae::theme {

// The folder keywords of the list source menu, in menu order: the menu
// item's name, its built-in caption and the keyword it puts into the list
// field. "Drives" puts in nothing: the shell has no keyword for all drives.
struct FolderKeyword {
    std::string_view item;
    std::string_view caption;
    std::string_view keyword;
};
std::span<const FolderKeyword> folderKeywords();

// "locklist" is on only when it reads exactly "1".
inline bool listLockedFromText(std::string_view stored) { return stored == "1"; }

}  // namespace kae::theme
