// The taskbar and tray rules: Show Text and Show Hint with the legacy key,
// the sizes raised at load, and the five element pictures in their files.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/graphics/element_pictures.h"
#include "core/image/empty_picture.h"
#include "core/ini/ini_file.h"
#include "core/theme/taskbar.h"
#include "support/picture_builder.h"

using namespace kae;
using graphics::ElementPictures;
using theme::TextAndHint;

namespace {

// Checks how taskbar and tray settings are read from ini text, how sizes are raised to fit the
// pictures, and how five pictures are kept in three files. Normal, Highlight and Click share one
// strip, side by side, while First and Last have a file each. The picture tests write files into a
// temporary theme folder, read them through readElementPictures and often send the result back
// through writeElementPictures. Magenta is the key colour in those files: it fills whatever part
// of the strip has no picture of its own.
const Rgba kMagenta{255, 0, 255, 255};
// A colour reference with three equal channels, used to fill empty pictures in memory. It differs
// from the magenta in the files, so a test can tell an empty picture from a magenta one that was
// read.
const uint32_t kPreview = 0x00c0c0c0;

ini::IniFile iniOf(const std::string& text) { return ini::IniFile::fromBytes("desktop0.ini", text); }

// A strip `width` wide whose columns are numbered in red.
Image numberedStrip(int width, int height) {
    // Red holds the column and green the row, so a single pixel shows where it was cut from. Both
    // are cast to 8 bits, so columns are distinct only up to a width of 256; the widest strip here
    // is 180.
    Image strip(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) strip.at(x, y) = Rgba{uint8_t(x), uint8_t(y), 9, 255};
    return strip;
}

// The order matters: strip, First, Last. The unreadable flags of a read use the same three
// positions.
graphics::ElementPictureFiles taskbarFiles() { return {"t_task.btn3", "t_task4.bmp", "t_task5.bmp"}; }

ElementPictures emptyPictures() {
    ElementPictures pictures;
    for (Image& p : pictures) p = graphics::emptyPicture(kPreview);
    return pictures;
}

}  // namespace

