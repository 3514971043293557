#pragma once
// Writing icon libraries (.icl): 16-bit modules that hold nothing but icon
// resources, in the layout the NE reader (ne.h) reads back: an MZ header
// pointing at the NE header, the resource table with a block of icon images
// and a block of group icons, the resident names, then every resource on a
// boundary of the alignment unit.

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image.h"

namespace kae::formats {

// One icon image as a group entry describes it, and its bytes (a bitmap
// information header, the colour pixels and the AND mask).
struct IconLibraryImage {
    int width = 0;
    int height = 0;
    uint16_t bitCount = 32;
    std::vector<uint8_t> bytes;
};

// The images, each stored once, and the group icons in their order (the
// numbers of the references "name.icl,N"): each group lists the images it
// offers, by their index in `images`; groups may share images.
struct IconLibrary {
    std::vector<IconLibraryImage> images;
    std::vector<std::vector<size_t>> groups;
};

// The 32-bit icon image of a picture: its rows bottom-up as blue, green,
// red and alpha, then an AND mask of zeros (alpha decides).
IconLibraryImage iconImage32(const Image& picture);

// The bytes of the library. The alignment unit is 16 bytes, or the smallest
// power of two above it that lets every offset and length fit in 16 bits.
// Throws FormatError for a group naming an image that does not exist, an
// image of no size, or more resources than a table can hold.
std::vector<uint8_t> writeIconLibrary(const IconLibrary& library, const std::string& moduleName);

}  // namespace kae::formats
