// Group icons and icons of PE modules, 32 and 64 bit: stored order, names,
// languages, and damaged resource directories.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/error.h"
#include "core/formats/ico.h"
#include "core/formats/pe.h"
#include "core/graphics/icon_draw.h"
#include "support/icon_builder.h"

namespace kae {
namespace {

using test::named;
using test::numbered;

std::vector<std::string> groupNames(const formats::ModuleIcons& icons) {
    std::vector<std::string> names;
    for (const auto& g : icons.groups) names.push_back(g.name.display());
    return names;
}

// Offset of the first match. If the part is missing, the test is marked failed but goes on, and
// the returned offset equals bytes.size().
size_t find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
    auto it = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
    EXPECT_NE(it, bytes.end());
    return size_t(it - bytes.begin());
}

// Overwrites four bytes in little-endian order, the byte order of PE fields. There is no range
// check, so at + 4 must not exceed the size of b.
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The parameter picks the module's width: true builds a 64-bit PE, false a 32-bit one. Each TEST_P
// therefore runs twice.
class PeIcons : public ::testing::TestWithParam<bool> {
protected:
    std::vector<uint8_t> module(const test::ModuleRecipe& recipe) const { return test::makePe(recipe, GetParam()); }
};

TEST_P(PeIcons, ListsGroupsInStoredOrderWithTheirEntries) {
    // As linkers store them: names by UTF-16 code units, then numbers ascending.
    test::ModuleRecipe recipe;
    // The second argument is the number of the group's first icon, and each further size takes the
    // next number. The groups here use 1, 2-3, 4, 5, 6-8, 9 and 10, so the numbers must not
    // overlap. The text name "#7" displays just as a group numbered 7 would.
    recipe.addSolidGroup(named("#7"), 1, {16});
    recipe.addSolidGroup(named("Mixed"), 2, {16, 32});
    recipe.addSolidGroup(named("ZAPP"), 4, {48});
    recipe.addSolidGroup(named("apple"), 5, {16});
    recipe.addSolidGroup(numbered(1), 6, {16, 32, 48});
    recipe.addSolidGroup(numbered(3), 9, {16});
    recipe.addSolidGroup(numbered(100), 10, {32});
    std::vector<uint8_t> file = module(recipe);

    formats::ModuleIcons icons = formats::readModuleIcons(file, "m.dll");
    EXPECT_EQ(groupNames(icons),
              (std::vector<std::string>{"#7", "Mixed", "ZAPP", "apple", "#1", "#3", "#100"}));
    // Index 4 is the first group after the four named ones, the one numbered 1. The offset and
    // size of its language count from the start of the file, so they can cut the span directly.
    const auto& group = icons.groups[4];
    std::vector<formats::IconDirEntry> entries =
        formats::parseIconGroup(std::span(file).subspan(group.languages[0].offset, group.languages[0].size), "m");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].width, 48);
    // The group starts at icon 6, so its sizes 16, 32 and 48 refer to icons 6, 7 and 8.
    EXPECT_EQ(entries[2].imageRef, 8u);
    EXPECT_TRUE(icons.findIcon(8, 0x409));
    EXPECT_EQ(icons.icons.size(), 10u);
}

// Names and numbers alternate here, so neither sorting nor listing the names first could give the
// expected result.
TEST_P(PeIcons, AnUnsortedDirectoryIsListedAsStored) {
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(numbered(9), 1, {16});
    recipe.addSolidGroup(named("B"), 2, {16});
    recipe.addSolidGroup(numbered(2), 3, {16});
    recipe.addSolidGroup(named("A"), 4, {16});
    EXPECT_EQ(groupNames(formats::readModuleIcons(module(recipe), "m.dll")),
              (std::vector<std::string>{"#9", "B", "#2", "A"}));
}

