// Group icons and icons of NE icon libraries: table order, names inside the
// resource table, alignment shifts and padded lengths, damaged tables.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/formats/ico.h"
#include "core/graphics/icon_draw.h"
#include "support/icon_builder.h"

namespace kae {
namespace {

using test::named;
using test::numbered;

// Keeps the order of the groups as read, so a comparison also checks the order. A numbered group
// displays as "#20".
std::vector<std::string> groupNames(const formats::ModuleIcons& icons) {
    std::vector<std::string> names;
    for (const auto& g : icons.groups) names.push_back(g.name.display());
    return names;
}

test::ModuleRecipe mixedLibrary() {
    // No ordering rule: numbered and named groups as the table lists them.
    test::ModuleRecipe recipe;
    // The second argument is the first icon number. Two sizes use up icons 1 and 2, so the next
    // group has to start at 3.
    recipe.addSolidGroup(numbered(20), 1, {16, 32}, {255, 0, 0, 255});
    recipe.addSolidGroup(named("ZEBRA"), 3, {32}, {0, 255, 0, 255});
    recipe.addSolidGroup(numbered(3), 4, {48}, {0, 0, 255, 255});
    recipe.addSolidGroup(named("APPLE"), 5, {16}, {9, 9, 9, 255});
    return recipe;
}

// The parameter is the alignment shift: offsets and lengths in the resource table count units of 1
// << shift bytes.
class NeIcons : public ::testing::TestWithParam<uint16_t> {};

TEST_P(NeIcons, ListsGroupsInTableOrderAtAnyAlignment) {
    std::vector<uint8_t> file = test::makeNe(mixedLibrary(), GetParam());
    formats::ModuleIcons icons = formats::readModuleIcons(file, "lib.icl");
    EXPECT_EQ(groupNames(icons), (std::vector<std::string>{"#20", "ZEBRA", "#3", "APPLE"}));
    // Two icons in the first group and one in each of the other three.
    EXPECT_EQ(icons.icons.size(), 5u);
    // A padded length: at least the image, a whole number of units.
    std::optional<formats::ResourceSpan> icon = icons.findIcon(4, 0);
    // Icon 4 is the 48 pixel picture of group #3. The assertion must come first, as the lines
    // below dereference the optional.
    ASSERT_TRUE(icon);
    EXPECT_GE(icon->size, test::solidIconImage(48, 48, 32, {}).size());
    EXPECT_EQ(icon->size % (uint64_t(1) << GetParam()), 0u);

    Image canvas(48, 48);
    // The 2 is a position in the table, not a resource number, so it picks the blue group #3.
    ASSERT_TRUE(graphics::drawModuleIcon(file, "lib.icl", 2, 48, canvas, 0, 0).drawn);
    EXPECT_EQ(canvas.at(40, 40), (Rgba{0, 0, 255, 0}));  // the canvas keeps its alpha
    // Drawn over the blue picture on the same canvas; green at (1, 1) shows that the second draw
    // replaced it.
    ASSERT_TRUE(graphics::drawModuleIcon(file, "lib.icl", 1, 32, canvas, 0, 0).drawn);
    EXPECT_EQ(canvas.at(1, 1), (Rgba{0, 255, 0, 0}));
}

// Units of 1, 16 and 512 bytes: no padding at all, the usual paragraph, and a unit large enough to
// pad visibly.
INSTANTIATE_TEST_SUITE_P(Shifts, NeIcons, ::testing::Values(uint16_t(0), uint16_t(4), uint16_t(9)));

TEST(NeIconLibrary, AnEmptyResourceTableHasNoGroups) {
    std::vector<uint8_t> file = test::makeNe({});
    EXPECT_TRUE(formats::readModuleIcons(file, "lib.icl").groups.empty());
    // The resident-name table right at the resource table: no resources at all.
    file[0x40 + 0x26] = file[0x40 + 0x24];
    // The header fields are 16-bit, so the high byte has to be copied too before the two table
    // offsets are equal.
    file[0x40 + 0x27] = file[0x40 + 0x25];
    EXPECT_TRUE(formats::readModuleIcons(file, "lib.icl").groups.empty());
}

TEST(NeIconLibrary, AGroupNamingAMissingIconDrawsNothing) {
    test::ModuleRecipe recipe;
    // The entry itself is well formed: 4264 is 40 + 32 * 32 * 4 + 32 * 4, header, colours and
    // mask. Only icon 77 is absent from the recipe, and the reason has to name it.
    recipe.groups.push_back({numbered(1), 0, {test::entryFor(32, 32, 32, 4264, 77)}});
    std::vector<uint8_t> file = test::makeNe(recipe);
    Image canvas(32, 32);
    graphics::IconDrawResult result = graphics::drawModuleIcon(file, "lib.icl", 0, 32, canvas, 0, 0);
    EXPECT_FALSE(result.drawn);
    EXPECT_NE(result.reason.find("#77"), std::string::npos);
}

TEST(NeIconLibrary, DamagedTablesAreRefused) {
    const std::vector<uint8_t> good = test::makeNe(mixedLibrary(), 4);
    const size_t table = test::kNeResourceTable;
    // Patches a fresh copy for each case, so every damaged file differs from the good one in a
    // single place.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    // The table starts with the 2-byte shift, then an 8-byte type header and 12-byte entries. A
    // name field with its high bit clear is an offset from the table, here 0x7f00. The last case
    // stops after the five icon entries and 4 bytes of the next type header.
    test::DamagedModules cases = {
        {"alignment shift of 40", with(table, {40, 0})},
        {"type count that does not fit", with(table + 4, {0xff, 0xff})},
        {"name offset past the end", with(table + 2 + 8 + 6, {0x00, 0x7f})},
        {"no terminating type", std::vector<uint8_t>(good.begin(), good.begin() + long(table) + 2 + 8 + 12 * 5 + 4)},
    };
    test::expectModuleErrors(cases, "bad.icl");
}

TEST(NeIconLibrary, IconDataPastTheEndIsMissingNotRead) {
    std::vector<uint8_t> file = test::makeNe(mixedLibrary(), 4);
    // The first icon entry: offset units far beyond the file.
    size_t entry = test::kNeResourceTable + 2 + 8;
    // With shift 4 the offset becomes 0xffff * 16 = 1048560 bytes. The table still reads without
    // an error; only looking up icon 1, and so drawing group 0 at 16 pixels, fails.
    file[entry] = 0xff;
    file[entry + 1] = 0xff;
    formats::ModuleIcons icons = formats::readModuleIcons(file, "lib.icl");
    EXPECT_FALSE(icons.findIcon(1, 0));
    Image canvas(16, 16);
    EXPECT_FALSE(graphics::drawModuleIcon(file, "lib.icl", 0, 16, canvas, 0, 0).drawn);
}

}  // namespace
}  // namespace kae
