// Hostile themes against every door that writes: a name that climbs out, an
// absolute name, links to files and folders outside, dangling links, FIFOs
// and devices. Each is refused before anything is written, with a message
// that names the file; the decoys outside keep their bytes and their time.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "core/error.h"
#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/files/file_calls.h"
#include "core/ini/ini_file.h"
#include "core/files/theme_jail.h"
#include "core/theme/text_block.h"
#include "core/theme/theme_files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace kae;

namespace {

// A theme folder beside the decoys it must never reach:
//   top/theme/...      the theme, the only write root
//   top/payload/...    files a hostile theme points at
//   top/decoy.txt
struct HostileTheme {
    test::TempFolder top;
    std::string theme = top.folder() + "theme/";
    std::string payload = top.folder() + "payload/";
    ini::WriteRoot root{theme, "the theme folder"};

    HostileTheme() {
        fs::create_directories(theme);
        fs::create_directories(payload);
        for (const char* name : {"decoy.txt", "payload/notes.txt", "payload/start.wav", "payload/desktop1.ini",
                                 "payload/list_1.vlst", "payload/esc.vcal"})
            top.write(name, std::string("decoy ") + name);
        top.write("theme/desktop0.ini", "[desktop0]\r\ntype=0\r\n");
        // Decoys written a while ago, so that a rewrite would show in their time.
        for (const auto& entry : fs::recursive_directory_iterator(top.path()))
            if (!startsWith(entry.path().string(), theme))
                fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    static bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

    void link(const std::string& name, const std::string& target) const { fs::create_symlink(target, theme + name); }

    // Every file outside the theme with its bytes and time.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> outside() const {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string path = entry.path().string();
            if (startsWith(path + "/", theme) || !entry.is_regular_file()) continue;
            files[path] = {test::readFile(path), fs::last_write_time(path)};
        }
        return files;
    }
};

struct Door {
    const char* name;
    std::function<void(const std::string& path)> write;
};

const Door kDoors[] = {
    {"replace", [](const std::string& p) { ini::replaceFileAtomically(p, "written"); }},
    {"ini update", [](const std::string& p) { ini::update(p, [](ini::IniFile& f) { f.writeString("s", "k", "v"); }); }},
    {"copy in", [](const std::string& p) { ini::copyFile(fs::path(p).parent_path().string() + "/desktop0.ini", p); }},
    {"remove", [](const std::string& p) { ini::removeFile(p); }},
};

struct Hostile {
    const char* what;
    std::function<void(const HostileTheme&)> make;
    std::string name;    // the stored name, relative to the theme
    std::string named;   // what the message must name
    std::string leadsTo; // where it must say the name leads (relative to the top folder), empty: not asked
};

const Hostile kHostile[] = {
    {"a name that climbs out", [](const HostileTheme&) {}, "../decoy.txt", "../decoy.txt", "decoy.txt"},
    {"a name that climbs out with backslashes", [](const HostileTheme&) {}, "..\\decoy.txt", "..\\decoy.txt", "decoy.txt"},
    {"a calendar section with backslashes", [](const HostileTheme&) {}, "desktop0.c\\..\\..\\esc.vcal",
     "desktop0.c\\..\\..\\esc.vcal", "esc.vcal"},
    {"a new file in a folder outside", [](const HostileTheme&) {}, "../outside/new.txt", "../outside/new.txt", ""},
    {"a link to a file outside",
     [](const HostileTheme& t) { t.link("notes.txt", "../payload/notes.txt"); }, "notes.txt", "notes.txt",
     "payload/notes.txt"},
    {"an absolute link outside", [](const HostileTheme& t) { t.link("start.wav", t.payload + "start.wav"); },
     "start.wav", "start.wav", "payload/start.wav"},
    {"a linked INI file", [](const HostileTheme& t) { t.link("desktop1.ini", "../payload/desktop1.ini"); },
     "desktop1.ini", "desktop1.ini", "payload/desktop1.ini"},
    {"a folder linked outside", [](const HostileTheme& t) { t.link("desktop0.lnk", "../payload"); },
     "desktop0.lnk/list_1.vlst", "desktop0.lnk", "payload"},
    {"a chain of links that ends outside",
     [](const HostileTheme& t) {
         t.link("a.txt", "b.txt");
         t.link("b.txt", "../payload/notes.txt");
     },
     "a.txt", "b.txt", "payload/notes.txt"},
    {"a dangling link outside", [](const HostileTheme& t) { t.link("new.txt", "../payload/new.txt"); }, "new.txt",
     "new.txt", "payload/new.txt"},
    {"a link to the root", [](const HostileTheme& t) { t.link("root.ini", "/"); }, "root.ini/etc/x.ini", "root.ini", ""},
    {"a FIFO", [](const HostileTheme& t) { ASSERT_EQ(::mkfifo((t.theme + "desktop2.ini").c_str(), 0644), 0); },
     "desktop2.ini", "desktop2.ini", ""},
    {"a link to a device", [](const HostileTheme& t) { t.link("sound.wav", "/dev/null"); }, "sound.wav", "sound.wav",
     ""},
    {"a device",
     [](const HostileTheme& t) {
         // Made where this user may make device nodes; a link to one stands in elsewhere.
         if (::mknod((t.theme + "click.wav").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) t.link("click.wav", "/dev/zero");
     },
     "click.wav", "click.wav", ""},
    {"a folder under a file's name", [](const HostileTheme& t) { fs::create_directories(t.theme + "form1.ini"); },
     "form1.ini", "form1.ini", ""},
};

// A kernel without openat2: every path is walked part by part.
class WithoutOpenat2 : public ini::FileCalls {
public:
    int openBeneath(int, const char*, int) override {
        errno = ENOSYS;
        return -1;
    }
};

}  // namespace

