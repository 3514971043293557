// The analog clock outside its clock file: the drawn face and the older
// keys of a section with the bitmap beside it.

#include <gtest/gtest.h>

#include "core/formats/bmp.h"
#include "core/ini/ini_file.h"
#include "core/theme/analog_clock.h"
#include "support/temp_folder.h"

using kae::Image;
using kae::Rgba;
using kae::theme::drawnDefaultFace;
using kae::theme::olderClockSettings;

namespace {

const Rgba kMagenta{255, 0, 255, 255}, kSilver{0xc0, 0xc0, 0xc0, 255}, kBlack{0, 0, 0, 255};

// A bitmap the section should use has to be in the folder before this call, because
// olderClockSettings gets the folder's path and looks for the picture there. BackgroundBitmap
// therefore writes its file first.
kae::theme::OlderClock older(const kae::test::TempFolder& t, const std::string& ini, const std::string& section) {
    t.write("desktop0.ini", ini);
    kae::ini::IniFile file(t.folder() + "desktop0.ini");
    return olderClockSettings(t.folder(), file, section);
}

}  // namespace

TEST(DrawnFace, SilverDiscWithABlackOutlineOnMagenta) {
    Image face = drawnDefaultFace();
    ASSERT_EQ(face.width, 100);
    ASSERT_EQ(face.height, 100);
    // The face is 100 pixels wide, so columns 49 and 50 are both middle ones and the outline
    // touches pixels 0 and 99. The centre lies at 49.5, so (14, 14) is 35.5 * 1.414 = 50.2 away
    // from it, just outside the radius of 50 and still magenta; (85, 85) is its mirror image.
    struct Case {
        int x, y;
        Rgba colour;
    } const cases[] = {
        {0, 0, kMagenta},   {99, 99, kMagenta}, {50, 50, kSilver}, {49, 1, kSilver},
        {49, 0, kBlack},    {0, 49, kBlack},    {99, 50, kBlack},  {50, 99, kBlack},
        {14, 14, kMagenta}, {85, 85, kMagenta},
    };
    for (const Case& c : cases) EXPECT_EQ(face.at(c.x, c.y), c.colour) << c.x << "," << c.y;
    // Symmetric about both middles.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // ASSERT stops at the first pixel that differs; EXPECT could print up to 20,000
            // failures for one shifted circle.
            ASSERT_EQ(face.at(x, y), face.at(99 - x, y));
            ASSERT_EQ(face.at(x, y), face.at(x, 99 - y));
        }
}

TEST(OlderClockKeys, DefaultsOfAnEmptySection) {
    kae::test::TempFolder t;
    // The section holds nothing but its type and the folder has no bitmap, so each value checked
    // below is a default.
    kae::theme::OlderClock o = older(t, "[aclock_1]\r\ntype=27\r\n", "aclock_1");
    const kae::formats::AnalogClockSettings& s = o.settings;
    EXPECT_TRUE(o.problem.empty());
    EXPECT_EQ(s.format, "hh:mm");
    EXPECT_EQ(s.font.name, "MS Sans Serif");
    EXPECT_EQ(s.font.size, 8);
    EXPECT_EQ(s.font.colour, 9008758u);
    EXPECT_EQ(s.font.style, 0);
    struct Hand {
        int width, length;
    } const hands[3] = {{2, 30}, {1, 40}, {1, 45}};
    for (int i = 0; i < 3; ++i) {
        const kae::formats::HandSettings& h = s.hands[size_t(i)];
        EXPECT_EQ(h.width, hands[i].width) << i;
        EXPECT_EQ(h.length, hands[i].length) << i;
        EXPECT_EQ(h.tail, 0);
        EXPECT_EQ(h.colour, 0u);
        EXPECT_TRUE(h.show);
        EXPECT_FALSE(h.usesPicture);
        EXPECT_EQ(h.centreX, 50);
        EXPECT_EQ(h.centreY, 50);
    }
    EXPECT_EQ(s.digitalX, 10);
    EXPECT_EQ(s.digitalY, 5);
    EXPECT_FALSE(s.showDigital);
    EXPECT_EQ(s.topX, 0);
    EXPECT_TRUE(s.backgroundMask.isNull());
    EXPECT_TRUE(s.digitsPicture.isNull());
    EXPECT_EQ(s.background.pixels, drawnDefaultFace().pixels);
}

