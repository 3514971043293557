// Wallpaper effects, picture names and the picture files the pages preview.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/graphics/picture_file.h"
#include "core/theme/wallpaper.h"
#include "support/picture_builder.h"
#include "support/temp_folder.h"

using namespace kae;

// Checks the theme's wallpaper effect bits and its search for picture files, then the reading and
// flattening of pictures. The file tests make their own temporary folders and go through the disk,
// while the effect and flattening tests work on values alone.
TEST(Wallpaper, EffectClicksToggleAndMirrorsClearTheirPartner) {
    // Clicking a bit that is set clears it and its partner; clicking one that is clear sets it and
    // clears the partner. So 44 (32 + 8 + 4) clicked with 4 loses both 4 and 8 and leaves 32.
    struct Case {
        int bits, clicked, after;
    } const cases[] = {
        {0, 1, 1},    {1, 1, 0},    {1, 2, 3},     // flips toggle on their own
        {44, 4, 32},  {32, 4, 36},  {4, 8, 8},     // left and right clear each other
        {8, 4, 4},    {16, 32, 32}, {32, 16, 16},  // as do top and bottom
        {63, 16, 15}, {12, 8, 0},                  // a stored pair of both: the click clears both
    };
    for (const Case& c : cases)
        EXPECT_EQ(theme::toggleEffect(c.bits, c.clicked), c.after) << c.bits << " clicked " << c.clicked;
}

TEST(Wallpaper, PictureNamesFindTheirFileWhateverTheCase) {
    test::TempFolder theme;
    // One letter is no picture, so these lookups can only succeed by name, without decoding the
    // contents.
    theme.write("Wall.PNG", "x");
    std::filesystem::create_directories(theme.file("pics"));
    theme.write("pics/Sky.jpg", "x");
    test::TempFolder outside;
    std::string elsewhere = outside.write("far.bmp", "x");

    EXPECT_EQ(theme::pictureFilePath(theme.folder(), "wall.png"), theme.file("Wall.PNG").string());
    // A backslash separates folders as a slash does, and the path returned has the spelling found
    // on disk, not the one asked for.
    EXPECT_EQ(theme::pictureFilePath(theme.folder(), "PICS\\sky.JPG"), theme.file("pics/Sky.jpg").string());
    EXPECT_EQ(theme::pictureFilePath(theme.folder(), elsewhere), elsewhere);
    EXPECT_EQ(theme::pictureFilePath(theme.folder(), "missing.png"), std::nullopt);
    EXPECT_EQ(theme::pictureFilePath(theme.folder(), ""), std::nullopt);
    EXPECT_EQ(theme::pictureFilePath(theme.folder(), "pics"), std::nullopt);  // a folder is no picture
}

TEST(PictureFile, TheExtensionChoosesTheDecoder) {
    test::TempFolder folder;
    Image pattern = test::patternImage(3, 2);
    std::vector<uint8_t> png = formats::encodePng(pattern);
    std::vector<uint8_t> bmp = formats::encodeBmp(pattern);
    test::writeBytes(folder.file("a.PNG"), png);
    test::writeBytes(folder.file("b.bmp"), bmp);
    test::writeBytes(folder.file("c.jpeg"), test::makeJpeg({4, 4, 3, false, 90, [](int, int) { return Rgba{10, 20, 30, 255}; }}));
    // Valid PNG bytes under an extension that is not supported: the contents do not rescue the
    // file.
    test::writeBytes(folder.file("d.gif"), png);
    test::writeBytes(folder.file("e.jpg"), png);  // a PNG under a JPEG name

    std::optional<Image> a = graphics::readPictureFile(folder.file("a.PNG").string());
    // Stops the test here if nothing was read, since the next lines dereference the result.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->source, ImageSource::Png);
    EXPECT_EQ(a->pixels, pattern.pixels);
    EXPECT_EQ(graphics::readPictureFile(folder.file("b.bmp").string())->source, ImageSource::Bmp);
    EXPECT_EQ(graphics::readPictureFile(folder.file("c.jpeg").string())->width, 4);
    // Failures come in three kinds: an unsupported extension gives nullopt, contents that do not
    // match the extension a FormatError, and a missing file a FileError.
    EXPECT_EQ(graphics::readPictureFile(folder.file("d.gif").string()), std::nullopt);
    EXPECT_THROW(graphics::readPictureFile(folder.file("e.jpg").string()), FormatError);
    EXPECT_THROW(graphics::readPictureFile(folder.file("none.png").string()), FileError);
}

TEST(PictureFile, FlatteningBlendsByAlphaOverTheColour) {
    Image picture(4, 1);
    picture.pixels = {{200, 100, 0, 255}, {200, 100, 0, 0}, {255, 255, 255, 128}, {0, 0, 0, 127}};
    // The colour holds red in its lowest byte.
    Image flat = graphics::flattenOnColour(picture, 0x0000FF);  // red background
    // The result is opaque throughout. White at alpha 128 over red gives green 255 * 128 / 255 =
    // 128, and black at alpha 127 leaves red 255 * 128 / 255 = 128.
    std::vector<Rgba> expected = {{200, 100, 0, 255}, {255, 0, 0, 255}, {255, 128, 128, 255}, {128, 0, 0, 255}};
    EXPECT_EQ(flat.pixels, expected);
}