TEST(ThemeJail, HostileNamesAreRefusedByEveryDoor) {
    WithoutOpenat2 oldKernel;
    for (const bool kernelResolves : {true, false}) {
        std::optional<ini::ScopedFileCalls> inPlace;
        if (!kernelResolves) inPlace.emplace(oldKernel);
        for (const Hostile& hostile : kHostile) {
            for (const Door& door : kDoors) {
                SCOPED_TRACE(std::string(hostile.what) + " through " + door.name +
                             (kernelResolves ? "" : ", without openat2"));
                HostileTheme t;
                hostile.make(t);
                const auto before = t.outside();
                const std::string path = t.theme + hostile.name;
                try {
                    door.write(path);
                    // Removing a name that is no file at all is no write.
                    if (std::string(door.name) != "remove" || fs::exists(fs::symlink_status(path)))
                        ADD_FAILURE() << "the write went through";
                } catch (const ini::OutsideWriteError& e) {
                    const std::string text = e.what();
                    EXPECT_NE(text.find(hostile.named), std::string::npos) << text;
                    if (!std::string(hostile.leadsTo).empty())
                        EXPECT_NE(text.find(t.top.folder() + hostile.leadsTo), std::string::npos) << text;
                } catch (const FileError& e) {
                    // Refused as it is read first (a FIFO), or a folder on the way does not exist.
                    const std::string text = e.what();
                    EXPECT_TRUE(text.find(hostile.named) != std::string::npos ||
                                text.find("No such file or directory") != std::string::npos)
                        << text;
                }
                EXPECT_EQ(t.outside(), before);
                EXPECT_FALSE(fs::exists(t.top.folder() + "outside"));
            }
        }
    }
}

// A link that stays inside the theme is written through and stays a link;
// removing a link removes the link, never the file it points to.
TEST(ThemeJail, LinksInsideTheThemeAreFollowed) {
    WithoutOpenat2 oldKernel;
    for (const bool kernelResolves : {true, false}) {
        SCOPED_TRACE(kernelResolves ? "with openat2" : "without openat2");
        std::optional<ini::ScopedFileCalls> inPlace;
        if (!kernelResolves) inPlace.emplace(oldKernel);
        HostileTheme t;
        fs::create_directories(t.theme + "texts");
        t.top.write("theme/texts/real.txt", "old");
        t.link("notes.txt", "texts/real.txt");
        t.link("abs.txt", t.theme + "texts/real.txt");
        t.link("folder", "texts");
        t.link("pending.txt", "texts/pending.txt");  // dangling, inside

        ini::replaceFileAtomically(t.theme + "notes.txt", "through the link");
        EXPECT_TRUE(fs::is_symlink(t.theme + "notes.txt"));
        EXPECT_EQ(t.top.read("theme/texts/real.txt"), "through the link");
        ini::replaceFileAtomically(t.theme + "abs.txt", "through the absolute link");
        EXPECT_EQ(t.top.read("theme/texts/real.txt"), "through the absolute link");
        ini::replaceFileAtomically(t.theme + "folder/other.txt", "in the linked folder");
        EXPECT_EQ(t.top.read("theme/texts/other.txt"), "in the linked folder");
        ini::replaceFileAtomically(t.theme + "pending.txt", "made");
        EXPECT_EQ(t.top.read("theme/texts/pending.txt"), "made");
        ini::replaceFileAtomically(t.theme + "texts/../inside.txt", "climbs, but stays in");
        EXPECT_EQ(t.top.read("theme/inside.txt"), "climbs, but stays in");

        ini::removeFile(t.theme + "notes.txt");
        EXPECT_FALSE(fs::exists(fs::symlink_status(t.theme + "notes.txt")));
        EXPECT_EQ(t.top.read("theme/texts/real.txt"), "through the absolute link");
    }
}

