// The theme check on a small theme with one fault of each kind (each found
// once, at its file, section and key), on pieces of the rules, and on the
// sample theme, which checks clean.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/formats/png.h"
#include "core/theme/finding_store.h"
#include "core/theme/kind_keys.h"
#include "core/files/theme_folder.h"
#include "core/theme/theme_check.h"
#include "support/icon_builder.h"
#include "support/picture_builder.h"
#include "support/temp_folder.h"

using kae::test::TempFolder;
using kae::theme::Finding;
using kae::theme::Severity;

namespace {

// The string is built from the byte range, because a PNG holds zero bytes and a plain C string
// would end at the first of them.
std::string png() {
    std::vector<uint8_t> bytes = kae::formats::encodePng(kae::Image(2, 2, {1, 2, 3, 255}));
    return std::string(bytes.begin(), bytes.end());
}

// Builds an icon library with the given number of groups, numbered from 1. The count matters to
// the caller: with one group `lib.icl,0` is in range, while `lib.icl,3` asks for an icon the
// library does not have.
std::string iconLibrary(int groups) {
    kae::test::ModuleRecipe recipe;
    for (int g = 0; g < groups; ++g) recipe.addSolidGroup(kae::test::numbered(uint16_t(g + 1)), uint16_t(g + 1), {16});
    std::vector<uint8_t> bytes = kae::test::makeNe(recipe);
    return std::string(bytes.begin(), bytes.end());
}

// The theme itself comes first, then the data folder of the source tree. The last two places stay
// empty so that the result does not depend on the machine; the `shell32.dll,4` case below is clean
// because no system folder is known.
kae::theme::IconSearchFolders iconFolders(const std::string& theme) {
    return {theme, KAE_SOURCE_DIR "/data/", KAE_SOURCE_DIR "/data/", "", ""};
}

// Runs the form of the check that returns a list. The theme folder goes in twice, as the folder to
// check and as the first place to look for icons.
std::vector<Finding> check(const TempFolder& theme) {
    return kae::theme::checkTheme(theme.folder(), iconFolders(theme.folder()));
}

// Puts one finding on a line, its fields parted by tabs, for the failure messages. The line number
// is not printed. A single finding is passed as `{f}`.
std::string describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings)
        text += std::string(kae::theme::severityName(f.severity)) + "\t" + f.file + "\t" + f.section + "\t" + f.key +
                "\t" + f.message + "\n";
    return text;
}

}  // namespace

