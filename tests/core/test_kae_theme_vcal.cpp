// kae-theme info on calendar files, run as a user would run it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/bmp.h"
#include "core/formats/png.h"
#include "core/formats/vcal.h"
#include "core/theme/calendar.h"
#include "core/image/empty_picture.h"
#include "support/picture_builder.h"
#include "support/run_tool.h"

using namespace kae;

namespace {

// Runs the info command of kae-theme on calendar files written into a scratch folder and checks
// the exit status, standard output and standard error. sampleSettings gives the first test values
// that can be told apart in the printed text; the other tests start from default settings and
// change the version, the flags or the raw bytes. Settings become a header, the header and a
// picture become a file, and the tool reads that file back, so the expected text covers writing
// and reading together.
theme::CalendarSettings sampleSettings() {
    theme::CalendarSettings s;
    s.style = theme::CalendarStyle::HorizontalLine;
    s.opacity = 75;
    s.x = -12;
    s.y = 30;
    s.width = 217;
    s.height = 90;
    s.firstDay = 0;
    s.captionFormat = "mmmm yyyy";
    s.captionAlign = theme::kAlignCentre;
    s.captionAtXY = true;
    s.captionX = -5;
    s.captionY = 4;
    s.rotation = theme::CaptionRotation::Plus90;
    s.fonts = {{{"Tahoma", 9, 1}, {"Verdana", 7, 2}, {"Georgia", 12, 3}}};
    // Element and part can be read off the number: element 3 gets 31, 32 and 33, printed as
    // captiontext, captionback and captionshadow, so a swapped element or part shows up.
    for (size_t e = 0; e < theme::kCalendarElements; ++e)
        s.colours[e] = {uint32_t(10 * e + 1), uint32_t(10 * e + 2), uint32_t(10 * e + 3)};
    s.grid = 16711680;
    return s;
}

}  // namespace