// A path under no registered root is refused; the innermost root that holds
// a path judges it, so a theme's link into another root is still refused.
TEST(ThemeJail, EveryPathIsJudgedByItsOwnRoot) {
    HostileTheme t;
    const std::string settings = t.top.folder() + "settings/";
    fs::create_directories(settings);
    t.top.write("settings/registry.reg", "settings");
    ini::WriteRoot settingsRoot([&] { return settings + "registry.reg"; }, "the settings folder", ini::WriteRoot::OneFile{});
    t.link("registry.reg", "../settings/registry.reg");

    EXPECT_NO_THROW(ini::replaceFileAtomically(settings + "registry.reg", "changed by the editor"));
    EXPECT_THROW(ini::replaceFileAtomically(t.theme + "registry.reg", "changed by the theme"), ini::OutsideWriteError);
    EXPECT_EQ(t.top.read("settings/registry.reg"), "changed by the editor");
    // The settings file's root takes that file alone: a theme's absolute name there is refused.
    EXPECT_THROW(ini::replaceFileAtomically(settings + "other.reg", "x"), ini::OutsideWriteError);
    EXPECT_FALSE(fs::exists(settings + "other.reg"));
    try {
        ini::replaceFileAtomically(t.top.folder() + "decoy.txt", "x");
        ADD_FAILURE() << "a path outside every root was written";
    } catch (const ini::OutsideWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(t.top.folder() + "decoy.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ini::writeRootOf(t.theme + "a/b.ini"), t.theme);
    EXPECT_EQ(ini::writeRootOf(t.top.folder() + "decoy.txt"), "");
}

// Reading never waits on a FIFO: it is refused at once, naming the file.
TEST(ThemeJail, ReadersRefuseFifosAtOnce) {
    HostileTheme t;
    ASSERT_EQ(::mkfifo((t.theme + "desktop3.ini").c_str(), 0644), 0);
    try {
        ini::IniFile file(t.theme + "desktop3.ini");
        ADD_FAILURE() << "a FIFO was read";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("desktop3.ini"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("FIFO"), std::string::npos) << e.what();
    }
}

// Files named after sections refuse section names with folder separators,
// whatever the kind.
TEST(ThemeJail, SectionNamesThatHoldFoldersNameNoFile) {
    HostileTheme t;
    struct Row {
        std::string section, fileName;
    };
    const Row rows[] = {
        {"c\\..\\..\\esc", "desktop0.c\\..\\..\\esc.vcal"},
        {"../esc", "../esc.vclock"},
        {"a/b", "desktop0.a/b.vlst"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.section);
        try {
            theme::sectionFilePath(t.theme, row.section, row.fileName);
            ADD_FAILURE() << "the name was taken";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(row.fileName), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(theme::sectionFilePath(t.theme, "calendar_1", "desktop0.calendar_1.vcal"),
              t.theme + "desktop0.calendar_1.vcal");
}

// A theme that comes with a journal of its own, as a link out of it or
// naming files outside: opening it puts back nothing outside and removes
// nothing there.
TEST(ThemeJail, AJournalShippedWithTheThemeReachesNothingOutside) {
    HostileTheme t;
    fs::create_directories(t.payload + "journal");
    t.top.write("payload/journal/step", "kae-journal 1\tmove\n1\tP\tdesktop0.ini\n2\tA\t../decoy.txt\n");
    t.top.write("payload/journal/1", "from outside");
    const auto linked = [&] { fs::create_symlink("../payload/journal", t.theme + std::string(ini::kJournalFolder)); };
    const auto naming = [&] {
        fs::create_directories(t.theme + std::string(ini::kJournalFolder));
        t.top.write("theme/" + std::string(ini::kJournalFolder) + "/step",
                    "kae-journal 1\tmove\n1\tA\t../decoy.txt\n2\tA\t../payload/notes.txt\n");
    };
    for (const auto& make : {std::function<void()>(linked), std::function<void()>(naming)}) {
        make();
        const auto before = t.outside();
        try {
            ini::recoverInterruptedStep(t.theme);
        } catch (const ini::OutsideWriteError& e) {
            EXPECT_NE(std::string(e.what()).find("../"), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.outside(), before);
        EXPECT_EQ(t.top.read("theme/desktop0.ini"), "[desktop0]\r\ntype=0\r\n");
        fs::remove_all(t.theme + std::string(ini::kJournalFolder));
    }
}