TEST(OlderClockKeys, StoredValues) {
    kae::test::TempFolder t;
    // The keys count hands from 1 and the array from 0: width3 must arrive in hands[2], length1 in
    // hands[0] and tail2 in hands[1].
    kae::theme::OlderClock o =
        older(t,
              "[aclock_1]\r\nformat=\r\nfontname=Arial\r\nfontsize=12\r\nfontcolor=255\r\nfontstyle=Italic\r\n"
              "width3=4\r\nlength1=20\r\ntail2=-5\r\ncolor3=65280\r\nshow1=0\r\nshow2=2\r\ncx=30\r\ncy=31\r\n"
              "ddx=-2\r\nddy=7\r\nshowdd=1\r\n",
              "aclock_1");
    const kae::formats::AnalogClockSettings& s = o.settings;
    EXPECT_EQ(s.format, "hh:mm");  // present but empty
    EXPECT_EQ(s.font.name, "Arial");
    EXPECT_EQ(s.font.size, 12);
    EXPECT_EQ(s.font.colour, 255u);
    EXPECT_EQ(s.font.style, 2);
    EXPECT_EQ(s.hands[2].width, 4);
    EXPECT_EQ(s.hands[0].length, 20);
    EXPECT_EQ(s.hands[1].tail, -5);
    EXPECT_EQ(s.hands[2].colour, 65280u);
    EXPECT_FALSE(s.hands[0].show);
    EXPECT_FALSE(s.hands[1].show);  // only 1 shows
    EXPECT_TRUE(s.hands[2].show);
    // cx and cy are stored once for the section, so all three hands must get the same centre.
    for (const auto& h : s.hands) {
        EXPECT_EQ(h.centreX, 30);
        EXPECT_EQ(h.centreY, 31);
    }
    EXPECT_EQ(s.digitalX, -2);
    EXPECT_EQ(s.digitalY, 7);
    EXPECT_TRUE(s.showDigital);
}

TEST(OlderClockKeys, FontStyleWords) {
    // Bold counts 1 and italic 2, so both together give 3. Case does not matter, and an unknown
    // word such as "z" falls back to 0.
    struct Case {
        const char* word;
        int style;
    } const cases[] = {{"normal", 0}, {"bold", 1}, {"italic", 2}, {"bolditalic", 3}, {"BOLD", 1}, {"z", 0}};
    for (const Case& c : cases) {
        kae::test::TempFolder t;
        EXPECT_EQ(older(t, std::string("[a]\r\nfontstyle=") + c.word + "\r\n", "a").settings.font.style, c.style)
            << c.word;
    }
}

// The background is the section's bitmap ("t_clock2.bmp" for the section
// "aclock"); a damaged one leaves the drawn face and says why.
TEST(OlderClockKeys, BackgroundBitmap) {
    // A width of 7 cannot be mistaken for the 100 of the drawn face, so the width alone tells
    // which background was taken.
    Image picture(7, 5, Rgba{10, 20, 30, 255});
    std::vector<uint8_t> bmp = kae::formats::encodeBmp(picture);
    const std::string bytes(bmp.begin(), bmp.end());
    // The file name is matched without regard to case. The bare section "aclock" ignores
    // aclock.bmp, and a bitmap numbered 4 is not taken for section 3; both cases end at the drawn
    // face.
    struct Case {
        const char* section;
        const char* file;
        int width;
    } const cases[] = {
        {"aclock_3", "aclock_3.bmp", 7},  {"aclock_3", "ACLOCK_3.BMP", 7}, {"aclock", "t_clock2.bmp", 7},
        {"aclock", "aclock.bmp", 100},    {"aclock_3", "aclock_4.bmp", 100},
    };
    for (const Case& c : cases) {
        kae::test::TempFolder t;
        t.write(c.file, bytes);
        // The ini text is empty, so the bitmap is found from the section's name alone.
        kae::theme::OlderClock o = older(t, "", c.section);
        EXPECT_EQ(o.settings.background.width, c.width) << c.section << " " << c.file;
        // A bitmap that is simply not there is no problem to report; the text is filled for a
        // damaged one, as below.
        EXPECT_TRUE(o.problem.empty());
    }
    kae::test::TempFolder t;
    // The bytes begin with the right "BM" signature but are far too short for a bitmap header, so
    // the failure comes from decoding and not from a missing file.
    t.write("aclock_1.bmp", "BM damaged");
    kae::theme::OlderClock o = older(t, "", "aclock_1");
    EXPECT_EQ(o.settings.background.width, 100);
    EXPECT_NE(o.problem.find("aclock_1.bmp"), std::string::npos) << o.problem;
}