// Writes faulty files and sections, then compares the whole list of findings with a table. A fault
// that is missed, told twice or told at another place fails the test, and so does a finding on one
// of the good entries in between.
TEST(ThemeCheck, FindsEachFaultOnceWhereItIs) {
    TempFolder theme;
    std::filesystem::create_directories(theme.path() / "pics");
    // A good picture, used later under its exact name and as `Logo.PNG`, so that the wrong case is
    // the one thing to report there.
    theme.write("logo.png", png());
    theme.write("pics/sky.png", png());
    // The eight signature bytes are right and no chunk follows, so a check that looked at the
    // signature alone would take this file for a picture.
    theme.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    theme.write("broken.jpg", "\xff\xd8\xff garbage");
    theme.write("broken.vbtn", "\x01short");
    theme.write("broken.vshape", "tiny");
    theme.write("broken.ico", "\x00\x00\x01\x00\x05\x00");
    // No key names this file or the next one. The check finds them from the section: `calendar_1`
    // in desktop0.ini leads to `desktop0.calendar_1.vcal`, but `aclock_1` leads to
    // `aclock_1.vclock`, without the name of the INI file.
    theme.write("desktop0.calendar_1.vcal", "no calendar");
    theme.write("aclock_1.vclock", "\x01 too short for a clock");
    // No section or menu entry names this library. It is checked for its own sake, so its finding
    // carries the file name with an empty section and key.
    theme.write("icons32.icl", "MZ but nothing more");
    theme.write("lib.icl", iconLibrary(1));
    // `Home` points at the one icon in lib.icl and is clean; `Gone` gives the single finding.
    // Findings in a menu file have an empty section, even though the file has a `[menu]` header.
    theme.write("places.mnu", "[menu]\r\nHome=explorer$icon$lib.icl,0\r\nGone=run$icon$noicon.ico\r\n");
    // The order of these sections is the order of the expected rows, so a new fault needs its row
    // at the matching place. `html_1` holds a web address and must give no finding. `list_1` has
    // an empty path and falls back to `desktop0.list_1.vlst`; `list_2` tries its own name and then
    // the same kind of fallback. The second `picture_1` names a good picture, so that the repeated
    // section is its one fault. `button_6` has two faults, on different keys.
    theme.write("desktop0.ini",
                "[desktop0]\r\ntype=0\r\nwallpaper=broken.jpg\r\n"
                "[picture_1]\r\ntype=3\r\npicture=gone.png\r\n"
                "[button_1]\r\ntype=1\r\npicture=nobutton.vbtn\r\n"
                "[button_2]\r\ntype=1\r\nicon=noicon.ico\r\n"
                "[text_1]\r\ntype=18\r\nfilename=notes.txt\r\n"
                "[flash_1]\r\ntype=28\r\nfilename=banner.swf\r\n"
                "[html_1]\r\ntype=17\r\nfilename=http://example.com/banner.swf\r\n"
                "[list_1]\r\ntype=26\r\nlistfrom=1\r\nlistpath=\r\n"
                "[list_2]\r\ntype=26\r\nlistfrom=1\r\nlistpath=mine.vlst\r\n"
                "[menu]\r\ntype=9999\r\nlocalmenu=gone.mnu\r\n"
                "[button_3]\r\ntype=1\r\npicture=broken.vbtn\r\n"
                "[picture_2]\r\ntype=3\r\npicture=broken.png\r\n"
                "[shape_1]\r\ntype=16\r\npicture=broken.vshape\r\n"
                "[calendar_1]\r\ntype=30\r\n"
                "[button_4]\r\ntype=1\r\nicon=broken.ico\r\n"
                "[button_5]\r\ntext=no type\r\n"
                "[tray]\r\ntversion=3003\r\nshowhint=1\r\n"
                "[thing_1]\r\ntype=77\r\n"
                "[picture_1]\r\ntype=3\r\npicture=logo.png\r\n"
                "[picture_3]\r\ntype=3\r\nx=12px\r\npicture=logo.png\r\n"
                "[picture_4]\r\ntype=3\r\npicture=Logo.PNG\r\n"
                "[picture_5]\r\ntype=3\r\npicture=pics\\sky.png\r\n"
                "[picture_6]\r\ntype=3\r\npicture=..\\outside.png\r\n"
                "[picture_7]\r\ntype=3\r\nwidht=5\r\n"
                "[button_6]\r\ntype=1\r\nicon=lib.icl,3\r\nshowicon=yes\r\n"
                "[aclock_1]\r\ntype=27\r\nx=5\r\n");
    // The file has a button but no `[form1]` section. The finding is about the file as a whole, so
    // its section and key are empty.
    theme.write("form1.ini", "[button_1]\r\ntype=1\r\n");
    // `[taskbar]` with type 11 is accepted in desktop0.ini, as the clean cases below show, and is
    // an error here. Type 25 has a key table, which the catalogue test below looks up, yet the
    // check reports it as unknown.
    theme.write("desktop1.ini", "[desktop1]\r\ntype=0\r\n[taskbar]\r\ntype=11\r\n[plugin]\r\ntype=25\r\n");
    theme.write("timers.ini", "[timer_1]\r\ninterval=soon\r\nenabled=1\r\n");
    // 0730 is a good time with a good key. 2460 fails as a time, with hour 24 and minute 60 both
    // past the end, and its script adds no second finding. 1200 is a good time whose key is
    // unknown, which is only a warning.
    theme.write("dayscripts.txt", "[0730]\r\nscript=run coffee\r\n[2460]\r\nscript=late\r\n[1200]\r\ncommand=x\r\n");

    using Row = std::tuple<Severity, std::string, std::string, std::string, std::string>;
    const Severity E = Severity::Error, W = Severity::Warning;
    // The rows are compared by position, so their order is part of the test: files by name, then
    // findings by line within a file. The last column is a piece of the message, not the whole
    // text.
    const std::vector<Row> expected = {
        {E, "dayscripts.txt", "2460", "", "not a time of day"},
        {W, "dayscripts.txt", "1200", "command", "unknown key"},
        {E, "desktop0.ini", "desktop0", "wallpaper", "'broken.jpg' does not read"},
        {E, "desktop0.ini", "picture_1", "picture", "file 'gone.png' not found"},
        {E, "desktop0.ini", "button_1", "picture", "file 'nobutton.vbtn' not found"},
        {E, "desktop0.ini", "button_2", "icon", "icon file 'noicon.ico' not found"},
        {E, "desktop0.ini", "text_1", "filename", "file 'notes.txt' not found"},
        {E, "desktop0.ini", "flash_1", "filename", "file 'banner.swf' not found"},
        {E, "desktop0.ini", "list_1", "listpath", "list file 'desktop0.list_1.vlst' not found"},
        {E, "desktop0.ini", "list_2", "listpath", "list file 'mine.vlst' not found, nor 'desktop0.list_2.vlst'"},
        {E, "desktop0.ini", "menu", "localmenu", "file 'gone.mnu' not found"},
        {E, "desktop0.ini", "button_3", "picture", "'broken.vbtn' does not read"},
        {E, "desktop0.ini", "picture_2", "picture", "'broken.png' does not read"},
        {E, "desktop0.ini", "shape_1", "picture", "'broken.vshape' does not read"},
        {E, "desktop0.ini", "calendar_1", "", "'desktop0.calendar_1.vcal' does not read"},
        {E, "desktop0.ini", "button_4", "icon", "'broken.ico' does not read"},
        {E, "desktop0.ini", "button_5", "", "section without a type"},
        {E, "desktop0.ini", "tray", "", "(a tray section has type 12)"},
        {E, "desktop0.ini", "thing_1", "type", "unknown type '77'"},
        {E, "desktop0.ini", "picture_1", "", "duplicate section"},
        {E, "desktop0.ini", "picture_3", "x", "'12px' is not an integer"},
        {W, "desktop0.ini", "picture_4", "picture", "found only as 'logo.png'"},
        {W, "desktop0.ini", "picture_5", "picture", "separates folders with '\\'"},
        {W, "desktop0.ini", "picture_6", "picture", "outside the theme folder"},
        {W, "desktop0.ini", "picture_7", "widht", "unknown key"},
        {E, "desktop0.ini", "button_6", "icon", "holds 1 icons"},
        {E, "desktop0.ini", "button_6", "showicon", "'yes' is not an integer"},
        {E, "desktop0.ini", "aclock_1", "", "'aclock_1.vclock' does not read"},
        {E, "desktop1.ini", "taskbar", "type", "only from desktop0.ini"},
        {E, "desktop1.ini", "plugin", "type", "unknown type '25'"},
        {E, "form1.ini", "", "", "no root section"},
        {E, "icons32.icl", "", "", "'icons32.icl' does not read"},
        {E, "places.mnu", "", "icon", "icon file 'noicon.ico' not found"},
        {E, "timers.ini", "timer_1", "interval", "'soon' is not an integer"},
    };
    std::vector<Finding> found = check(theme);
    // This has to stop the test when the counts differ, since the loop below reads `found` at each
    // index of `expected`. The message lists what was found, which shows the extra or missing row.
    ASSERT_EQ(found.size(), expected.size()) << describe(found);
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [severity, file, section, key, message] = expected[i];
        const Finding& f = found[i];
        EXPECT_EQ(f.severity, severity) << describe({f});
        EXPECT_EQ(f.file, file) << describe({f});
        EXPECT_EQ(f.section, section) << describe({f});
        EXPECT_EQ(f.key, key) << describe({f});
        // Looking for a piece lets the rest of the wording change without touching the table.
        EXPECT_NE(f.message.find(message), std::string::npos) << describe({f}) << "wanted: " << message;
    }
    EXPECT_TRUE(kae::theme::hasErrors(found));
}

