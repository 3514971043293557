#pragma once
// Drawing the icon a reference names: choosing the image that fits the wanted
// size from an .ico file or a module's group icon, and compositing it onto a
// preview canvas; the sizes offered for an icon; the 16-pixel menu icons.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/ico.h"
#include "core/image/image.h"
#include "core/theme/icon_reference.h"

namespace kae::graphics {

// The icon sizes of the system, 8 to 128: the next smaller one of 16, 24, 32,
// 48, 64, 72, 96 and 128; 0 for 8 and for any size not in that list.
int nextSmallerIconSize(int size);

// .ico file: among the entries of the wanted width the one with the largest
// byte size (the first of equal ones); else the same one size smaller, and so
// on down to 16; else the first entry. nullopt only when there are none.
std::optional<size_t> chooseIcoEntry(const std::vector<formats::IconDirEntry>& entries, int size);
// Group icon of a module: the last entry of the wanted width with a byte size
// above 0; else stepping down as for .ico files; else the first entry.
std::optional<size_t> chooseGroupEntry(const std::vector<formats::IconDirEntry>& entries, int size);

// What a draw did: whether anything was drawn, which directory entry, and
// why nothing was drawn when nothing was.
struct IconDrawResult {
    bool drawn = false;
    std::optional<size_t> entry;
    std::string reason;
};

// Draws one icon of size × size with its top-left corner at (left, top),
// composited onto what the canvas shows there.
// From the bytes of an .ico file: throws FormatError for a damaged file.
IconDrawResult drawIcoIcon(std::span<const uint8_t> file, const std::string& name, int size, Image& canvas,
                           int left, int top);
// From the bytes of a module: a module that cannot be read, a number past its
// last group icon, a missing icon image or a damaged one draw nothing.
IconDrawResult drawModuleIcon(std::span<const uint8_t> file, const std::string& name, uint16_t number, int size,
                              Image& canvas, int left, int top);
// From a resolved path: .ico files by their directory (the number is
// ignored), any other extension as a module; a folder draws nothing. An .ico
// file that cannot be read throws FileError; a module that cannot be read
// draws nothing.
IconDrawResult drawIcon(const std::string& fullPath, uint16_t number, int size, Image& canvas, int left, int top);

// The sizes offered for an icon (the combo of icon sizes): "16", "32" for
// anything but an .ico file; for an .ico its widths with "16" and "32",
// sorted as texts, without "0" and with "128" moved last. Throws FileError or
// FormatError for an .ico file that cannot be read.
std::vector<std::string> listIconSizes(const std::string& fullPath);

// The 16-pixel icon of a menu item: the reference resolved (a missing file is
// not replaced by the built-in icons), drawn only from .ico files and .icl
// libraries; for an .icl the explicit number, unless it is -1, overrides the
// number of the reference.
IconDrawResult drawMenuIcon(Image& canvas, std::string_view reference, int explicitNumber, int left, int top,
                            const theme::IconSearchFolders& folders);

}  // namespace kae::graphics
