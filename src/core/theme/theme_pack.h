#pragma once
// Sharing a theme: packing it into a zip archive with exactly the files it
// uses, and unpacking an archive from anywhere safely. An archive is hostile
// input: its names are judged before anything is written, it is unpacked
// into a fresh folder beside the target and renamed into place, so that a
// refused or failed unpack leaves nothing behind and never touches a folder
// that exists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kae::theme {

// The files of a theme folder (ending in '/'), relative to it with '/'
// between folders, spelled as the folder stores them, each list sorted.
// Used: every INI file of the folder, every file a key of the theme names
// (pictures, button files, shape skins, icons, text files, menus, list and
// calendar files, clock faces, the taskbar's pictures, ...), the menu files,
// scripts and item files with the icons they name, readme.txt, theme.bmp,
// icons32.icl and the sounds. Unused: every other regular file below the
// folder. Symbolic links are neither: a theme does not carry them.
struct ThemeFileUse {
    std::vector<std::string> used;
    std::vector<std::string> unused;
};
ThemeFileUse themeFileUse(const std::string& themePath);

// The archive of the used files, each under the theme's folder name
// ("blue/desktop0.ini"): the same files give the same bytes. Throws
// FileError when a file does not read.
std::string packTheme(const std::string& themePath, const ThemeFileUse& files);

// What an archive may unpack to; anything beyond is refused before a byte
// is written.
struct ArchiveLimits {
    uint64_t maxArchiveBytes = uint64_t(256) << 20;
    uint64_t maxEntries = 10000;
    uint64_t maxUnpackedBytes = uint64_t(256) << 20;  // all entries together
    // Unpacked bytes per archive byte, beyond the first MB: deflate itself
    // reaches about 1000, so more means entries that share their data.
    uint64_t maxRatio = 1000;
    uint64_t ratioAllowance = uint64_t(1) << 20;
};

struct UnpackedFile {
    std::string path;  // relative to the theme folder, '/' between folders
    std::string bytes;
};
struct UnpackedTheme {
    std::string folder;  // the theme's folder name
    std::vector<std::string> folders;  // relative, every folder an entry or a file lies in
    std::vector<UnpackedFile> files;
};

// Reads a theme archive wholly into memory, judging it as it goes. The theme
// folder is the one folder every entry lies in, else (an archive of the
// files themselves) `archiveName` without its extension. Throws FormatError
// naming the archive (and the entry) for a damaged archive, an entry name
// with '.' or '..' parts, a full path, a drive letter or a control
// character, a link or other special file, an encrypted entry, two names
// that differ only in letter case, a file that is also a folder, and an
// archive past the limits or one without files.
UnpackedTheme readThemeArchive(const uint8_t* data, size_t size, const std::string& archiveName,
                               const ArchiveLimits& limits = {});

// Unpacks the archive file into a new folder of `parentFolder` named as the
// theme's folder, and returns that folder's path (ending in '/'). Throws
// UserError when the folder exists already (nothing is overwritten),
// FormatError as readThemeArchive, FileError when writing fails; in every
// case nothing new is left on disk.
std::string unpackThemeArchive(const std::string& archivePath, const std::string& parentFolder,
                               const ArchiveLimits& limits = {});

}  // namespace kae::theme
