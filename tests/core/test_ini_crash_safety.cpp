// A write session killed at any moment leaves the file whole: either the old
// bytes or the new ones, never a mix; a step over several files killed at
// any moment is put back whole at the next start, so that an object is
// never on two desktops. kae-theme ini set is started on a theme
// file of a few thousand sections and killed with SIGKILL after a random
// delay, again and again. KAE_CRASH_ITERATIONS sets the number of rounds
// (default 200) for longer runs. The next clean write removes the temporary
// files the killed runs left.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/ini/ini_file.h"
#include "core/theme/section_move.h"
#include "support/picture_builder.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using kae::test::readFile;
using kae::test::writeFile;

namespace {

pid_t startSet(const std::string& file, const std::string& section, const std::string& key, const std::string& value) {
    std::vector<std::string> args{KAE_THEME_TOOL, "ini", "set", file, section, key, value};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, KAE_THEME_TOOL, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int iterations() {
    const char* set = std::getenv("KAE_CRASH_ITERATIONS");
    int count = set ? std::atoi(set) : 0;
    return count > 0 ? count : 200;
}

TEST(IniCrashSafety, KilledWriteLeavesOldOrNewBytes) {
    kae::test::ScratchFolder scratch;
    const fs::path path = scratch.file("desktop0.ini");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 3000; ++i) {
            out << "[button_" << i << "]\r\ntype=1\r\nx=" << i << "\r\ny=" << i * 2
                << "\r\ncommand=%c:\\programs\\tool.exe% -x\r\nfontname=Arial\r\nfontsize=8\r\n\r\n";
        }
    }
    std::string current = readFile(path);

    // How long an undisturbed run takes, so that the kills spread over all of it.
    Clock::time_point start = Clock::now();
    pid_t probe = startSet(path.string(), "button_1500", "x", "probe");
    ASSERT_GT(probe, 0);
    int status = 0;
    waitpid(probe, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    current = readFile(path);

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, runTime.count() * 3 / 2);
    int sawOld = 0, sawNew = 0;
    std::set<std::string> leftBehind;  // every file but the theme file seen after a kill
    int leftovers = 0;  // files beside the theme file after the last round
    // Past the rounds asked for, kills go on (as many again at most) until one
    // leaves a temporary file, so that the clean write below has one to remove.
    const int asked = iterations();
    int rounds = 0;
    for (int round = 0; round < asked || (leftovers == 0 && round < 2 * asked); ++round, ++rounds) {
        const std::string section = "button_" + std::to_string(round * 7 % 3000);
        const std::string value = "round " + std::to_string(round);
        kae::ini::IniFile expected = kae::ini::IniFile::fromBytes(path.string(), current);
        expected.writeString(section, "command", value);
        const std::string next = expected.bytes();

        pid_t pid = startSet(path.string(), section, "command", value);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);

