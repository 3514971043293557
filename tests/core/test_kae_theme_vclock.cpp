// kae-theme info and render clock on analog clock files, run as a user would
// run them; the frames are compared with frames drawn here pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/png.h"
#include "core/formats/vclock.h"
#include "support/picture_builder.h"
#include "support/run_tool.h"

using namespace kae;
using formats::AnalogClockSettings;

namespace {

// A colour that none of the hands uses, so face and hand pixels cannot be confused.
const Rgba kFace{200, 190, 180, 255};

// A 40 x 30 face with the hands' pivot at (20, 14).
AnalogClockSettings plainClock() {
    // Each hand lists show, width, length, tail, colour, the pivot's x and y, and whether a
    // picture is used, with the picture last. Colours have red in the lowest byte, so the hour
    // hand is red and the minute hand green. The second hand is hidden until a test shows it.
    AnalogClockSettings s;
    s.background = Image(40, 30, kFace);
    s.backgroundMask = Image(40, 30, {0, 0, 0, 255});
    s.hands[formats::kHourHand] = {true, 3, 12, 4, 0x0000FF, 20, 14, false, {}};
    s.hands[formats::kMinuteHand] = {true, 2, 10, 3, 0x00FF00, 20, 14, false, {}};
    s.hands[formats::kSecondHand] = {false, 1, 13, 0, 0xFF0000, 20, 14, false, {}};
    return s;
}

// Writes the clock to clock.vclock, renders it and returns the frame. The options hold the time,
// then the output path, then switches; the path must be frame.png in the same folder, because that
// is the file read back here.
Image renderedFrame(const test::ScratchFolder& folder, const AnalogClockSettings& clock,
                    const std::vector<std::string>& options) {
    const std::string file = folder.file("clock.vclock").string(), out = folder.file("frame.png").string();
    formats::writeClockFile(file, clock, 0);
    std::vector<std::string> args = {"render", "clock", file};
    args.insert(args.end(), options.begin(), options.end());
    test::ToolRun run = test::runKaeTheme(folder, args);
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns an Image.
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> bytes = test::readBytes(out);
    Image frame = formats::decodePng(bytes.data(), bytes.size(), out);
    EXPECT_EQ(frame.pngColorType, PngColorType::Rgb) << "a 24-bit PNG";
    return frame;
}

// Does no clipping, so both corners must lie inside the image.
void fill(Image& image, int x0, int y0, int x1, int y1, Rgba colour) {  // inclusive
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) image.at(x, y) = colour;
}

// Gives an empty text for equal images and otherwise names the first differing pixel, row by row
// from the top. A failed test then shows something like "pixel 17,13: 200/190/180 against 255/0/0"
// instead of two lists of pixels. The sizes are compared first because the loops use the bounds of
// a for both images.
std::string firstDifference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y)))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.at(x, y).r) +
                       "/" + std::to_string(a.at(x, y).g) + "/" + std::to_string(a.at(x, y).b) + " against " +
                       std::to_string(b.at(x, y).r) + "/" + std::to_string(b.at(x, y).g) + "/" +
                       std::to_string(b.at(x, y).b);
    return "";
}

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

// Draws both line hands at right angles, where the covered pixels can be worked out by hand from
// the pivot (20, 14).
TEST(KaeThemeRenderClock, ThreeOClockLineHands) {
    test::ScratchFolder folder;
    Image frame = renderedFrame(folder, plainClock(), {"03:00:00", folder.file("frame.png").string()});
    // Hour hand to the right, width 3: tail end 16, tip 32; the walk starts
    // one pixel past the tail end; copies one row above and below.
    Image expected(40, 30, kFace);
    // Tail end 20 - 4 = 16 and tip 20 + 12 = 32, so columns 17 to 32 are filled, in rows 13 to 15
    // around the pivot's row 14.
    fill(expected, 17, 13, 32, 15, kRed);
    // Minute hand up over it, width 2: tail end y 17, tip y 4; walking
    // upward it starts at the tail end and stops before the tip; a copy one
    // column to the left.
    fill(expected, 19, 5, 20, 17, kGreen);
    EXPECT_EQ(firstDifference(frame, expected), "");
}

