/*
 * Builds the header and picture bytes of a button file from a set of page fields and checks them
 * in both directions. Page fields become a header struct, which is encoded to a fixed-size byte
 * array; the way back decodes the bytes and then imports the page values from them. The header
 * tests pin down byte positions, refused numbers and the tolerant reading of odd bytes. The file
 * tests put three pictures behind that header and check the walk over them, the messages for cut
 * files, and that a failed write keeps the file already on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/error.h"
#include "core/formats/png.h"
#include "core/formats/vbtn.h"
#include "core/image/empty_picture.h"
#include "support/picture_builder.h"

using namespace kae;
using namespace kae::formats;

namespace {

// The two negative offsets show up sign errors, and 4464 (0x1170) has both bytes nonzero, so a
// lost or swapped byte is seen. 4464 is also what 70000 would become if cut to 16 bits.
ButtonPageFields sampleFields() {
    ButtonPageFields f;
    f.width = 120;
    f.height = 40;
    f.fontColors = {0x0000ff, 0x00ff00, 0xff0000};
    f.shadowColor = 0x808080;
    f.iconSizes = {16, 24, 32};
    f.showIcon = true;
    f.hasText = true;
    f.textRotation = 2;
    f.iconX = 3;
    f.iconY = -2;
    f.textX = -5;
    f.textY = 4464;
    f.fontSize = 9;
    f.bold = true;
    f.italic = true;
    f.fontName = "Tahoma";
    return f;
}

// Joins two bytes with the low one first and returns them unsigned, so a stored negative has to be
// compared in its 16-bit form: -2 comes back as 0xfffe. It reads b[i + 1], so i must stay below
// the last index.
uint16_t at16(const std::array<uint8_t, kButtonFileHeaderSize>& b, size_t i) { return uint16_t(b[i] | (b[i + 1] << 8)); }

}  // namespace

TEST(ButtonFileHeader, FieldsLandOnTheirBytes) {
    auto bytes = encodeButtonFileHeader(buttonFileHeaderFromPage(sampleFields()));
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(at16(bytes, 2), 120);
    EXPECT_EQ(at16(bytes, 4), 40);
    EXPECT_EQ(bytes[8], 0xff);  // colour 1, red in the low byte
    // The colours start four bytes apart, at 8, 12 and 16. The green of 0x00ff00 is therefore at
    // 12 + 1 and the blue of 0xff0000 at 16 + 2.
    EXPECT_EQ(bytes[13], 0xff);
    EXPECT_EQ(bytes[18], 0xff);
    EXPECT_EQ(bytes[20], 0x80);
    EXPECT_EQ(bytes[32], 16);
    EXPECT_EQ(bytes[36], 24);
    EXPECT_EQ(bytes[40], 32);
    EXPECT_EQ(bytes[44], 1);
    EXPECT_EQ(bytes[45], 1 | 4);  // has text, rotated -90
    EXPECT_EQ(at16(bytes, 46), 3);
    EXPECT_EQ(at16(bytes, 48), 0xfffe);
    EXPECT_EQ(at16(bytes, 50), 0xfffb);  // -5 in two's complement
    EXPECT_EQ(at16(bytes, 52), 4464);
    EXPECT_EQ(at16(bytes, 70), 9);
    // Bold and italic share one byte, and 3 is both bits set.
    EXPECT_EQ(bytes[72], 3);
    EXPECT_EQ(bytes[73], 7);  // "Tahoma" and its NUL
    // The explicit length 7 keeps the NUL in both strings; built from a plain literal, the
    // expected one would stop at six characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[74]), 7), std::string("Tahoma\0", 7));
    // A sample of the places no field uses. 138 is the first byte after the 64-byte name field (74
    // + 64), and 263 is the last byte of the header.
    for (size_t i : {size_t(1), size_t(6), size_t(7), size_t(24), size_t(31), size_t(54), size_t(69), size_t(138), size_t(263)})
        EXPECT_EQ(bytes[i], 0) << "reserved byte " << i;
}

// A number its field cannot hold is refused with the field's name, never
// cut to 16 bits, and the file on disk stays as it was.
TEST(ButtonFileHeader, NumbersThatDoNotFitAreRefused) {
    struct Case {
        void (*set)(ButtonPageFields&);
        const char* field;
    };
    // The last three sit one step outside what a 16-bit field can hold: 32768 would turn into
    // -32768, -32769 into 32767, and 65536 into 0. Cut the same way, a width of 70000 would be
    // stored as 4464 and a height of -1 as 65535.
    const Case cases[] = {
        {[](ButtonPageFields& f) { f.width = 70000; }, "button's width 70000"},
        {[](ButtonPageFields& f) { f.height = -1; }, "button's height -1"},
        {[](ButtonPageFields& f) { f.textY = 32768; }, "button's label y"},
        {[](ButtonPageFields& f) { f.iconX = -32769; }, "button's icon x"},
        {[](ButtonPageFields& f) { f.fontSize = 65536; }, "button's font size"},
    };
    test::ScratchFolder folder;
    std::string path = folder.file("b.vbtn").string();
    // A good file has to be there first, so that the comparison after each refusal has bytes to
    // protect.
    writeButtonFile(path, {buttonFileHeaderFromPage(sampleFields()), {test::patternImage(5, 5), test::patternImage(1, 1),
                                                                       test::patternImage(1, 1)}});
    const std::vector<uint8_t> before = test::readBytes(path);
    for (const Case& c : cases) {
        ButtonPageFields f = sampleFields();
        c.set(f);
        try {
            // Building the header and writing the file both happen inside the try, so the test
            // accepts a refusal from either step.
            writeButtonFile(path, {buttonFileHeaderFromPage(f), {test::patternImage(5, 5), test::patternImage(1, 1),
                                                                 test::patternImage(1, 1)}});
            // ADD_FAILURE lets the loop go on, so one accepted number does not hide the results of
            // the later cases.
            ADD_FAILURE() << c.field << ": written";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::readBytes(path), before) << c.field;
    }
}

TEST(ButtonFileHeader, ImportGivesThePageFields) {
    auto bytes = encodeButtonFileHeader(buttonFileHeaderFromPage(sampleFields()));
    ButtonFileImport in = importButtonFileHeader(decodeButtonFileHeader(bytes.data(), bytes.size(), "b.vbtn"));
    EXPECT_EQ(in.width, 120);
    EXPECT_EQ(in.height, 40);
    // The outer parentheses keep the commas of the array type and its values from splitting the
    // macro's arguments.
    EXPECT_EQ(in.iconSizes, (std::array<int, 3>{16, 24, 32}));
    EXPECT_EQ(in.iconX, 3);
    EXPECT_EQ(in.iconY, -2);
    EXPECT_EQ(in.textX, -5);
    EXPECT_EQ(in.textY, 4464);
    EXPECT_EQ(in.shadowColor, 0x808080u);
    EXPECT_EQ(in.fontColors, (std::array<uint32_t, 3>{0x0000ff, 0x00ff00, 0xff0000}));
    EXPECT_EQ(in.textRotation, 2);
    EXPECT_EQ(in.fontName, "Tahoma");
    EXPECT_EQ(in.fontSize, 9);
    // The import hands the style over as one number, so bold and italic together are 3 here and
    // not two flags.
    EXPECT_EQ(in.fontStyle, 3);
}

TEST(ButtonFileHeader, RotationStyleAndNameBytesAsTheImportReadsThem) {
    using namespace std::string_literals;
    struct Case {
        uint8_t textFlags, style, nameLength;
        std::string nameBytes;
        int rotation;
        // Empty means the style byte matched none of the known styles. That differs from 0, which
        // is a valid plain style.
        std::optional<int> fontStyle;
        std::string name;
    };
    // In the flags byte, 2 gives rotation 1 and 4 gives rotation 2, while 1 and 8 do not affect
    // it. The s suffix keeps the NULs inside the names, which a plain literal converted to a
    // string would lose.
    const Case cases[] = {
        {1 | 2, 1, 6, "Arial\0"s, 1, 1, "Arial"},
        {4, 2, 3, "Ab\0"s, 2, 2, "Ab"},
        {6, 0, 0, "Gone"s, 0, 0, ""},                      // both rotations: neither; length 0: no name
        {0, 4, 5, "Sym\0x"s, 0, std::nullopt, "Sym"},       // cut at the NUL; style 4 is none of ours
        {8, 255, 200, "Wide"s, 0, std::nullopt, "Wide"},    // a length beyond the field reads its 64 places
    };
    for (const Case& c : cases) {
        std::array<uint8_t, kButtonFileHeaderSize> bytes{};
        bytes[45] = c.textFlags;
        bytes[72] = c.style;
        bytes[73] = c.nameLength;
        // The rest of the name field stays zero. That is what ends "Wide" after four characters
        // although its length byte says 200.
        std::copy(c.nameBytes.begin(), c.nameBytes.end(), bytes.begin() + 74);
        ButtonFileImport in = importButtonFileHeader(decodeButtonFileHeader(bytes.data(), bytes.size(), "x"));
        EXPECT_EQ(in.textRotation, c.rotation) << c.name;
        EXPECT_EQ(in.fontStyle, c.fontStyle) << c.name;
        EXPECT_EQ(in.fontName, c.name);
    }
}

TEST(ButtonFileHeader, LongFontNamesAreCutToTheField) {
    ButtonFileHeader header;
    // Of the 80 letters 63 are kept and a NUL takes the 64th place, so the length byte says 64 and
    // the NUL lies at 74 + 63 = 137.
    header.fontName = std::string(80, 'F');
    auto bytes = encodeButtonFileHeader(header);
    EXPECT_EQ(bytes[73], 64);
    EXPECT_EQ(bytes[74 + 63], 0);
    EXPECT_EQ(decodeButtonFileHeader(bytes.data(), bytes.size(), "x").fontName, std::string(63, 'F'));
}

TEST(ButtonFile, AlwaysThreeImagesAlsoWhenStatesAreEmpty) {
    ButtonFile file;
    file.header = buttonFileHeaderFromPage(sampleFields());
    file.states = {test::patternImage(6, 4), graphics::emptyPicture(0x123456), graphics::emptyPicture(0x123456)};
    std::vector<uint8_t> bytes = encodeButtonFile(file);

    // Walks the pictures with the decoder itself: it reports through used how many bytes one PNG
    // took, and the next picture must start right there. Ending exactly at the file size shows
    // that nothing follows the third.
    size_t position = kButtonFileHeaderSize, images = 0;
    while (position < bytes.size()) {
        size_t used = 0;
        decodePng(bytes.data() + position, bytes.size() - position, "count", &used);
        position += used;
        ++images;
    }
    EXPECT_EQ(images, 3u);
    EXPECT_EQ(position, bytes.size());

    ButtonFile back = decodeButtonFile(bytes.data(), bytes.size(), "b.vbtn");
    EXPECT_EQ(back.states[0].pixels, file.states[0].pixels);
    EXPECT_EQ(back.states[1].width, 1);
    EXPECT_EQ(back.states[2].at(0, 0), rgbaFromColorRef(0x123456));
    EXPECT_EQ(back.header.fontName, "Tahoma");
}

TEST(ButtonFile, DamagedFilesNameTheFileAndTheProblem) {
    ButtonFile file;
    file.states = {test::patternImage(3, 3), test::patternImage(2, 2), test::patternImage(4, 1)};
    std::vector<uint8_t> good = encodeButtonFile(file);
    // Found from the end, which relies on the third picture being written last and with the same
    // bytes encodePng gives here.
    size_t thirdStart = good.size() - encodePng(file.states[2]).size();
    struct Case {
        const char* what;
        size_t keep;
        const char* message;
    };
    // Each keep is the number of bytes handed to the reader. The last case drops 10 bytes, which
    // cuts into the 12-byte IEND chunk closing the third PNG, so the file still holds the start of
    // three pictures.
    const Case cases[] = {
        {"short header", 100, "264 bytes"},
        {"header only", kButtonFileHeaderSize, "only 0 of"},
        {"two images", thirdStart, "only 2 of"},
        {"third image cut", good.size() - 10, "state picture 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decodeButtonFile(good.data(), c.keep, "b.vbtn");
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            std::string text = e.what();
            EXPECT_NE(text.find("b.vbtn"), std::string::npos) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
    // A default Image has no pixels and is refused, unlike emptyPicture, whose 1 x 1 picture is a
    // valid state.
    file.states[1] = Image();
    EXPECT_THROW(encodeButtonFile(file), UserError);
}

TEST(ButtonFile, WriteReplacesTheFileAndAFailedWriteLeavesItAlone) {
    test::ScratchFolder folder;
    std::string path = folder.file("b.vbtn").string();
    ButtonFile file;
    file.states = {test::patternImage(5, 5), test::patternImage(1, 1), test::patternImage(1, 1)};
    writeButtonFile(path, file);
    EXPECT_EQ(readButtonFile(path).states[0].pixels, file.states[0].pixels);
    std::vector<uint8_t> before = test::readBytes(path);
    // The bad picture is the last of the three, so the refusal must hold even though the header
    // and the first two states are good.
    file.states[2] = Image();
    EXPECT_THROW(writeButtonFile(path, file), UserError);
    EXPECT_EQ(test::readBytes(path), before);
    EXPECT_THROW(readButtonFile(folder.file("missing.vbtn").string()), FileError);
}
