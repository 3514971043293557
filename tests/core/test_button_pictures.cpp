#include <gtest/gtest.h>

#include <filesystem>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/vbtn.h"
#include "core/graphics/button_pictures.h"
#include "core/graphics/empty_picture.h"
#include "support/picture_builder.h"

using namespace kae;
using namespace kae::graphics;

namespace {

constexpr uint32_t kPreview = 0x00336699;

StatePictures someStates() {
    return {test::patternImage(6, 4), test::patternImage(5, 4), emptyPicture(kPreview)};
}

ButtonPictureTarget target(const test::ScratchFolder& folder, const std::string& name) {
    return {folder.folder(), name, "desktop0", "button_3"};
}

size_t filesIn(const test::ScratchFolder& folder) {
    return size_t(std::distance(std::filesystem::directory_iterator(folder.path()), {}));
}

}  // namespace

TEST(ButtonPictures, EmptyNameCreatesTheOwnButtonFile) {
    test::ScratchFolder folder;
    formats::ButtonPageFields fields;
    fields.textX = -5;
    fields.fontName = "Tahoma";
    std::string name = writeButtonPictures(target(folder, ""), someStates(), fields);
    EXPECT_EQ(name, "desktop0_button_3.vbtn");
    formats::ButtonFile file = formats::readButtonFile(folder.file(name).string());
    EXPECT_EQ(file.header.textX, -5);
    EXPECT_EQ(file.header.fontName, "Tahoma");
    EXPECT_EQ(file.states[0].pixels, someStates()[0].pixels);

    StatePictures loaded = loadButtonPictures(folder.folder(), name, kPreview);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(loaded[i].pixels, someStates()[i].pixels) << i;
}

TEST(ButtonPictures, WhatEachNameWrites) {
    struct Case {
        const char* name;
        bool stateOneEmpty;
        const char* fileWritten;  // nullptr: nothing
        const char* nameKept;
    };
    const Case cases[] = {
        {"pic.png", false, nullptr, "pic.png"},
        {"strip.bmp", false, nullptr, "strip.bmp"},
        {"Strip.BTN3", false, "Strip.BTN3", "Strip.BTN3"},
        {"mine.VBTN", false, "mine.VBTN", "mine.VBTN"},
        {"", true, nullptr, ""},
        {"mine.vbtn", true, nullptr, "mine.vbtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        StatePictures states = someStates();
        if (c.stateOneEmpty) states[0] = emptyPicture(kPreview);
        EXPECT_EQ(writeButtonPictures(target(folder, c.name), states, {}), c.nameKept);
        EXPECT_EQ(filesIn(folder), c.fileWritten ? 1u : 0u);
        if (c.fileWritten) {
            EXPECT_TRUE(std::filesystem::exists(folder.file(c.fileWritten)));
        }
    }
}

TEST(ButtonPictures, StripFilesAre24BitAndLoadAsThreeStates) {
    test::ScratchFolder folder;
    StatePictures states = {Image(4, 2, Rgba{1, 2, 3, 255}), Image(4, 2, Rgba{4, 5, 6, 255}), emptyPicture(kPreview)};
    writeButtonPictures(target(folder, "b.btn3"), states, {});
    std::vector<uint8_t> bytes = test::readBytes(folder.file("b.btn3"));
    Image strip = formats::decodeBmp(bytes.data(), bytes.size(), "b.btn3");
    EXPECT_EQ(strip.bmpBitDepth, 24);
    EXPECT_EQ(strip.width, 12);

    // Stored names find their file whatever the case of the letters.
    StatePictures loaded = loadButtonPictures(folder.folder(), "B.BTN3", kPreview);
    EXPECT_EQ(loaded[0].at(3, 1), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(loaded[1].at(0, 0), (Rgba{4, 5, 6, 255}));
    EXPECT_EQ(loaded[2].at(0, 0), (Rgba{255, 0, 255, 255}));
}

TEST(ButtonPictures, MissingFilesAndOtherExtensionsGiveEmptyStates) {
    test::ScratchFolder folder;
    test::writeBytes(folder.file("pic.png"), {1, 2, 3});
    for (const char* name : {"", "absent.vbtn", "absent.btn3", "pic.png"}) {
        StatePictures loaded = loadButtonPictures(folder.folder(), name, kPreview);
        for (const Image& state : loaded) {
            EXPECT_TRUE(isEmptyPicture(state)) << name;
            EXPECT_EQ(state.at(0, 0), rgbaFromColorRef(kPreview)) << name;
        }
    }
}

TEST(ButtonPictures, DamagedFilesAreReportedAndNamesOutsideTheThemeAreNotWritten) {
    test::ScratchFolder folder;
    test::writeBytes(folder.file("bad.vbtn"), std::vector<uint8_t>(300, 0));
    EXPECT_THROW(loadButtonPictures(folder.folder(), "bad.vbtn", kPreview), FormatError);
    test::writeBytes(folder.file("bad.bmp"), {'B', 'M', 1});
    EXPECT_THROW(loadButtonPictures(folder.folder(), "bad.bmp", kPreview), FormatError);

    for (const char* name : {"../escape.vbtn", "..\\escape.btn3", "/tmp/kae-escape.vbtn"}) {
        EXPECT_THROW(writeButtonPictures(target(folder, name), someStates(), {}), UserError) << name;
    }
    ButtonPictureTarget climbing = target(folder, "");
    climbing.section = "../../x";
    EXPECT_THROW(writeButtonPictures(climbing, someStates(), {}), UserError);
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.vbtn"));
}