TEST(KaeThemeRenderClock, NoonOnA24HourClockPointsDown) {
    // On a 24-hour dial noon is half a turn, on a 12-hour dial a full one. The same clock is
    // rendered both ways, and the hand must point down and then up.
    test::ScratchFolder folder;
    AnalogClockSettings clock = plainClock();
    clock.hands[formats::kMinuteHand].show = false;
    Image frame = renderedFrame(folder, clock, {"12:00:00", folder.file("frame.png").string(), "--24"});
    Image expected(40, 30, kFace);
    // Pointing down, the walk leaves out the tail end and includes the tip, so rows 11 to 26 are
    // red.
    fill(expected, 19, 11, 21, 26, kRed);  // tail end y 10, tip y 26; copies left and right
    EXPECT_EQ(firstDifference(frame, expected), "");
    // The same file without --24: noon points up.
    Image twelve = renderedFrame(folder, clock, {"12:00:00", folder.file("frame.png").string()});
    Image up(40, 30, kFace);
    // Pointing up it is the other way round: the tail end is drawn and the tip is not, which gives
    // rows 3 to 18.
    fill(up, 19, 3, 21, 18, kRed);  // tail end y 18, tip y 2
    EXPECT_EQ(firstDifference(twelve, up), "");
}

TEST(KaeThemeRenderClock, PictureHandsAtAQuarterTurn) {
    test::ScratchFolder folder;
    AnalogClockSettings clock = plainClock();
    const Image hand = test::patternImage(4, 10, true);
    // The three hands share one picture and one pivot, so a single expected frame fits whichever
    // hand is turned by 90 degrees.
    for (formats::HandSettings& h : clock.hands) {
        h.show = false;
        h.picture = hand;
        h.usesPicture = true;
    }
    for (const char* when : {"03:00:00", "09:15:00", "04:05:15"}) {
        // 3:00 turns the hour hand, 9:15 the minute hand, 4:05:15 the second hand by 90 degrees.
        int shown = std::string(when) == "03:00:00" ? 0 : std::string(when) == "09:15:00" ? 1 : 2;
        // Shows just the hand under test; the other two stand at different angles and would spoil
        // the frame.
        for (int i = 0; i < 3; ++i) clock.hands[size_t(i)].show = i == shown;
        // The preview colour 255 is red, and the expected frame has none of it: the face must
        // cover the whole picture.
        Image frame = renderedFrame(folder, clock, {when, folder.file("frame.png").string(), "--preview", "255"});
        // Turned by a quarter: 10 x 4, its column c shows the hand's row 10 - c
        // (column 0 falls outside the hand and stays clear), placed at
        // (20 - 5, 14 - 2).
        Image expected(40, 30, kFace);
        // Column 0 would need the hand's row 10, but the last row is 9, so c starts at 1. For r =
        // 2 and c = 9 the pixel (24, 14) shows the hand's pixel (2, 1); the hand's row 0 does not
        // appear.
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c < 10; ++c) expected.at(15 + c, 12 + r) = hand.at(r, 10 - c);
        EXPECT_EQ(firstDifference(frame, expected), "") << when;
    }
}