// The counterpart of the test above: input that looks close to a fault but must stay silent.
// `x=0x10` is an integer where `12px` was not, and a calendar whose file is missing is clean where
// a damaged one was an error.
TEST(ThemeCheck, AcceptsWhatTheShellReads) {
    // Each case is one clean desktop: nothing is reported.
    struct Case {
        const char* what;
        std::string sections;
    } const cases[] = {
        {"hex integers and empty values", "[picture_1]\r\ntype=3\r\nx=0x10\r\ny=\r\nopacity=-5\r\n"},
        {"key names without regard to case", "[picture_1]\r\nTYPE=3\r\nPicture=\r\nPIC EFF=2\r\n"},
        {"a quoted value", "[picture_1]\r\ntype=\"3\"\r\nx=\"4\"\r\n"},
        {"menu choices that are no files", "[menu]\r\ntype=9999\r\nlocalmenu=no menu\r\n"},
        {"a list from a folder", "[list_1]\r\ntype=26\r\nlistfrom=0\r\nlistpath=c:\\windows\r\n"},
        {"a system module's icon when no system folder is known", "[button_1]\r\ntype=1\r\nicon=shell32.dll,4\r\n"},
        {"web addresses in web views", "[html_1]\r\ntype=17\r\nfilename=https://example.com/\r\n"
                                       "[flash_1]\r\ntype=28\r\nfilename=about:blank\r\n"},
        {"a calendar without its file", "[calendar_1]\r\ntype=30\r\nshowd=1\r\n"},
        {"theme-wide sections", "[taskbar]\r\ntype=11\r\ntversion=3003\r\nx=0\r\n[theme]\r\ntype=15\r\nname=Mine\r\n"
                                "[clock]\r\ntype=13\r\nformat=hh:mm\r\n[aclock_1]\r\ntype=27\r\nwidth1=2\r\n"},
    };
    // A new folder for each case keeps the files and findings of one case out of the next.
    for (const Case& c : cases) {
        TempFolder theme;
        // The root section is put in front because a file without one is itself a finding, as
        // form1.ini showed.
        theme.write("desktop0.ini", "[desktop0]\r\ntype=0\r\n" + c.sections);
        std::vector<Finding> found = check(theme);
        EXPECT_TRUE(found.empty()) << c.what << ":\n" << describe(found);
    }
}