        const std::string now = readFile(path);
        ASSERT_TRUE(now == current || now == next) << "round " << round << ": the file is neither old nor new";
        ASSERT_NO_THROW(kae::ini::IniFile{path.string()});
        if (now == next && now != current) {
            ++sawNew;
            current = now;
        } else {
            ++sawOld;
        }
        leftovers = 0;
        for (const auto& entry : fs::directory_iterator(scratch.path())) {
            if (entry.path().filename() == "desktop0.ini") continue;
            leftBehind.insert(entry.path().filename().string());
            ++leftovers;
        }
    }

    // Leftovers of killed runs carry the marker in their name, and none of
    // them stands in the way of the next write (which a write that completed
    // in a later round has cleared away).
    for (const std::string& name : leftBehind)
        EXPECT_EQ(name.rfind(".desktop0.ini" + std::string(kae::ini::kTempFileMarker), 0), 0u) << name;
    pid_t last = startSet(path.string(), "button_0", "command", "after the crashes");
    ASSERT_GT(last, 0);
    waitpid(last, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(kae::ini::IniFile(path.string()).readString("button_0", "command"), "after the crashes");

    // That clean write removed the leftovers: their writers are gone. A name
    // may only stay when its process id has since been given to a running
    // process, which the write cannot tell from a live writer.
    const std::string temp = ".desktop0.ini" + std::string(kae::ini::kTempFileMarker);
    const std::string someTag = kae::ini::temporaryWriterTag(1);
    const std::string hostPart = someTag.substr(0, someTag.rfind('-') + 1);  // "HOST-", or empty
    int stale = 0;
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        const std::string name = entry.path().filename().string();
        if (name == "desktop0.ini") continue;
        ASSERT_FALSE(hostPart.empty()) << "this host has no name, yet " << name << " is left";
        ASSERT_EQ(name.rfind(temp + hostPart, 0), 0u) << name;
        const std::string pidAndSuffix = name.substr(temp.size() + hostPart.size());
        const pid_t writer = pid_t(std::atol(pidAndSuffix.c_str()));
        EXPECT_TRUE(::kill(writer, 0) == 0 || errno == EPERM) << name << " stays although its writer is gone";
        ++stale;
    }
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    RecordProperty("temp_files_left_by_kills", int(leftBehind.size()));
    RecordProperty("temp_files_before_the_clean_write", leftovers);
    RecordProperty("temp_files_after_the_clean_write", stale);
    std::printf("%d rounds: %d kept the old file, %d the new one; %zu temporary files left by kills, "
                "%d of them there before the last clean write, %d after it\n",
                rounds, sawOld, sawNew, leftBehind.size(), leftovers, stale);
}

// Moves of button_1 back and forth between desktop0.ini and desktop1.ini,
// each one step of the change journal (the target written first, then the
// source, then a picture file of the button), killed at random moments. The
// next start finds the cut-off step and puts it back: button_1 is in exactly
// one file, and every file is whole.
TEST(IniCrashSafety, KilledMoveAcrossDesktopsIsPutBackAtTheNextStart) {
    kae::test::ScratchFolder scratch;
    const std::string theme = scratch.path().string() + "/";
    {
        std::ofstream out(theme + "desktop0.ini", std::ios::binary);
        out << "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\nx=1\r\n";
        for (int i = 2; i < 1500; ++i) out << "[button_" << i << "]\r\ntype=1\r\nx=" << i << "\r\n";
        std::ofstream(theme + "desktop1.ini", std::ios::binary) << "[desktop1]\r\ntype=0\r\n";
    }
    auto holds = [&](const std::string& owner) {
        return kae::ini::IniFile(theme + owner + ".ini").hasSection("button_1");
    };
    auto mover = [&] {
        for (int n = 0;; ++n) {
            const std::string to = n % 2 ? "desktop0" : "desktop1", from = n % 2 ? "desktop1" : "desktop0";
            kae::ini::JournalStepScope step("move of button_1 to " + to + ".ini");
            kae::theme::moveSection(theme, to, from, "", true, "button_1");
            kae::ini::replaceFileAtomically(theme + to + "_button_1.vbtn", "picture " + std::to_string(n));
        }
    };
    std::mt19937 random(54321);
    std::uniform_int_distribution<long> delay(0, 30000);
    const int rounds = std::max(20, iterations() / 4);
    int putBack = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                mover();
            } catch (...) {
            }
            ::_exit(3);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the mover stopped by itself";

        // The next start.
        std::optional<kae::ini::InterruptedStep> recovered;
        ASSERT_NO_THROW(recovered = kae::ini::recoverInterruptedStep(theme));
        if (recovered) {
            ++putBack;
            EXPECT_EQ(recovered->description.rfind("move of button_1 to desktop", 0), 0u) << recovered->description;
        }
        ASSERT_NE(holds("desktop0"), holds("desktop1")) << "round " << round << ": button_1 is on both or none";
        ASSERT_FALSE(fs::exists(theme + std::string(kae::ini::kJournalFolder)));
        ASSERT_FALSE(kae::ini::recoverInterruptedStep(theme));
    }
    RecordProperty("steps_put_back", putBack);
    std::printf("%d killed moves: %d were cut off and put back at the next start\n", rounds, putBack);
    EXPECT_GT(putBack, 0);
}

}  // namespace