TEST(KaeThemeRenderClock, BadArgumentsAndFilesWriteNothing) {
    test::ScratchFolder folder;
    const std::string good = folder.file("good.vclock").string(), out = folder.file("out.png").string();
    formats::writeClockFile(good, plainClock(), 0);
    std::vector<uint8_t> tooNew = formats::writeVclock(plainClock());
    // The first byte holds the version, so this turns a good file into one of version 2.
    tooNew[0] = 2;
    test::writeBytes(folder.file("new.vclock"), tooNew);
    std::vector<uint8_t> cut = formats::writeVclock(plainClock());
    cut.resize(300);  // in the background bitmap
    test::writeBytes(folder.file("cut.vclock"), cut);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // An hour of 24 is out of range and 3:00:00 lacks a digit; both must get the reminder of the
    // form HH:MM:SS. For the cut file info has to say which picture is damaged, while render has
    // to name the file.
    const Case cases[] = {
        {{"render", "clock", good, "24:00:00", out}, "HH:MM:SS"},
        {{"render", "clock", good, "3:00:00", out}, "HH:MM:SS"},
        {{"render", "clock", good, "03:00:00", out, "--preview", "-1"}, "--preview"},
        {{"render", "clock", good, "03:00:00", out, "--hands"}, "--hands"},
        {{"render", "clock", folder.file("new.vclock").string(), "03:00:00", out}, "version 2"},
        {{"render", "clock", folder.file("cut.vclock").string(), "03:00:00", out}, "cut.vclock"},
        {{"render", "clock", folder.file("none.vclock").string(), "03:00:00", out}, "none.vclock"},
        {{"info", folder.file("new.vclock").string()}, "version 2"},
        {{"info", folder.file("cut.vclock").string()}, "(background)"},
    };
    // Standard output must stay empty for info too, so no fields may be printed before the damage
    // is found.
    for (const Case& c : cases) {
        test::ToolRun run = test::runKaeTheme(folder, c.args);
        EXPECT_NE(run.status, 0) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
    }
}

TEST(KaeThemeInfo, ClockFileFieldsOneALine) {
    test::ScratchFolder folder;
    // Changes one field on each hand, tail, centreX and centreY, so that a listing that mixes up
    // the hands or shares one pivot between them would differ.
    AnalogClockSettings s = plainClock();
    s.hands[formats::kHourHand].tail = -5;
    s.hands[formats::kMinuteHand].centreX = 21;
    s.hands[formats::kSecondHand].centreY = 9;
    s.hands[formats::kSecondHand].picture = test::patternImage(3, 7);
    s.hands[formats::kSecondHand].usesPicture = true;
    s.digitsPicture = Image(130, 12, {1, 2, 3, 255});
    s.showDigital = true;
    s.digitalX = 7;
    s.digitalY = 8;
    s.format = "hh:mm:ss";
    // Name, size, colour and style, in that order.
    s.font = {"Verdana", 11, 4210752, 2};
    s.topPicture = test::patternImage(5, 6);
    s.topX = 3;
    s.topY = 4;
    s.use24Hour = true;
    // The name is given without an extension, so the returned path is the one to open.
    const std::string path = formats::writeClockFile(folder.file("desktop0.aclock_1").string(), s, 0);
    test::ToolRun run = test::runKaeTheme(folder, {"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    // Hands without a picture are listed as 1x1. Neither use24Hour nor usesPicture has a line of
    // its own in the listing.
    EXPECT_EQ(run.out,
              "format=vclock\nversion=1\nshowhour=1\nshowminute=1\nshowsecond=0\nshowdigital=1\n"
              "hourwidth=3\nminutewidth=2\nsecondwidth=1\nhourcolor=255\nminutecolor=65280\nsecondcolor=16711680\n"
              "hourlength=12\nminutelength=10\nsecondlength=13\nhourtail=-5\nminutetail=3\nsecondtail=0\n"
              "digitalx=7\ndigitaly=8\nhourcx=20\nhourcy=14\nminutecx=21\nminutecy=14\nsecondcx=20\nsecondcy=9\n"
              "fontcolor=4210752\nfontsize=11\nfontstyle=2\nclockformat=hh:mm:ss\nfontname=Verdana\n"
              "topx=3\ntopy=4\nflags=24\nbackground=40x30\nmask=40x30\ndigits=130x12\ntop=5x6\n"
              "hourpicture=1x1\nminutepicture=1x1\nsecondpicture=3x7\n");
}

}  // namespace