TEST(ThemeCheck, SortsByFileAndLine) {
    TempFolder theme;
    // desktop1.ini is written first on purpose, so that findings passed on in the order of writing
    // would fail. In this file an unknown key stands before a bad value; the two come from
    // different rules and must still come out by line.
    theme.write("desktop1.ini", "[desktop1]\r\ntype=0\r\n[picture_1]\r\ntype=3\r\nbad=1\r\nx=y\r\n");
    theme.write("desktop0.ini", "[desktop0]\r\ntype=0\r\nnokey=1\r\n[picture_9]\r\ntype=3\r\nzzz=1\r\n");
    std::vector<Finding> found = check(theme);
    std::vector<std::pair<std::string, std::string>> order;
    // File and key are enough to tell the findings apart, because no faulty key is used twice
    // here.
    for (const Finding& f : found) order.emplace_back(f.file, f.key);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"desktop0.ini", "nokey"}, {"desktop0.ini", "zzz"}, {"desktop1.ini", "bad"}, {"desktop1.ini", "x"}};
    EXPECT_EQ(order, expected) << describe(found);
}

TEST(ThemeCheck, ReadsFilesWithAByteOrderMark) {
    TempFolder theme;
    // If the mark were taken as part of the first line, `[desktop0]` would not be seen as a
    // section header. The bad `x` further down proves that the file was really read, which an
    // empty list would not.
    theme.write("desktop0.ini", "\xEF\xBB\xBF[desktop0]\r\ntype=0\r\n[picture_1]\r\ntype=3\r\nx=wide\r\n");
    std::vector<Finding> found = check(theme);
    ASSERT_EQ(found.size(), 1u) << describe(found);
    EXPECT_EQ(found[0].section, "picture_1");
    EXPECT_EQ(found[0].key, "x");
}

// Checks the theme in the source tree rather than a temporary one, so an edit to the sample, or a
// new rule that it breaks, fails here. Warnings count as well, since the list must be empty.
TEST(ThemeCheck, TheSampleThemeChecksClean) {
    std::string sample = KAE_SOURCE_DIR "/examples/sample/";
    std::vector<Finding> found = kae::theme::checkTheme(sample, iconFolders(sample));
    EXPECT_TRUE(found.empty()) << describe(found);
}