TEST_P(PeIcons, AGroupInTwoLanguagesCountsOnceAndUsesItsOwnLanguage) {
    test::ModuleRecipe recipe;
    // 1128 is the byte size of a 16x16 icon at 32 bits: a 40-byte header, 16 * 16 * 4 = 1024 bytes
    // of colour and a mask of 16 rows of 4 bytes. Both language versions refer to icon number 1.
    test::ModuleGroup german{numbered(1), 0x407, {test::entryFor(16, 16, 32, 1128, 1)}};
    test::ModuleGroup english{numbered(1), 0x409, {test::entryFor(16, 16, 32, 1128, 1)}};
    // This replaces the whole list, so it has to come before addSolidGroup appends the second
    // group.
    recipe.groups = {german, english};
    recipe.addSolidGroup(numbered(2), 2, {16});
    // The blue English icon 1 goes to the front and the red German one to the end. A lookup by
    // number alone would meet the blue one first.
    recipe.icons.insert(recipe.icons.begin(), {1, 0x409, test::solidIconImage(16, 16, 32, {0, 0, 255, 255})});
    recipe.icons.push_back({1, 0x407, test::solidIconImage(16, 16, 32, {255, 0, 0, 255})});
    std::vector<uint8_t> file = module(recipe);

    formats::ModuleIcons icons = formats::readModuleIcons(file, "m.dll");
    EXPECT_EQ(groupNames(icons), (std::vector<std::string>{"#1", "#2"}));
    EXPECT_EQ(icons.groups[0].languages.size(), 2u);

    Image canvas(16, 16, {0, 0, 0, 255});
    ASSERT_TRUE(graphics::drawModuleIcon(file, "m.dll", 0, 16, canvas, 0, 0).drawn);
    EXPECT_EQ(canvas.at(5, 5), (Rgba{255, 0, 0, 255}));  // the German icon, not the first stored
}

TEST_P(PeIcons, AModuleWithoutResourcesHasNoGroups) {
    std::vector<uint8_t> file = module({});
    // The PE signature sits at 0x40, followed by 4 + 20 bytes up to the optional header. The data
    // directories begin 96 bytes into that header for 32 bit and 112 for 64 bit. Entries take 8
    // bytes, so the resource entry, the third, is at + 16, and address 0 there means no resources.
    size_t directories = 0x40 + 24 + (GetParam() ? 112 : 96);
    set32(file, directories + 16, 0);
    EXPECT_TRUE(formats::readModuleIcons(file, "m.dll").groups.empty());
}

TEST_P(PeIcons, GroupDataOutsideTheFileKeepsTheNumbersOfLaterGroups) {
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(numbered(1), 1, {16});
    recipe.addSolidGroup(numbered(2), 2, {32});
    std::vector<uint8_t> file = module(recipe);
    // Point the first group's data entry at an address no section holds.
    std::vector<uint8_t> firstGroup = test::groupIconBytes(recipe.groups[0].entries);
    // Data entries hold addresses, not file offsets. The resource section is loaded at 0x1000 and
    // stored at kPeResourceOffset, so the distance into the section is added to 0x1000.
    uint32_t rva = uint32_t(0x1000 + find(file, firstGroup) - test::kPeResourceOffset);
    std::vector<uint8_t> rvaBytes = {uint8_t(rva), uint8_t(rva >> 8), uint8_t(rva >> 16), uint8_t(rva >> 24)};
    // The data entry is located by searching for the address it stores, in little-endian bytes.
    set32(file, find(file, rvaBytes), 0x00f00000);

    formats::ModuleIcons icons = formats::readModuleIcons(file, "m.dll");
    ASSERT_EQ(icons.groups.size(), 2u);
    // The damaged group stays in the list without languages. Dropping it would shift the second
    // group to index 0, and drawing index 1 below would fail.
    EXPECT_TRUE(icons.groups[0].languages.empty());
    Image canvas(32, 32);
    EXPECT_FALSE(graphics::drawModuleIcon(file, "m.dll", 0, 32, canvas, 0, 0).drawn);
    EXPECT_TRUE(graphics::drawModuleIcon(file, "m.dll", 1, 32, canvas, 0, 0).drawn);
}

