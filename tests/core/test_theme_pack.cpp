// Theme archives: a pack holds exactly the files the theme uses, the same
// bytes every time, and unpacks to them again; hostile, damaged and
// oversized archives are refused with the reason and leave nothing on disk.

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "core/error.h"
#include "core/theme/theme_pack.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using kae::test::TempFolder;
using kae::theme::ArchiveLimits;

namespace {

struct Entry {
    std::string name;
    std::string bytes;
    uint32_t mode = 0100644;  // Unix type and permission bits
};

// An archive as other tools make them, with whatever names and types.
std::string makeZip(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const Entry& e : entries) {
        zip_source_t* data = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_RAW);
        EXPECT_GE(index, 0) << e.name << ": " << zip_strerror(archive);
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.mode << 16);
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes;
    zip_source_open(buffer);
    char chunk[4096];
    for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) bytes.append(chunk, size_t(got));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// Every file below a folder with its bytes, by relative name.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).generic_string()] =
            entry.is_regular_file() ? kae::test::readFile(entry.path()) : "(folder)";
    return files;
}

std::string refusal(const std::string& archive, const ArchiveLimits& limits = {}) {
    try {
        kae::theme::readThemeArchive(reinterpret_cast<const uint8_t*>(archive.data()), archive.size(), "in.zip",
                                     limits);
    } catch (const kae::FormatError& e) {
        return e.what();
    }
    return "(read)";
}

// The sample theme copied into root/sample/; returns that folder.
std::string sampleCopy(const TempFolder& root) {
    fs::copy(KAE_SOURCE_DIR "/examples/sample", root.path() / "sample", fs::copy_options::recursive);
    return root.folder() + "sample/";
}

}  // namespace

// Every file of the sample theme is reached from its keys or by its fixed
// name; files nothing names are left out and listed.
TEST(ThemePack, TheSampleThemeUsesWhatItsKeysName) {
    TempFolder root;
    const std::string theme = sampleCopy(root);
    root.write("sample/old-experiment.bmp", "BM");
    root.write("sample/drafts/button.png", "x");
    fs::create_symlink("/etc/passwd", theme + "outside.txt");  // a theme carries no links

    const std::set<std::string> used = {
        // INI files, and the files a fixed name or the section's own name gives
        "desktop0.ini", "desktop1.ini", "form1.ini", "themebrowser.ini", "timers.ini", "dayscripts.txt",
        "readme.txt", "theme.bmp", "t_clock1.bmp", "aclock_1.vclock", "desktop0.calendar_1.vcal",
        "t_task.btn3", "t_task4.bmp", "t_task5.bmp", "t_tray.btn3", "t_tray4.bmp", "t_tray5.bmp",
        // menus, scripts and the list of list_1
        "places.mnu", "tools.mnu", "hello.vscr", "desktop0.list_1.vlst",
        // named by keys: button pictures, icons, shape skin, text, HTML page and Flash movie, wallpapers
        "desktop0_button_1.vbtn", "strip.btn3", "home.ico", "sample.icl", "frame.vshape", "notes.txt",
        "welcome.html", "banner.swf", "logo.png", "panel.png", "sky.jpg", "tiles.bmp"};
    kae::theme::ThemeFileUse use = kae::theme::themeFileUse(theme);
    EXPECT_EQ(std::set<std::string>(use.used.begin(), use.used.end()), used);
    EXPECT_EQ(use.unused, (std::vector<std::string>{"drafts/button.png", "old-experiment.bmp"}));
}

// A theme made on Windows names its files without regard to case and with
// '\' between folders: the archive holds them as the folder spells them.
TEST(ThemePack, NamesAreTheFolder_sSpelling) {
    TempFolder root;
    root.write("win/Desktop0.INI",
               "[desktop0]\r\ntype=0\r\nwallpaper=Pics\\Sky.JPG\r\n[button_1]\r\ntype=1\r\nicon=pics\\HOME.ico\r\n");
    root.write("win/pics/sky.jpg", "jpeg");
    root.write("win/pics/home.ico", "ico");
    root.write("win/pics/other.ico", "ico");
    kae::theme::ThemeFileUse use = kae::theme::themeFileUse(root.folder() + "win/");
    EXPECT_EQ(use.used, (std::vector<std::string>{"Desktop0.INI", "pics/home.ico", "pics/sky.jpg"}));
    EXPECT_EQ(use.unused, (std::vector<std::string>{"pics/other.ico"}));
}

// The same theme gives the same bytes; they unpack, with a standard reader
// and with ours, to the files byte for byte.
TEST(ThemePack, PackIsDeterministicAndUnpacksToTheSameFiles) {
    TempFolder root;
    const std::string theme = sampleCopy(root);
    kae::theme::ThemeFileUse use = kae::theme::themeFileUse(theme);
    const std::string archive = kae::theme::packTheme(theme, use);
    fs::last_write_time(theme + "readme.txt", fs::file_time_type::clock::now() - std::chrono::hours(48));
    EXPECT_EQ(kae::theme::packTheme(theme, kae::theme::themeFileUse(theme)), archive);

    root.write("sample.zip", archive);
    fs::create_directory(root.path() / "themes");
    EXPECT_EQ(kae::theme::unpackThemeArchive(root.folder() + "sample.zip", root.folder() + "themes"),
              (root.path() / "themes/sample/").string());
    EXPECT_EQ(filesBelow(root.path() / "themes/sample"), filesBelow(theme));
    if (std::system("command -v unzip >/dev/null") == 0) {
        ASSERT_EQ(std::system(("cd " + root.folder() + " && unzip -q sample.zip -d standard").c_str()), 0);
        EXPECT_EQ(filesBelow(root.path() / "standard/sample"), filesBelow(theme));
    }
}