// The legacy key is a choice of one: 0 means text without hint, 1 means hint without text. The
// newer keys are independent, so only they can give both or neither. The taskbar picks between
// them by its version, the tray by whether "showtext" is present.
TEST(TaskbarTextAndHint, LegacyKeyAndDefaults) {
    struct Case {
        const char* name;
        bool tray;
        std::string file;
        TextAndHint expected;
    };
    // The expected pair is text, then hint. Defaults differ by element: without "textorhint" an
    // old taskbar counts as 1 and shows the hint, but a tray section without keys shows the text.
    // A version that is missing or not a number counts as below 2801.
    const Case cases[] = {
        // A missing section has the defaults of the newer keys.
        {"no taskbar section", false, "[desktop0]\n", {true, false}},
        {"no tray section", true, "[desktop0]\n", {false, true}},
        // Taskbars below version 2801 have only "textorhint" (default 1).
        {"taskbar 2800, textorhint 0", false,
         "[taskbar]\ntversion=2800\ntextorhint=0\nshowtext=0\nshowhint=1\n", {true, false}},
        {"taskbar 2800, no textorhint", false, "[taskbar]\ntversion=2800\nshowtext=1\n", {false, true}},
        {"taskbar without version", false, "[taskbar]\nshowtext=1\nshowhint=0\n", {false, true}},
        {"taskbar version not a number", false, "[taskbar]\ntversion=new\ntextorhint=0\n", {true, false}},
        {"taskbar 3003 ignores textorhint", false,
         "[taskbar]\ntversion=3003\ntextorhint=0\nshowtext=0\nshowhint=1\n", {false, true}},
        {"taskbar 2801 defaults", false, "[taskbar]\ntversion=2801\n", {true, false}},
        // The tray takes the newer keys when "showtext" is there.
        {"tray textorhint 1, no showtext", true, "[tray]\ntextorhint=1\nshowhint=0\n", {false, true}},
        {"tray section without keys", true, "[tray]\ntype=12\n", {true, false}},
        {"tray showtext 1, showhint default", true, "[tray]\nshowtext=1\ntextorhint=1\n", {true, true}},
        {"tray showtext 0, showhint 0", true, "[tray]\nshowtext=0\nshowhint=0\n", {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(theme::readTextAndHint(iniOf(c.file), theme::taskbarElement(c.tray)), c.expected);
    }
}

// Sizes are raised in two steps and never lowered in these rows: the element grows to at least one
// frame of the Normal picture, then the object grows to at least the element. The second step must
// use the result of the first, or an object of 50 would stay narrower than an element just raised
// to 60.
TEST(TaskbarSizes, RaisedToTheNormalPictureThenToTheElement) {
    struct Case {
        const char* name;
        theme::ElementSizes in;
        int pictureWidth, pictureHeight;
        int elementWidth, elementHeight;
        // Object sizes are texts because they are kept as typed. They are replaced only when their
        // number is too small.
        std::string objectWidth, objectHeight;
    };
    // In the second row the 60 x 20 picture changes nothing, but the object height "10" is below
    // the element's 30 and becomes "30". In the last row " 300" and "+20" are read as 300 and 20,
    // both large enough, so the space and the plus sign survive.
    const Case cases[] = {
        // A 180 x 20 strip has frames of 60 x 20.
        {"strip wider than the element", {20, 20, "50", "20", {}}, 60, 20, 60, 20, "60", "20"},
        {"element larger than the picture", {80, 30, "300", "10", {}}, 60, 20, 80, 30, "300", "30"},
        {"no picture raises only the object", {20, 20, "5", "5", {}}, 0, 0, 20, 20, "20", "20"},
        {"object texts as typed", {20, 20, " 300", "+20", {}}, 0, 0, 20, 20, " 300", "+20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theme::ElementSizes out = theme::raiseElementSizes(c.in, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(out.elementWidth, c.elementWidth);
        EXPECT_EQ(out.elementHeight, c.elementHeight);
        EXPECT_EQ(out.objectWidth, c.objectWidth);
        EXPECT_EQ(out.objectHeight, c.objectHeight);
        EXPECT_TRUE(out.problems.empty());
    }
}

TEST(TaskbarSizes, AnObjectSizeThatIsNoIntegerStaysAndIsNamed) {
    // The two directions are handled apart: "wide" cannot be compared, so it stays and is
    // reported, while the height still goes from 10 to 30.
    theme::ElementSizes out = theme::raiseElementSizes({20, 20, "wide", "10", {}}, 30, 30);
    EXPECT_EQ(out.objectWidth, "wide");
    EXPECT_EQ(out.objectHeight, "30");
    ASSERT_EQ(out.problems.size(), 1u);
    EXPECT_EQ(out.problems[0], "'wide' is not a valid integer value");
}

TEST(TaskbarOrientation, TheTrayStoresVerticalForAnyChoiceButTheFirst) {
    const theme::TaskbarElement& taskbar = theme::taskbarElement(false);
    const theme::TaskbarElement& tray = theme::taskbarElement(true);
    EXPECT_EQ(theme::storedOrientation(taskbar, 0), 0);
    EXPECT_EQ(theme::storedOrientation(taskbar, 1), 1);
    EXPECT_EQ(theme::storedOrientation(tray, 0), 0);
    EXPECT_EQ(theme::storedOrientation(tray, 1), 1);
    // Any choice but 0 is stored as 1 for the tray, so 3 does not reach the file as 3.
    EXPECT_EQ(theme::storedOrientation(tray, 3), 1);
    EXPECT_STREQ(tray.section, "tray");
    EXPECT_STREQ(tray.element, "systray");
    EXPECT_EQ(tray.typeCode, 12);
    EXPECT_STREQ(taskbar.stripFile, "t_task.btn3");
    EXPECT_STREQ(tray.lastFile, "t_tray5.bmp");
}

// A missing file is a normal case and not a problem: its pictures are empty, filled with the
// preview colour, and neither the problem list nor the unreadable flags mention it.
TEST(ElementPictures, MissingFilesGiveEmptyPictures) {
    test::TempFolder theme;
    graphics::ElementPicturesRead read = graphics::readElementPictures(theme.folder(), taskbarFiles(), kPreview);
    for (const Image& p : read.pictures) {
        EXPECT_TRUE(graphics::isEmptyPicture(p));
        EXPECT_EQ(p.at(0, 0), rgbaFromColorRef(kPreview));
    }
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.unreadable, (std::array<bool, 3>{}));
}

TEST(ElementPictures, TheStripSplitsIntoThirdsRounded) {
    // The frame width is the strip width divided by three and rounded to the nearest: 100 / 3
    // gives 33, which leaves column 99 in no frame.
    struct Case {
        int stripWidth, frameWidth;
    };
    // 50 / 3 rounds to 17: the Click frame's last column lies past the strip.
    for (Case c : {Case{180, 60}, Case{100, 33}, Case{50, 17}}) {
        SCOPED_TRACE(c.stripWidth);
        test::TempFolder theme;
        test::writeBytes(theme.file("t_task.btn3"), formats::encodeBmp(numberedStrip(c.stripWidth, 20)));
        graphics::ElementPicturesRead read = graphics::readElementPictures(theme.folder(), taskbarFiles(), kPreview);
        for (int i = 0; i < 3; ++i) {
            const Image& frame = read.pictures[size_t(i)];
            // These two stop the test on a wrong size, because the loop below reads up to column
            // frameWidth - 1 in row 19.
            ASSERT_EQ(frame.width, c.frameWidth);
            ASSERT_EQ(frame.height, 20);
            for (int x = 0; x < c.frameWidth; ++x) {
                // The column in the strip that this frame column came from. For the strip of 50,
                // frame 2 and column 16 give 2 * 17 + 16 = 50, one past the last column 49, so
                // magenta is expected.
                int from = i * c.frameWidth + x;
                Rgba want = from < c.stripWidth ? Rgba{uint8_t(from), 19, 9, 255} : kMagenta;
                EXPECT_EQ(frame.at(x, 19), want) << "frame " << i << " column " << x;
            }
        }
        if (c.stripWidth == 50) {
            EXPECT_EQ(read.pictures[graphics::Click].at(16, 0), kMagenta);
        }
    }
}

// Highlight and First are left empty on purpose, since they come back differently: one has a place
// in the shared strip, the other a file of its own.
TEST(ElementPictures, WrittenAs24BitBitmapsAndReadBackTheSame) {
    test::TempFolder theme;
    ElementPictures pictures = emptyPictures();
    pictures[graphics::Normal] = Image(4, 3, Rgba{10, 20, 30, 255});
    pictures[graphics::Click] = Image(4, 3, Rgba{1, 2, 3, 255});
    pictures[graphics::Last] = Image(7, 5, Rgba{200, 100, 50, 255});
    graphics::writeElementPictures(theme.folder(), taskbarFiles(), pictures);

    std::vector<uint8_t> strip = test::readBytes(theme.file("t_task.btn3"));
    Image stripImage = formats::decodeBmp(strip.data(), strip.size(), "strip");
    EXPECT_EQ(stripImage.bmpBitDepth, 24);
    // Three frames of the Normal picture's width, 3 * 4. Column 5, checked next, lies in the
    // Highlight third, columns 4 to 7.
    EXPECT_EQ(stripImage.width, 12);
    EXPECT_EQ(stripImage.at(5, 1), kMagenta);  // Highlight is empty: its third is magenta
    std::vector<uint8_t> last = test::readBytes(theme.file("t_task5.bmp"));
    EXPECT_EQ(formats::decodeBmp(last.data(), last.size(), "last").bmpBitDepth, 24);

    graphics::ElementPicturesRead read = graphics::readElementPictures(theme.folder(), taskbarFiles(), kPreview);
    EXPECT_EQ(read.pictures[graphics::Normal].pixels, pictures[graphics::Normal].pixels);
    // The strip has no room for "empty": a missing Highlight comes back as its magenta third.
    EXPECT_EQ(read.pictures[graphics::Highlight].pixels, Image(4, 3, kMagenta).pixels);
    EXPECT_EQ(read.pictures[graphics::Click].pixels, pictures[graphics::Click].pixels);
    // First was empty too, but its file holds a single magenta pixel, which is read as empty
    // again.
    EXPECT_TRUE(graphics::isEmptyPicture(read.pictures[graphics::First]));
    EXPECT_EQ(read.pictures[graphics::Last].pixels, pictures[graphics::Last].pixels);

    // Written again from what was read, every file keeps its bytes.
    std::vector<uint8_t> before[3] = {strip, test::readBytes(theme.file("t_task4.bmp")), last};
    // Highlight is now a real magenta picture instead of an empty one, yet it fills its third with
    // the same pixels. Opening and saving a theme therefore does not change its picture files.
    graphics::writeElementPictures(theme.folder(), taskbarFiles(), read.pictures);
    EXPECT_EQ(test::readBytes(theme.file("t_task.btn3")), before[0]);
    EXPECT_EQ(test::readBytes(theme.file("t_task4.bmp")), before[1]);
    EXPECT_EQ(test::readBytes(theme.file("t_task5.bmp")), before[2]);
}

TEST(ElementPictures, AnEmptyNormalPictureWritesAnEmptyStrip) {
    test::TempFolder theme;
    ElementPictures pictures = emptyPictures();
    // The Normal picture sets the frame size of the strip. As it is empty, this green picture has
    // no room and is not saved.
    pictures[graphics::Highlight] = Image(5, 5, Rgba{0, 255, 0, 255});
    graphics::writeElementPictures(theme.folder(), taskbarFiles(), pictures);
    std::vector<uint8_t> strip = test::readBytes(theme.file("t_task.btn3"));
    Image stripImage = formats::decodeBmp(strip.data(), strip.size(), "strip");
    // One pixel for each third. Read back, such a strip gives three empty pictures, as the last
    // check of this test shows.
    EXPECT_EQ(stripImage.width, 3);
    EXPECT_EQ(stripImage.height, 1);
    // First and Last are one magenta pixel, the key colour.
    std::vector<uint8_t> first = test::readBytes(theme.file("t_task4.bmp"));
    Image firstImage = formats::decodeBmp(first.data(), first.size(), "first");
    EXPECT_EQ(firstImage.width, 1);
    EXPECT_EQ(firstImage.at(0, 0), kMagenta);

    graphics::ElementPicturesRead read = graphics::readElementPictures(theme.folder(), taskbarFiles(), kPreview);
    for (const Image& p : read.pictures) EXPECT_TRUE(graphics::isEmptyPicture(p));
}

TEST(ElementPictures, AFileThatCannotBeDecodedIsNamedAndLeftAlone) {
    test::TempFolder theme;
    // Starts with the two-letter signature of a bitmap, but what follows is no valid header, so
    // the decoder has to fail after the signature has matched.
    const std::string damaged = "BM not really a bitmap";
    theme.write("t_task4.bmp", damaged);
    test::writeBytes(theme.file("t_task.btn3"), formats::encodeBmp(numberedStrip(30, 4)));
    graphics::ElementPicturesRead read = graphics::readElementPictures(theme.folder(), taskbarFiles(), kPreview);
    // Only the middle flag is set, that of the First picture's file. The missing t_task5.bmp is
    // not unreadable.
    EXPECT_EQ(read.unreadable, (std::array<bool, 3>{false, true, false}));
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("t_task4.bmp"), std::string::npos) << read.problems[0];
    EXPECT_EQ(read.pictures[graphics::Normal].width, 10);  // the other files are read all the same
    EXPECT_TRUE(graphics::isEmptyPicture(read.pictures[graphics::First]));

    // The flags must be handed on from the read. The unreadable picture is empty in memory, so a
    // write without them would replace the user's file with one magenta pixel. The missing
    // t_task5.bmp is still created.
    graphics::writeElementPictures(theme.folder(), taskbarFiles(), read.pictures, read.unreadable);
    EXPECT_EQ(theme.read("t_task4.bmp"), damaged);
    EXPECT_TRUE(std::filesystem::exists(theme.file("t_task5.bmp")));
}

TEST(ElementPictures, FilesAreFoundAndWrittenWhateverTheCaseOfTheirNames) {
    test::TempFolder theme;
    test::writeBytes(theme.file("T_Task.BTN3"), formats::encodeBmp(numberedStrip(9, 2)));
    graphics::ElementPicturesRead read = graphics::readElementPictures(theme.folder(), taskbarFiles(), kPreview);
    EXPECT_EQ(read.pictures[graphics::Normal].width, 3);
    // Only Normal is replaced; Highlight and Click keep their old width of 3. The strip still
    // becomes 3 * 2 = 6 wide, because Normal alone decides.
    read.pictures[graphics::Normal] = Image(2, 2, Rgba{1, 1, 1, 255});
    graphics::writeElementPictures(theme.folder(), taskbarFiles(), read.pictures);
    // The write must go to the file already there, in its own spelling, and not put a second strip
    // beside it.
    EXPECT_FALSE(std::filesystem::exists(theme.file("t_task.btn3")));
    std::vector<uint8_t> strip = test::readBytes(theme.file("T_Task.BTN3"));
    EXPECT_EQ(formats::decodeBmp(strip.data(), strip.size(), "strip").width, 6);
}
