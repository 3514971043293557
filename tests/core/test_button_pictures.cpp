/*
 * Exercises saving three button states to a theme folder and loading them again, using real files
 * in scratch folders. The extension of the stored name decides what happens: .vbtn holds a header
 * and separate pictures, .btn3 one bitmap strip, and other names are kept without writing a file.
 * Loading falls back to empty pictures in the preview colour when there is nothing to read, but
 * throws when a file is damaged. The last test writes the same target twice and compares inodes to
 * see whether the second write replaced the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/formats/vbtn.h"
#include "core/graphics/button_pictures.h"
#include "core/image/empty_picture.h"
#include "support/picture_builder.h"

using namespace kae;
using namespace kae::graphics;

namespace {

constexpr uint32_t kPreview = 0x00336699;

// The sizes differ and the third state is empty, so the tests cover unequal and absent pictures
// together. Each call builds equal pixels, which lets tests compare against a fresh call.
StatePictures someStates() {
    return {test::patternImage(6, 4), test::patternImage(5, 4), emptyPicture(kPreview)};
}

// The last two strings matter when the name is empty: they are joined into the button's own file
// name, desktop0_button_3.vbtn.
ButtonPictureTarget target(const test::ScratchFolder& folder, const std::string& name) {
    return {folder.folder(), name, "desktop0", "button_3"};
}

// The default-constructed iterator marks the end of the listing, so this counts the folder's
// direct entries.
size_t filesIn(const test::ScratchFolder& folder) {
    return size_t(std::distance(std::filesystem::directory_iterator(folder.path()), {}));
}

}  // namespace

TEST(ButtonPictures, EmptyNameCreatesTheOwnButtonFile) {
    test::ScratchFolder folder;
    formats::ButtonPageFields fields;
    // A negative offset shows that the sign survives being stored in the header.
    fields.textX = -5;
    fields.fontName = "Tahoma";
    std::string name = writeButtonPictures(target(folder, ""), someStates(), fields);
    EXPECT_EQ(name, "desktop0_button_3.vbtn");
    formats::ButtonFile file = formats::readButtonFile(folder.file(name).string());
    EXPECT_EQ(file.header.textX, -5);
    EXPECT_EQ(file.header.fontName, "Tahoma");
    EXPECT_EQ(file.states[0].pixels, someStates()[0].pixels);

    // Loading must also give back the empty third state with its preview colour.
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
    // The extension is matched without regard to case, while the name keeps its spelling. With an
    // empty first state nothing is written, even for a .vbtn name, and an empty name stays empty
    // instead of becoming a generated one.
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
        // A new folder for each case keeps the file count from including an earlier case's output.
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
    // The strip has no mark for an empty state, so the third one returns as plain magenta and not
    // in the preview colour.
    EXPECT_EQ(loaded[2].at(0, 0), (Rgba{255, 0, 255, 255}));
}

TEST(ButtonPictures, MissingFilesAndOtherExtensionsGiveEmptyStates) {
    test::ScratchFolder folder;
    // The file exists but is not a picture. Loading still gives empty states, since its extension
    // is not one that is read here.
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
    // Unlike an absent file, one that is present but unreadable must throw, so that damage is not
    // mistaken for a button without pictures.
    test::writeBytes(folder.file("bad.vbtn"), std::vector<uint8_t>(300, 0));
    EXPECT_THROW(loadButtonPictures(folder.folder(), "bad.vbtn", kPreview), FormatError);
    // The signature is right but the data ends after three bytes. The throw also shows that .bmp
    // names are read, although they are not written.
    test::writeBytes(folder.file("bad.bmp"), {'B', 'M', 1});
    EXPECT_THROW(loadButtonPictures(folder.folder(), "bad.bmp", kPreview), FormatError);

    // Covers a parent folder with either kind of slash, and an absolute path.
    for (const char* name : {"../escape.vbtn", "..\\escape.btn3", "/tmp/kae-escape.vbtn"}) {
        EXPECT_THROW(writeButtonPictures(target(folder, name), someStates(), {}), UserError) << name;
    }
    // With an empty name the file name is built from the section, so that text has to be checked
    // as well.
    ButtonPictureTarget climbing = target(folder, "");
    climbing.section = "../../x";
    EXPECT_THROW(writeButtonPictures(climbing, someStates(), {}), UserError);
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.vbtn"));
}

// Applying a page rewrites its button file only when the file would change:
// the same header and the same pictures leave it as it is (the same inode, as
// a replace makes a new one); any difference, even bytes after the pictures
// or a damaged picture, replaces it.
TEST(ButtonPictures, AButtonFileIsRewrittenOnlyWhenItWouldChange) {
    // Returns 0 for a missing file. In the removal case the inode therefore goes from 0 to a real
    // number, which counts as rewritten.
    auto inode = [](const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    formats::ButtonPageFields fields;
    fields.width = 6;
    fields.fontName = "Tahoma";

    struct Case {
        const char* what;
        // Changes to the states or fields alter what the second write is asked to store; changes
        // through the path alter the file already on disk.
        std::function<void(StatePictures&, formats::ButtonPageFields&, const std::filesystem::path&)> change;
        bool rewritten;
    };
    const Case cases[] = {
        {"nothing changed", [](StatePictures&, formats::ButtonPageFields&, const std::filesystem::path&) {}, false},
        {"one pixel of Click", [](StatePictures& s, formats::ButtonPageFields&, const std::filesystem::path&) {
             s[2] = test::patternImage(3, 3);
         }, true},
        {"one alpha of Normal", [](StatePictures& s, formats::ButtonPageFields&, const std::filesystem::path&) {
             // Flips the lowest alpha bit of the last pixel in the 6 by 4 picture, the smallest
             // difference a pixel can have.
             s[0].at(5, 3).a ^= 1;
         }, true},
        {"a picture's size", [](StatePictures& s, formats::ButtonPageFields&, const std::filesystem::path&) {
             // From 5 by 4 to 4 by 5: both have 20 pixels, so comparing the pixel count alone
             // would miss it.
             s[1] = test::patternImage(4, 5);
         }, true},
        {"a header field", [](StatePictures&, formats::ButtonPageFields& f, const std::filesystem::path&) {
             f.textY = 7;
         }, true},
        {"bytes after the pictures", [](StatePictures&, formats::ButtonPageFields&, const std::filesystem::path& p) {
             std::vector<uint8_t> bytes = test::readBytes(p);
             bytes.push_back(0);
             test::writeBytes(p, bytes);
         }, true},
        {"a damaged picture", [](StatePictures&, formats::ButtonPageFields&, const std::filesystem::path& p) {
             std::vector<uint8_t> bytes = test::readBytes(p);
             // Cutting the tail leaves the header whole, so a matching header alone must not be
             // enough to skip the write.
             bytes.resize(bytes.size() - 20);
             test::writeBytes(p, bytes);
         }, true},
        {"the file removed", [](StatePictures&, formats::ButtonPageFields&, const std::filesystem::path& p) {
             std::filesystem::remove(p);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder folder;
        StatePictures states = someStates();
        ASSERT_EQ(writeButtonPictures(target(folder, "b.vbtn"), states, fields), "b.vbtn");
        const std::filesystem::path path = folder.file("b.vbtn");
        // Works on a copy because the fields are shared by all cases, and a change here would leak
        // into the next one.
        formats::ButtonPageFields changedFields = fields;
        c.change(states, changedFields, path);
        // Must be read after the change, because the change itself may touch or remove the file;
        // only the second write is being measured.
        const ino_t before = inode(path);
        writeButtonPictures(target(folder, "b.vbtn"), states, changedFields);
        EXPECT_EQ(inode(path) != before, c.rewritten);

        // Rewritten or not, the file must end up holding what the second write was given.
        formats::ButtonFile written = formats::readButtonFile(path.string());
        // Comparing the encoded bytes covers every field that is stored, without listing them one
        // by one.
        EXPECT_EQ(formats::encodeButtonFileHeader(written.header),
                  formats::encodeButtonFileHeader(formats::buttonFileHeaderFromPage(changedFields)));
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(written.states[i].pixels, states[i].pixels) << i;
        EXPECT_EQ(test::readBytes(path), formats::encodeButtonFile(written));  // nothing after the pictures
    }
}