// What no archive may do, named in the refusal; nothing reaches the disk.
TEST(ThemePack, HostileAndDamagedArchivesAreRefused) {
    const std::string desktop = "[desktop0]\r\ntype=0\r\n";
    std::string flipped = makeZip({{"t/desktop0.ini", std::string(4000, 'a')}});
    flipped[flipped.find("t/desktop0.ini") + 20] ^= 0x55;  // in the packed data of the first entry
    struct Case {
        const char* what;
        std::string archive;
        const char* says;
    } const cases[] = {
        {"parent part", makeZip({{"t/desktop0.ini", desktop}, {"t/../../evil.sh", "x"}}),
         "entry 't/../../evil.sh' has a '..' part"},
        {"backslash parent part", makeZip({{"t\\..\\evil.sh", "x"}}), "has a '..' part"},
        {"full path", makeZip({{"/tmp/evil.sh", "x"}}), "entry '/tmp/evil.sh' is a full path"},
        {"drive letter", makeZip({{"C:\\evil.bat", "x"}}), "entry 'C:\\evil.bat' names a drive"},
        {"link", makeZip({{"t/desktop0.ini", desktop}, {"t/sky.jpg", "/etc/passwd", 0120777}}),
         "entry 't/sky.jpg' is a link"},
        {"device", makeZip({{"t/null", "", 0020666}}), "entry 't/null' is no file nor folder"},
        {"names differing by case", makeZip({{"t/Desktop0.ini", desktop}, {"t/desktop0.INI", desktop}}),
         "entries 'Desktop0.ini' and 'desktop0.INI' differ only in letter case"},
        {"folders differing by case", makeZip({{"t/pics/a.png", "a"}, {"t/Pics/b.png", "b"}}),
         "differ only in letter case"},
        {"file that is a folder", makeZip({{"t/pics", "a"}, {"t/pics/b.png", "b"}}),
         "'pics' is both a file and a folder"},
        {"control character", makeZip({{"t/a\nb.ini", desktop}}), "holds a control character"},
        {"not an archive", "PK\x03\x04 this is no archive", "not a zip archive or a damaged one"},
        {"no files", "", "the archive holds no files"},
        {"cut short", makeZip({{"t/desktop0.ini", desktop}}).substr(0, 40), "not a zip archive or a damaged one"},
        {"damaged data", flipped, "entry 't/desktop0.ini' is damaged"},
    };
    for (const Case& c : cases) {
        std::string message = refusal(c.archive);
        EXPECT_NE(message.find("in.zip: "), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;

        TempFolder root;
        root.write("in.zip", c.archive);
        fs::create_directory(root.path() / "themes");
        EXPECT_THROW(kae::theme::unpackThemeArchive(root.folder() + "in.zip", root.folder() + "themes"),
                     kae::FormatError)
            << c.what;
        EXPECT_TRUE(fs::is_empty(root.path() / "themes")) << c.what;
    }
}

// Limits on entries, unpacked size and compression ratio hold before any
// data is read: a zip bomb's headers are enough to refuse it.
TEST(ThemePack, ArchivesPastTheLimitsAreRefused) {
    const std::string ten = makeZip({{"t/a", std::string(1000, 'a')}, {"t/b", "b"}, {"t/c", "c"}});
    ArchiveLimits fewEntries;
    fewEntries.maxEntries = 2;
    ArchiveLimits small;
    small.maxUnpackedBytes = 1000;
    ArchiveLimits tight;
    tight.ratioAllowance = 0;
    tight.maxRatio = 2;
    EXPECT_NE(refusal(ten, fewEntries).find("holds 3 entries, more than the 2"), std::string::npos);
    EXPECT_NE(refusal(ten, small).find("unpacks to 1002 bytes, more than the 1000"), std::string::npos);
    EXPECT_NE(refusal(ten, tight).find("more than 2 times its size"), std::string::npos);
    EXPECT_EQ(refusal(ten), "(read)");

    // A bomb: headers claiming 200 MB from a few hundred bytes.
    std::string bomb = makeZip({{"t/desktop0.ini", std::string(100, 'a')}});
    for (uint32_t signature : {0x04034b50u, 0x02014b50u}) {
        const std::string mark(reinterpret_cast<const char*>(&signature), 4);
        const size_t at = bomb.find(mark) + (signature == 0x04034b50u ? 22 : 24);
        const uint32_t claimed = 200u << 20;
        bomb.replace(at, 4, reinterpret_cast<const char*>(&claimed), 4);
    }
    EXPECT_NE(refusal(bomb).find("unpacks to 209715200 bytes from"), std::string::npos) << refusal(bomb);
}

// An existing folder, even an empty one, is never unpacked over.
TEST(ThemePack, AnExistingFolderIsNeverOverwritten) {
    TempFolder root;
    root.write("t.zip", makeZip({{"t/desktop0.ini", "[desktop0]\r\ntype=0\r\n"}}));
    root.write("themes/t/mine.txt", "mine");
    EXPECT_THROW(kae::theme::unpackThemeArchive(root.folder() + "t.zip", root.folder() + "themes"), kae::UserError);
    EXPECT_EQ(filesBelow(root.path() / "themes"),
              (std::map<std::string, std::string>{{"t", "(folder)"}, {"t/mine.txt", "mine"}}));

    // An archive of bare files takes its own name for the folder.
    root.write("bare.zip", makeZip({{"desktop0.ini", "[desktop0]\r\ntype=0\r\n"}, {"pics/a.png", "a"}}));
    EXPECT_EQ(kae::theme::unpackThemeArchive(root.folder() + "bare.zip", root.folder() + "themes"),
              (root.path() / "themes/bare/").string());
    EXPECT_EQ(root.read("themes/bare/pics/a.png"), "a");
}
