// The shape skin reader: the piece format by byte 0, nine pieces after the
// 256-byte header, and damaged files refused with the file and piece named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vshape.h"
#include "support/picture_builder.h"
#include "support/shape_skin_builder.h"

using namespace kae;
using formats::ShapePiece;

namespace {

// Widths run over 2 to 4 by column and heights over 3 to 5 by row, so no two pieces have the same
// size and two swapped ones are noticed. Piece 5, for example, is 4 x 4. The smallest width is 2,
// so all nine count as present.
std::array<Image, 9> ninePieces() {
    std::array<Image, 9> pieces;
    for (int i = 0; i < 9; ++i) pieces[size_t(i)] = test::skinPiece(2 + i % 3, 3 + i / 3, uint8_t(20 * i));
    return pieces;
}

formats::ShapeSkin decode(const std::vector<uint8_t>& bytes, const std::string& name = "skin.vshape") {
    return formats::decodeShapeSkin(bytes.data(), bytes.size(), name);
}

// Returns the reader's message, or "(read)" when the bytes were accepted, a text that none of the
// expected messages matches. An exception other than FormatError passes through and fails the
// test.
std::string refusal(const std::vector<uint8_t>& bytes) {
    try {
        decode(bytes);
    } catch (const FormatError& e) {
        return e.what();
    }
    return "(read)";
}

}  // namespace

// Byte 0 says what the pieces are: 0 bitmaps, any other value PNGs; bytes 1
// to 255 are not read, and neither is anything after the ninth piece.
TEST(ShapeSkinFile, PieceFormatByByteZero) {
    std::array<Image, 9> pieces = ninePieces();
    struct Case {
        uint8_t formatByte;
        test::PieceFile file;
        formats::ShapePieceFormat expected;
    };
    // 1 and 255 stand for all values other than 0. The two PNG cases also differ in whether the
    // pieces carry an alpha channel.
    for (Case c : {Case{0, test::PieceFile::Bmp24, formats::ShapePieceFormat::Bmp},
                   Case{1, test::PieceFile::PngRgb, formats::ShapePieceFormat::Png},
                   Case{255, test::PieceFile::PngRgba, formats::ShapePieceFormat::Png}}) {
        std::array<test::SkinPiece, 9> stored;
        for (size_t i = 0; i < 9; ++i) stored[i] = {pieces[i], c.file};
        std::vector<uint8_t> bytes = test::makeShapeSkin(c.formatByte, stored, 0xc3);
        // The extra bytes sit directly behind the ninth piece and must not disturb the read.
        bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
        formats::ShapeSkin skin = decode(bytes);
        EXPECT_EQ(skin.pieceFormat, c.expected) << int(c.formatByte);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(skin.pieces[i].width, pieces[i].width) << i;
            EXPECT_EQ(skin.pieces[i].height, pieces[i].height) << i;
            EXPECT_EQ(skin.pieces[i].pixels, pieces[i].pixels) << i;
        }
    }
}

// A piece counts as present from 2 pixels wide; a 1-pixel-wide one (of any
// height) stands for none.
TEST(ShapeSkinFile, PlaceholdersAreNarrowerThanTwoPixels) {
    std::array<Image, 9> pieces = ninePieces();
    pieces[1] = test::placeholderPiece();
    // The height of 7 must not help this piece, and the next one, 2 x 1, must count although it
    // has fewer pixels. The width alone decides.
    pieces[3] = test::skinPiece(1, 7, 9);
    pieces[5] = test::skinPiece(2, 1, 9);
    formats::ShapeSkin skin = decode(test::makeShapeSkin(pieces, test::PieceFile::PngRgb));
    EXPECT_FALSE(skin.has(ShapePiece::Top));
    EXPECT_FALSE(skin.has(ShapePiece::Left));
    EXPECT_TRUE(skin.has(ShapePiece::Right));
    // Left as ninePieces made it, to show that its replaced neighbours do not affect it.
    EXPECT_TRUE(skin.has(ShapePiece::Centre));
}

