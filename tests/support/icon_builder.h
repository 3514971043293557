#pragma once
// Fixtures for icon tests, written byte by byte by our own code: icon images
// (BITMAPINFOHEADER with colour table, XOR pixels and AND mask, or PNG), .ico
// files, and PE32, PE32+ and NE modules holding group icons and icons.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/ico.h"
#include "core/image/image.h"

namespace kae::test {

// An icon image. For 1, 4 and 8 bits pixel(x, y).r is the palette index;
// for the other depths pixel gives the colour (and alpha for 32 bits).
// keep(x, y) gives the AND mask bit (true: the background shows through).
struct IconPixels {
    int width = 16, height = 16;
    int bitCount = 32;
    std::function<Rgba(int x, int y)> pixel;
    std::function<bool(int x, int y)> keep;  // default: all false
    std::vector<Rgba> palette;               // written as given (may be short)
    uint32_t colorsUsed = 0;                 // the header's biClrUsed
};
std::vector<uint8_t> makeIconImage(const IconPixels& recipe);
// One colour all over (alpha as given for 32 bits), mask all 0.
std::vector<uint8_t> solidIconImage(int width, int height, int bitCount, Rgba colour);
// A PNG entry of one colour.
std::vector<uint8_t> pngIconImage(int width, int height, Rgba colour);

// One image of an .ico file. makeIco sets entry.imageRef to the image's
// offset unless keepOffset.
struct IcoImage {
    formats::IconDirEntry entry;
    std::vector<uint8_t> image;
    bool keepOffset = false;
};
// Directory fields as a careful writer sets them (a width of 256 stored as 0).
formats::IconDirEntry entryFor(int width, int height, int bitCount, size_t byteSize, uint32_t imageRef = 0);
IcoImage icoImage(std::vector<uint8_t> image, int width, int height, int bitCount);
std::vector<uint8_t> makeIco(const std::vector<IcoImage>& images);

formats::ResourceName named(const std::string& text);
formats::ResourceName numbered(uint16_t number);

// A module's icons: groups (entries name icon numbers in imageRef) and icon
// images, each in its language, written in the order given (stored order).
// Groups of the same name in several languages share one name entry.
struct ModuleGroup {
    formats::ResourceName name;
    uint16_t language = 0x409;
    std::vector<formats::IconDirEntry> entries;
};
struct ModuleIcon {
    uint16_t number = 0;
    uint16_t language = 0x409;
    std::vector<uint8_t> image;
};
struct ModuleRecipe {
    std::vector<ModuleGroup> groups;
    std::vector<ModuleIcon> icons;
    // Adds a group holding one entry per image, icons numbered from `firstNumber`.
    void addGroup(formats::ResourceName name, uint16_t firstNumber,
                  const std::vector<std::pair<std::vector<uint8_t>, IconPixels>>& images);
    // Adds a group of one solid 32-bit image of each width, icons numbered from `firstNumber`.
    void addSolidGroup(formats::ResourceName name, uint16_t firstNumber, const std::vector<int>& widths,
                       Rgba colour = {10, 20, 30, 255});
};
std::vector<uint8_t> groupIconBytes(const std::vector<formats::IconDirEntry>& entries);

// The resource directory of a PE fixture starts at this file offset; its
// root lists type 3 (when there are icons) before type 14.
inline constexpr size_t kPeResourceOffset = 0x200;
std::vector<uint8_t> makePe(const ModuleRecipe& recipe, bool pe64);

// The resource table of an NE fixture starts at this file offset.
inline constexpr size_t kNeResourceTable = 0x80;
std::vector<uint8_t> makeNe(const ModuleRecipe& recipe, uint16_t alignShift = 4);

// Small seed inputs for the fuzz targets ("ico", "pe" or "ne"), by file name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> iconSeedCorpus(const std::string& kind);

// The bytes as the text that TempFolder::write takes.
inline std::string asText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each damaged module must give a FormatError whose text names the file.
using DamagedModules = std::vector<std::pair<const char*, std::vector<uint8_t>>>;
void expectModuleErrors(const DamagedModules& cases, const std::string& fileName);

}  // namespace kae::test