TEST_P(PeIcons, ADirectoryLoopEndsTheWalk) {
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(numbered(1), 1, {16});
    std::vector<uint8_t> file = module(recipe);
    // The root lists type 3, then type 14; send type 14 back to the root.
    set32(file, test::kPeResourceOffset + 16 + 8 + 4, 0x80000000u);
    EXPECT_TRUE(formats::readModuleIcons(file, "m.dll").groups.empty());
    // And the group's language level back to its own name level.
    file = module(recipe);
    // A directory has a 16-byte header and 8-byte entries with the offset in their second half, so
    // the second root entry's offset is at 16 + 8 + 4. Only its low two bytes are read, which
    // leaves out the high bit that marks a subdirectory.
    size_t typeDir = test::kPeResourceOffset + (file[test::kPeResourceOffset + 16 + 8 + 4] |
                                                (file[test::kPeResourceOffset + 16 + 8 + 5] << 8));
    // Offsets in the tree count from the start of the resource section, and the high bit says that
    // the target is another directory.
    uint32_t self = uint32_t(typeDir - test::kPeResourceOffset) | 0x80000000u;
    set32(file, typeDir + 16 + 4, self);
    // Only the end of the walk without an exception is required. Which groups come out is left
    // open.
    EXPECT_NO_THROW(formats::readModuleIcons(file, "m.dll"));
}

TEST_P(PeIcons, DamagedHeadersAndDirectoriesAreRefused) {
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(named("APP"), 1, {16, 32});
    const std::vector<uint8_t> good = module(recipe);
    // Works on a fresh copy of the good module, so each case carries one kind of damage alone.
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    size_t optional = 0x40 + 24;
    size_t directories = optional + (GetParam() ? 112 : 96);
    // The first case turns the optional header's magic 0x10b or 0x20b into 0x107 or 0x207, which
    // is neither PE32 nor PE32+. The section count and the root's count of named entries become
    // 65535, far more than the file holds.
    test::DamagedModules cases = {
        {"unknown optional header", with([&](auto& b) { b[optional] = 0x07; })},
        {"section table past the end", with([&](auto& b) { b[0x40 + 6] = 0xff; b[0x40 + 7] = 0xff; })},
        {"resource directory in no section", with([&](auto& b) { set32(b, directories + 16, 0x900000); })},
        {"root count that does not fit", with([&](auto& b) { b[test::kPeResourceOffset + 12] = 0xff; b[test::kPeResourceOffset + 13] = 0xff; })},
        {"name string past the end", [&] {
             std::vector<uint8_t> b = good;
             // the name entry of the group: high bit set, offset far away
             size_t typeDir = test::kPeResourceOffset + (b[test::kPeResourceOffset + 16 + 8 + 4] |
                                                         (b[test::kPeResourceOffset + 16 + 8 + 5] << 8));
             set32(b, typeDir + 16, 0x8000fff0u);
             return b;
         }()},
        {"truncated in the directory", std::vector<uint8_t>(good.begin(), good.begin() + test::kPeResourceOffset + 20)},
    };
    test::expectModuleErrors(cases, "bad.dll");
}

TEST_P(PeIcons, EveryTruncationFailsCleanly) {
    test::ModuleRecipe recipe;
    recipe.addSolidGroup(named("APP"), 1, {16});
    std::vector<uint8_t> good = module(recipe);
    // A step of 7 shares no factor with 4 or 8, so the cuts fall at every alignment and also
    // inside fields.
    for (size_t length = 0; length < good.size(); length += 7) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(length));
        Image canvas(16, 16);
        // Drawing must report a cut module through its result, not by throwing. The streamed
        // length shows which cut failed.
        EXPECT_NO_THROW(graphics::drawModuleIcon(cut, "cut.dll", 0, 16, canvas, 0, 0)) << length;
    }
}

// The generator puts Pe32 or Pe64 at the end of each test name in place of an index.
INSTANTIATE_TEST_SUITE_P(Widths, PeIcons, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pe64" : "Pe32"; });

}  // namespace
}  // namespace kae