TEST(ShapeSkinFile, DamagedFilesNameTheFileAndThePiece) {
    std::array<Image, 9> pieces = ninePieces();
    std::vector<uint8_t> png = test::makeShapeSkin(pieces, test::PieceFile::PngRgb);
    std::vector<uint8_t> bmp = test::makeShapeSkin(pieces, test::PieceFile::Bmp24);
    const size_t firstPng = formats::encodePng(pieces[0], formats::PngChannels::Rgb).size();

    std::vector<uint8_t> cutInPieceFive = png;
    // Steps over the header and the first four pieces to where piece 5 begins. This holds while
    // the builder writes the same RGB bytes as encodePng gives here.
    size_t fifth = 256;
    for (size_t i = 0; i < 4; ++i) fifth += formats::encodePng(pieces[i], formats::PngChannels::Rgb).size();
    // Twenty bytes of piece 5 remain: the 8-byte PNG signature, the length and type of its first
    // chunk and the width. The piece has clearly begun, so the message must name it and not count
    // the pieces.
    cutInPieceFive.resize(fifth + 20);
    std::vector<uint8_t> eightPieces = png;
    eightPieces.resize(png.size() - formats::encodePng(pieces[8], formats::PngChannels::Rgb).size());
    std::vector<uint8_t> pngSaysBmp = png;
    pngSaysBmp[0] = 0;
    std::vector<uint8_t> bmpSaysPng = bmp;
    // Not 0, so the reader expects PNGs and finds bitmaps. The pair covers a wrong format byte in
    // both directions.
    bmpSaysPng[0] = 7;
    std::vector<uint8_t> wideSecond = png;
    // Piece 2's IHDR width: 20000 pixels, refused before anything is allocated.
    size_t ihdr = 256 + firstPng + 16;
    wideSecond[ihdr] = 0, wideSecond[ihdr + 1] = 0, wideSecond[ihdr + 2] = 0x4e, wideSecond[ihdr + 3] = 0x20;

    // Nine RLE8 pieces of 8192 x 8192 in 796 bytes: each one a picture the
    // bitmap reader takes, together 2.4 GB, refused before any is allocated.
    std::vector<uint8_t> nineLarge(256, 0);
    for (int i = 0; i < 9; ++i) {
        // Width and height are 0x2000, low byte first. The pixel data is just the end-of-bitmap
        // mark, which is how 60 bytes can announce 8192 x 8192 = 67108864 pixels.
        const uint8_t piece[60] = {'B', 'M', 60, 0, 0, 0, 0, 0, 0, 0, 58, 0, 0, 0,  // file header
                                   40, 0, 0, 0, 0, 0x20, 0, 0, 0, 0x20, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,  // RLE8
                                   2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                   0x10, 0x20, 0x30, 0,  // one palette entry
                                   0, 1};                // end of bitmap
        nineLarge.insert(nineLarge.end(), piece, piece + sizeof piece);
    }

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // The last case names piece 1 because that piece alone is already over the limit, so the sum
    // never reaches the second.
    const Case cases[] = {
        {"empty file", {}, "the header needs 256 bytes, the file holds 0"},
        {"header cut", std::vector<uint8_t>(png.begin(), png.begin() + 255), "the file holds 255"},
        {"header only", std::vector<uint8_t>(png.begin(), png.begin() + 256), "it holds only 0 of its nine pieces"},
        {"eight pieces", eightPieces, "it holds only 8 of its nine pieces"},
        {"piece 5 cut", cutInPieceFive, "shape piece 5 (centre)"},
        {"PNG pieces under byte 0", pngSaysBmp, "not a bitmap file (shape piece 1 (top-left corner))"},
        {"bitmap pieces under byte 7", bmpSaysPng, "shape piece 1 (top-left corner)"},
        {"piece 2 damaged", wideSecond, "shape piece 2 (top edge)"},
        {"pieces too large together", nineLarge,
         "too large: its pieces up to 1 (top-left corner) hold 67108864 pixels (at most 16 M pixels together)"},
    };
    for (const Case& c : cases) {
        std::string message = refusal(c.bytes);
        EXPECT_NE(message.find("skin.vshape"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
}

// A path that cannot be opened is told apart from a file with bad content, which gives a
// FormatError.
TEST(ShapeSkinFile, MissingFileIsAFileError) {
    EXPECT_THROW(formats::readShapeSkin("/nonexistent/folder/skin.vshape"), FileError);
}

// The seed corpus of the fuzz target is made here: every seed is a skin the
// reader takes. KAE_WRITE_FUZZ_SEEDS=1 writes them anew into
// tests/fuzz/corpus/vshape (run build/tests/test_vshape --gtest_filter='*Seed*').
TEST(ShapeSkinFile, FuzzSeedsAreSkins) {
    auto hole = [](int x, int y) { return x == y; };
    std::array<Image, 9> small;
    // Kept to 2 or 3 pixels wide and 2 to 4 high, so the seeds stay short and still count as
    // present. The hole function picks out the diagonal.
    for (int i = 0; i < 9; ++i) small[size_t(i)] = test::skinPiece(2 + i % 2, 2 + i / 4, uint8_t(25 * i), hole);
    std::array<test::SkinPiece, 9> mixed;
    // Odd places get RGBA and even ones RGB, so a single skin has both kinds of PNG under one
    // format byte.
    for (size_t i = 0; i < 9; ++i)
        mixed[i] = i % 2 ? test::SkinPiece{test::patternImage(3, 2 + int(i % 3)), test::PieceFile::PngRgba}
                         : test::SkinPiece{small[i], test::PieceFile::PngRgb};
    // Fills the places not listed with placeholders, because a skin has to hold nine pieces even
    // when some stand for none. It captures small by reference, so the lambda must not outlive it.
    auto only = [&](std::initializer_list<size_t> present) {
        std::array<Image, 9> pieces;
        pieces.fill(test::placeholderPiece());
        for (size_t i : present) pieces[i] = small[i];
        return pieces;
    };
    const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
        {"bmp_nine.vshape", test::makeShapeSkin(small, test::PieceFile::Bmp24)},
        {"png_mixed.vshape", test::makeShapeSkin(1, mixed)},
        {"centre_only.vshape", test::makeShapeSkin(only({4}), test::PieceFile::PngRgb)},
        {"top_row.vshape", test::makeShapeSkin(only({0, 1, 2}), test::PieceFile::PngRgb)},
        {"right_column.vshape", test::makeShapeSkin(only({2, 5, 8}), test::PieceFile::Bmp24)},
    };
    const std::filesystem::path folder = std::filesystem::path(KAE_SOURCE_DIR) / "tests/fuzz/corpus/vshape";
    const char* write = std::getenv("KAE_WRITE_FUZZ_SEEDS");
    // Nothing but the exact value "1" writes to the source tree; an ordinary run just reads the
    // corpus.
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : seeds) test::writeBytes(folder / name, bytes);
    }
    // Runs after the writing, so a run that renews the seeds also checks the new files. The stored
    // bytes need to be readable but are not compared with the fresh ones, so a changed encoder
    // does not by itself fail the test.
    for (const auto& [name, bytes] : seeds) {
        EXPECT_NO_THROW(decode(bytes, name)) << name;
        std::vector<uint8_t> stored = test::readBytes(folder / name);
        EXPECT_NO_THROW(decode(stored, name)) << name << " in the corpus";
    }
}