TEST(KaeThemeInfo, CalendarFileFieldsOneALine) {
    test::ScratchFolder folder;
    std::string path = folder.file("desktop0.calendar_1.vcal").string();
    // Month 105 and year -3 make no real date, as info prints the numbers stored. The picture is
    // 40x25 while the settings say 217x90, so the background line must come from the picture
    // itself.
    formats::writeCalendarFile(path, {formats::calendarFileHeaderFromSettings(sampleSettings(), 105, -3),
                                      test::patternImage(40, 25)});
    test::ToolRun run = test::runKaeTheme(folder, {"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole text is compared, so a missing, extra or reordered line fails too.
    EXPECT_EQ(run.out,
              "format=vcal\nversion=2\nopacity=75\nwidth=217\nheight=90\nx=-12\ny=30\n"
              "daystext=1\ndaysback=2\ndaysshadow=3\ntodaytext=11\ntodayback=12\ntodayshadow=13\n"
              "weektext=21\nweekback=22\nweekshadow=23\ncaptiontext=31\ncaptionback=32\ncaptionshadow=33\n"
              "grid=16711680\nselectedtext=41\nselectedback=42\nselectedshadow=43\n"
              "eventstext=51\neventsback=52\neventsshadow=53\n"
              "align=2\nfirstday=0\nmonth=105\nyear=-3\n"
              "daysfontsize=9\nweekfontsize=7\ncaptionfontsize=12\n"
              "daysfontstyle=1\nweekfontstyle=2\ncaptionfontstyle=3\n"
              "captionformat=mmmm yyyy\ndaysfont=Tahoma\nweekfont=Verdana\ncaptionfont=Georgia\n"
              "captionx=-5\ncaptiony=4\nflags=11\nbackground=40x25\n");
}

// Older files: version 1 with a bitmap background, shown as stored.
TEST(KaeThemeInfo, OlderCalendarFiles) {
    test::ScratchFolder folder;
    formats::CalendarFileHeader header = formats::calendarFileHeaderFromSettings(theme::CalendarSettings{}, 0, 0);
    header.version = 1;
    auto bytes = formats::encodeCalendarFileHeader(header);
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    std::vector<uint8_t> bmp = formats::encodeBmp(test::patternImage(1, 6));
    // The picture follows the header directly, with no length or padding between them.
    file.insert(file.end(), bmp.begin(), bmp.end());
    test::writeBytes(folder.file("OLD.VCAL"), file);
    test::ToolRun run = test::runKaeTheme(folder, {"info", folder.file("OLD.VCAL").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("format=vcal\nversion=1\n"), std::string::npos) << run.out;
    // The line feeds on both sides tie the match to one whole line, so "mmmm yyyy" would not pass
    // for "mmmm".
    EXPECT_NE(run.out.find("\ncaptionformat=mmmm\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nbackground=1x6\n"), std::string::npos) << run.out;
}

// A version 0 file's byte 218 is no flags byte: its flags count as 0, as
// the calendar page reads them.
TEST(KaeThemeInfo, VersionZeroFlagsAreNone) {
    test::ScratchFolder folder;
    formats::CalendarFileHeader header = formats::calendarFileHeaderFromSettings(theme::CalendarSettings{}, 0, 0);
    header.version = 0;
    // The stored byte has to be nonzero: with 0 here, a printed flags=0 would say nothing about
    // the version rule.
    header.flags = 31;
    auto bytes = formats::encodeCalendarFileHeader(header);
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    std::vector<uint8_t> bmp = formats::encodeBmp(test::patternImage(1, 6));
    file.insert(file.end(), bmp.begin(), bmp.end());
    test::writeBytes(folder.file("v0.vcal"), file);
    test::ToolRun run = test::runKaeTheme(folder, {"info", folder.file("v0.vcal").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nflags=0\n"), std::string::npos) << run.out;
    // Importing the same header bytes must agree with info: captionAtXY stays false although the
    // stored flags are 31.
    EXPECT_EQ(formats::importCalendarFileHeader(formats::decodeCalendarFileHeader(bytes.data(), bytes.size(), "v0"))
                  .settings.captionAtXY,
              false);
}

// A damaged or too-new file: the reader's message, naming the file, on
// standard error, nothing on standard output, a non-zero exit.
TEST(KaeThemeInfo, DamagedAndNewerCalendarFilesFail) {
    test::ScratchFolder folder;
    std::vector<uint8_t> good = formats::encodeCalendarFile(
        {formats::calendarFileHeaderFromSettings(theme::CalendarSettings{}, 0, 0), graphics::emptyPicture(0)});
    std::vector<uint8_t> newer = good;
    // The version starts at byte 0, so this alone turns a good file into one of version 3.
    newer[0] = 3;
    test::writeBytes(folder.file("newer.vcal"), newer);
    test::writeBytes(folder.file("short.vcal"), std::vector<uint8_t>(good.begin(), good.begin() + 100));
    // Exactly the 264 header bytes: the header is whole and no byte of the picture follows.
    test::writeBytes(folder.file("nopicture.vcal"), std::vector<uint8_t>(good.begin(), good.begin() + 264));
    // Here the picture begins but lacks its last 5 bytes, a different failure from having no
    // picture at all.
    test::writeBytes(folder.file("cut.vcal"), std::vector<uint8_t>(good.begin(), good.end() - 5));
    struct Case {
        const char* file;
        const char* says;
    } const cases[] = {
        {"newer.vcal", "version 3"},
        {"short.vcal", "the header needs 264 bytes"},
        {"nopicture.vcal", "the background picture is missing"},
        {"cut.vcal", "background picture"},
        {"missing.vcal", "missing.vcal"},
    };
    // missing.vcal is never written, so its case covers a file that cannot be opened.
    for (const Case& c : cases) {
        test::ToolRun run = test::runKaeTheme(folder, {"info", folder.file(c.file).string()});
        EXPECT_NE(run.status, 0) << c.file;
        // nopicture.vcal and cut.vcal have complete headers, so info must read the picture before
        // it prints the first field.
        EXPECT_EQ(run.out, "") << c.file;
        EXPECT_NE(run.err.find(folder.file(c.file).string()), std::string::npos) << c.file << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.file << ": " << run.err;
    }
}