TEST(KindKeys, EveryKindOfTheCatalogueHasItsKeysOnce) {
    // The types are listed by hand. A kind added to the catalogue is not covered until its number
    // is added here.
    for (int type : {0, 10, 1, 2, 3, 16, 18, 17, 28, 19, 24, 26, 30, 27, 25, 11, 12, 13, 15, 9999, 23}) {
        const kae::theme::KindKeys* kind = kae::theme::kindKeysOfType(type);
        ASSERT_NE(kind, nullptr) << type;
        // Each kind must know the key that names its type. It is asked for in capitals because key
        // names match without regard to case.
        ASSERT_NE(kae::theme::findKey(*kind, "TYPE"), nullptr) << type;
        // A key named twice with different value kinds would make the check ambiguous.
        for (const auto& key : kind->keys) {
            // Looks each key up by its own name. If a name stood twice in the table with different
            // values or file kinds, at least one of the two would differ from the entry that
            // `findKey` returns. A repeat that agrees in both passes.
            const kae::theme::KeyInfo* first = kae::theme::findKey(*kind, key.key);
            EXPECT_EQ(first->value, key.value) << kind->kind << " " << key.key;
            EXPECT_EQ(first->file, key.file) << kind->kind << " " << key.key;
        }
    }
    // 77 is the number the fault test uses for its unknown type, so it must stay out of the
    // catalogue.
    EXPECT_EQ(kae::theme::kindKeysOfType(77), nullptr);
    // Timer sections have no type number, so their keys come from a table of their own instead of
    // through `kindKeysOfType`.
    EXPECT_NE(kae::theme::findKey(kae::theme::timerKeys(), "interval"), nullptr);
}

// Maps a finding to the place that shows it. A theme-wide place is given by its index, with owner
// and node empty; otherwise the index is -1 and owner and node name the object. icons32.icl has
// neither. The file matters as much as the section: `taskbar` is theme-wide in desktop0.ini and an
// ordinary object in desktop1.ini. `Form2.INI` loses its ending but keeps its capitals, while
// tools.mnu keeps its ending.
TEST(ThemeCheck, NamesTheNodeOfEachFinding) {
    struct Case {
        const char* file;
        const char* section;
        // -1 stands for no theme-wide place. Different sources can share an index: mainmenu.mnu
        // and `menusettings` both give 5, dayscripts.txt and `clock` both give 4.
        int themeWide;
        const char* owner;
        const char* node;
    } const cases[] = {
        {"desktop0.ini", "button_3", -1, "desktop0", "button_3"},
        {"Form2.INI", "", -1, "Form2", "Form2"},
        {"themebrowser.ini", "themelist_1", -1, "themebrowser", "themelist_1"},
        {"desktop0.ini", "Taskbar", 3, "", ""},
        {"desktop0.ini", "tray", 2, "", ""},
        {"desktop0.ini", "clock", 4, "", ""},
        {"desktop0.ini", "theme", 1, "", ""},
        {"desktop0.ini", "menusettings", 5, "", ""},
        {"desktop0.ini", "aclock_2", -1, "aclock_2", "aclock_2"},
        {"timers.ini", "timer_1", -1, "timer_1", "timer_1"},
        {"tools.mnu", "", -1, "tools.mnu", "tools.mnu"},
        {"mainmenu.mnu", "", 5, "", ""},
        {"dayscripts.txt", "0730", 4, "", ""},
        {"icons32.icl", "", -1, "", ""},
        {"desktop1.ini", "taskbar", -1, "desktop1", "taskbar"},
    };
    for (const Case& c : cases) {
        // Severity, key, message and line are the same for all cases, so the answer can depend on
        // the file and section alone.
        Finding f{Severity::Error, c.file, c.section, "", "", 1};
        kae::theme::FindingNode node = kae::theme::nodeOfFinding(f);
        EXPECT_EQ(node.themeWideIndex, c.themeWide) << c.file << " " << c.section;
        EXPECT_EQ(node.owner, c.owner) << c.file << " " << c.section;
        EXPECT_EQ(node.section, c.node) << c.file << " " << c.section;
    }
}

TEST(ThemeCheck, TellsADamagedFileOnceWhereTheFirstFileNamesIt) {
    // Enough files for the check to share them out among its workers.
    TempFolder theme;
    theme.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    // Each file names the same damaged picture and has a grid value of its own that is no integer.
    // The grid findings show that every file was checked, even where the damage is no longer told.
    for (int n = 0; n < 60; ++n)
        theme.write("desktop" + std::to_string(n) + ".ini",
                    "[desktop" + std::to_string(n) + "]\r\ntype=0\r\nwallpaper=broken.png\r\ngrid=g" +
                        std::to_string(n) + "\r\n");
    std::vector<Finding> found = check(theme);
    std::vector<std::string> damaged, grids;
    for (const Finding& f : found) {
        if (f.message.find("does not read") != std::string::npos) damaged.push_back(f.file);
        if (f.key == "grid") grids.push_back(f.file);
    }
    // desktop0.ini comes first in folder order, so it must be the one to tell the damage,
    // whichever worker reads the picture first.
    EXPECT_EQ(damaged, std::vector<std::string>{"desktop0.ini"}) << describe(found);
    // Every file once, in the folder's order (desktop10 before desktop2).
    ASSERT_EQ(grids.size(), 60u);
    EXPECT_EQ(grids[0], "desktop0.ini");
    // The dot sorts before the digit 0, so the order starts desktop0, desktop1, desktop10, which
    // puts desktop10.ini at index 2.
    EXPECT_EQ(grids[2], "desktop10.ini");
    EXPECT_TRUE(std::is_sorted(grids.begin(), grids.end(),
                               [](const std::string& a, const std::string& b) { return kae::theme::lessIgnoringCase(a, b); }));
    // 60 grid findings and one for the picture.
    EXPECT_EQ(found.size(), 61u) << describe(found);
}

