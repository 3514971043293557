// The .ico directory and the group-icon directory: raw fields, and damaged
// files refused with a message naming the file instead of a read past the end.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/formats/ico.h"
#include "support/icon_builder.h"

namespace kae {
namespace {

using formats::IconDirEntry;
using test::icoImage;
using test::makeIco;
using test::solidIconImage;

// The images follow the directory in order, so the offsets can be worked out: 6 bytes of header
// and 2 entries of 16 bytes put the first image at 38, and the second starts where the first ends.
TEST(IcoDirectory, ReadsEveryFieldAsStored) {
    std::vector<uint8_t> small = solidIconImage(16, 16, 4, {255, 0, 0, 255});
    std::vector<uint8_t> big = test::pngIconImage(256, 256, {0, 0, 255, 255});
    std::vector<uint8_t> file = makeIco({icoImage(small, 16, 16, 4), icoImage(big, 256, 256, 32)});

    std::vector<IconDirEntry> entries = formats::parseIcoDirectory(file, "a.ico");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].width, 16);
    EXPECT_EQ(entries[0].height, 16);
    EXPECT_EQ(entries[0].colorCount, 16);
    EXPECT_EQ(entries[0].planes, 1);
    EXPECT_EQ(entries[0].bitCount, 4);
    EXPECT_EQ(entries[0].byteSize, small.size());
    EXPECT_EQ(entries[0].imageRef, 6u + 32u);
    EXPECT_EQ(entries[1].width, 0);  // stored as 0, compared as 256
    // 256 does not fit the one-byte field, so code that compares widths has to go through
    // entryWidth instead of the raw field.
    EXPECT_EQ(formats::entryWidth(entries[1]), 256);
    EXPECT_EQ(entries[1].imageRef, 6u + 32u + small.size());

    formats::Bytes image = formats::icoImageBytes(file, entries[1], "a.ico");
    EXPECT_EQ(image.size(), big.size());  // runs to the end of the file
    EXPECT_EQ(image[1], 'P');
}

TEST(IcoDirectory, ReservedAndTypeFieldsAreNotChecked) {
    std::vector<uint8_t> file = makeIco({icoImage(solidIconImage(16, 16, 32, {}), 16, 16, 32)});
    file[0] = 7;
    file[2] = 2;  // the type of a cursor file
    EXPECT_EQ(formats::parseIcoDirectory(file, "a.ico").size(), 1u);
}

TEST(IcoDirectory, DamagedFilesAreRefusedByName) {
    std::vector<uint8_t> good = makeIco({icoImage(solidIconImage(16, 16, 32, {}), 16, 16, 32)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // With a count of 1 the directory needs 6 + 16 = 22 bytes, so 20 cut the only entry short. A
    // count of 65535 would need 1048566 bytes, and that file has 100.
    std::vector<Case> cases = {
        {"empty", {}},
        {"header cut", {0, 0, 1}},
        {"count larger than the directory", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"count of 65535", [] {
             std::vector<uint8_t> b = {0, 0, 1, 0, 0xff, 0xff};
             b.resize(100);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        // Written out instead of using EXPECT_THROW because the message is examined too.
        try {
            formats::parseIcoDirectory(c.bytes, "broken.ico");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.ico"), std::string::npos) << c.what;
        }
    }
}

TEST(IcoDirectory, ImageOffsetPastTheEndIsAnError) {
    test::IcoImage image = icoImage(solidIconImage(16, 16, 32, {}), 16, 16, 32);
    image.keepOffset = true;
    // The directory itself is intact, so parsing succeeds and only fetching the image throws.
    // 0xffffffff also covers a bounds check that adds offset and size in 32 bits and wraps round.
    for (uint32_t offset : {0xffffffffu, 0x10000u}) {
        image.entry.imageRef = offset;
        std::vector<uint8_t> file = makeIco({image});
        std::vector<IconDirEntry> entries = formats::parseIcoDirectory(file, "a.ico");
        EXPECT_THROW(formats::icoImageBytes(file, entries[0], "a.ico"), FormatError);
    }
}

// Group entries end in a 2-byte icon number where .ico entries have a 4-byte offset, hence 14
// bytes instead of 16; imageRef carries either one.
TEST(IconGroup, ReadsFourteenByteEntriesWithIconNumbers) {
    std::vector<IconDirEntry> stored = {test::entryFor(32, 32, 32, 4264, 7), test::entryFor(256, 256, 32, 0, 65535)};
    std::vector<uint8_t> bytes = test::groupIconBytes(stored);
    ASSERT_EQ(bytes.size(), 6u + 2 * 14);
    std::vector<IconDirEntry> entries = formats::parseIconGroup(bytes, "m.dll");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].imageRef, 7u);
    EXPECT_EQ(entries[0].byteSize, 4264u);
    EXPECT_EQ(entries[1].imageRef, 65535u);
    EXPECT_EQ(entries[1].byteSize, 0u);

    // This leaves 33 of the 34 bytes needed, so the last entry is incomplete.
    bytes.pop_back();
    EXPECT_THROW(formats::parseIconGroup(bytes, "m.dll"), FormatError);
}

// One icon number can be stored under several languages. An exact match of number and language
// wins over the order of storing, and an unknown number gives an empty result.
TEST(ModuleIcons, FindsAnIconInTheGroupsLanguageFirst) {
    formats::ModuleIcons icons;
    icons.icons = {{5, {100, 10, 0x409}}, {5, {200, 10, 0x407}}, {6, {300, 10, 0x407}}};
    EXPECT_EQ(icons.findIcon(5, 0x407)->offset, 200u);
    EXPECT_EQ(icons.findIcon(5, 0x40c)->offset, 100u);  // any language, first stored
    EXPECT_EQ(icons.findIcon(6, 0x409)->offset, 300u);
    EXPECT_FALSE(icons.findIcon(7, 0x409));
}

TEST(ModuleIcons, ModulesWithoutWindowsHeadersAreRefused) {
    std::vector<uint8_t> dos(0x80, 0);
    dos[0] = 'M', dos[1] = 'Z';
    // The field at 0x3c gives the place of the Windows header; at 0x40 there are only zeros, so no
    // signature is found.
    dos[0x3c] = 0x40;
    std::vector<uint8_t> farHeader = dos;
    // Read as little-endian this is 0x7f0000ff, far beyond the 128 bytes yet positive as a signed
    // number, so a test for negative offsets alone would not stop it.
    farHeader[0x3c] = 0xff, farHeader[0x3f] = 0x7f;
    for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(100, 'x'), dos, farHeader})
        EXPECT_THROW(formats::readModuleIcons(bytes, "x.exe"), FormatError);
}

}  // namespace
}  // namespace kae