// Many files checked side by side still pass their findings on in folder
// order, a damaged file named from several files told once; a sink that
// fails ends the check with its error.
TEST(ThemeCheck, StreamsInOrderAndStopsWhenTheSinkFails) {
    TempFolder theme;
    theme.write("broken.png", "not a picture");
    std::vector<std::string> expected;
    for (int f = 0; f < 60; ++f) {
        std::string name = "desktop" + std::to_string(f) + ".ini";
        std::string text = "[desktop" + std::to_string(f) + "]\r\ntype=0\r\n";
        // 30 sections in each of 60 files give 1800 unknown keys. With the one finding for the
        // damaged picture, 1801 findings must arrive in order.
        for (int o = 0; o < 30; ++o)
            text += "[picture_" + std::to_string(o) + "]\r\ntype=3\r\npicture=broken.png\r\nodd" + std::to_string(o) + "=1\r\n";
        theme.write(name, text);
    }
    // The expected order is taken from `listFiles`, so the check has to follow the same folder
    // order as that listing.
    std::vector<std::string> names = kae::theme::listFiles(theme.folder(), "desktop", ".ini");
    for (const std::string& name : names)
        for (int o = 0; o < 30; ++o) {
            // The picture is told at its first use only. It goes in before the unknown key because
            // the `picture` line stands above the `odd0` line.
            if (name == names.front() && o == 0) expected.push_back(name + " picture_0 picture");
            expected.push_back(name + " picture_" + std::to_string(o) + " odd" + std::to_string(o));
        }

    std::vector<std::string> streamed;
    // This form hands each finding to the sink instead of returning a list. The lambda appends
    // without a lock, so it relies on the calls coming one at a time, even though the files are
    // checked side by side.
    kae::theme::checkTheme(theme.folder(), iconFolders(theme.folder()),
                           [&](Finding&& f) { streamed.push_back(f.file + " " + f.section + " " + f.key); });
    EXPECT_EQ(streamed, expected);

    int calls = 0;
    auto failing = [&](Finding&&) {
        // Throws on the fifth finding, while far more are still to come.
        if (++calls == 5) throw std::runtime_error("sink full");
    };
    EXPECT_THROW(kae::theme::checkTheme(theme.folder(), iconFolders(theme.folder()), failing), std::runtime_error);
    // Exactly five: after the error the sink is not called again, not even with findings that were
    // ready.
    EXPECT_EQ(calls, 5);
}

// The list's store gives back every finding as it was added, whether its
// texts are new or shared with earlier findings.
TEST(FindingStore, GivesBackWhatWasAdded) {
    const std::vector<Finding> added = {
        {Severity::Warning, "desktop0.ini", "picture_1", "widht", "unknown key", 4},
        {Severity::Warning, "desktop0.ini", "picture_1", "heigth", "unknown key", 5},
        {Severity::Error, "form1.ini", "", "", "no root section: the shell shows none of the file's objects", 0},
        {Severity::Error, "desktop0.ini", "picture_2", "x", "'12px' is not an integer", 9},
        {Severity::Warning, "desktop0.ini", "unknown key", "", "", 12},
    };
    kae::theme::FindingStore store;
    for (const Finding& f : added) store.add(f);
    ASSERT_EQ(store.size(), added.size());
    for (size_t i = 0; i < added.size(); ++i) EXPECT_EQ(store.at(i), added[i]) << i;
    // The third and fourth rows are the errors; the other three are warnings.
    EXPECT_EQ(store.errors(), 2u);
    EXPECT_EQ(store.warnings(), 3u);
    store.clear();
    EXPECT_EQ(store.size(), 0u);
}
