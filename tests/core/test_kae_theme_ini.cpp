// kae-theme ini, driven from outside as a script would: output, exit status
// and the bytes of the file afterwards.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/picture_builder.h"
#include "support/run_tool.h"

// Runs the ini command on small INI files and checks output, exit status and the bytes left on
// disk. The read tests also compare the file with its original text, because a read must not
// rewrite it. The write test applies its commands one after another to the same file and checks
// the combined result. The last test puts links, a FIFO and a device in the place of the file, and
// proves that the folder beside it stays as it was.
extern char** environ;

namespace fs = std::filesystem;

using kae::test::readFile;
using kae::test::writeFile;

namespace {

using Outcome = kae::test::ToolRun;

// Runs `kae-theme ini` with the arguments.
Outcome runTool(const kae::test::ScratchFolder& scratch, std::vector<std::string> args) {
    // The list is taken by value, so the cases can be written from the subcommand on and the
    // caller's copy stays unchanged.
    args.insert(args.begin(), "ini");
    return kae::test::runKaeTheme(scratch, args);
}

// The text is irregular on purpose: a comment before the first section, blanks around a key and
// its quoted value, a key with a space in it, and an empty section. The expected outputs below
// depend on these details.
const std::string kTheme =
    "; desktop\r\n[Desktop0]\r\ntype=0\r\n\r\n[button_1]\r\n  Command = \"%notepad%\" \r\nx label=12\r\n\r\n[timer]\r\n";

TEST(KaeThemeIni, ReadsAsTheEditorDoes) {
    kae::test::ScratchFolder scratch;
    const std::string file = scratch.file("desktop0.ini").string();
    writeFile(file, kTheme);
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Section and key match in any case, and the value comes without its blanks and quotes. A
    // missing key without a default prints an empty line and still succeeds. getint falls back to
    // the default when the text is not a number, as with command. An empty section lists no keys,
    // not even an empty line.
    const Case cases[] = {
        {{"get", file, "BUTTON_1", "command"}, "%notepad%\n"},
        {{"get", file, "button_1", "missing", "fallback"}, "fallback\n"},
        {{"get", file, "button_1", "missing"}, "\n"},
        {{"getint", file, "button_1", "x label", "-1"}, "12\n"},
        {{"getint", file, "button_1", "command", "-1"}, "-1\n"},
        {{"sections", file}, "Desktop0\nbutton_1\ntimer\n"},
        {{"keys", file, "button_1"}, "Command\nx label\n"},
        {{"keys", file, "timer"}, ""},
    };
    for (const Case& c : cases) {
        Outcome outcome = runTool(scratch, c.args);
        EXPECT_EQ(outcome.status, 0) << c.args[0] << ": " << outcome.err;
        EXPECT_EQ(outcome.out, c.out) << c.args[0];
    }
    EXPECT_EQ(readFile(file), kTheme);
}

// Numbers wrap modulo 2^32, only a lower-case 0x is hexadecimal, ^Z is a
// blank, and a default loses its trailing spaces and enclosing quotes.
TEST(KaeThemeIni, ReadsNumbersBlanksAndDefaultsAsTheShellDoes) {
    kae::test::ScratchFolder scratch;
    const std::string file = scratch.file("desktop0.ini").string();
    // The literal is split after some \x1A because a hexadecimal escape takes every hex digit that
    // follows: the b of blank and the 5 would otherwise become part of the number.
    const std::string theme =
        "[n]\r\nwhite=4294967295\r\nhalf=2147483648\r\nwide=0x100000001\r\nlong=99999999999999999999\r\n"
        "upper=0X1a\r\nlower=0x1a\r\n\x1A" "blank\x1A=\x1A" "5\x1A\r\n[\x1Az\x1A]\r\nk=\x1A\"q\"\x1A\r\n";
    writeFile(file, theme);
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Results are signed 32-bit: 4294967295 becomes -1, 2147483648 becomes -2147483648,
    // 0x100000001 leaves 1, and the twenty nines leave 1661992959. 0X1a gives the default 7, not
    // the 0 it begins with. A default wraps in the same way, so 4294967295 prints -1. Names given
    // as arguments lose their ^Z just as names in the file do. A default keeps its leading spaces
    // and loses only the trailing ones.
    const Case cases[] = {
        {{"getint", file, "n", "white", "7"}, "-1\n"},
        {{"getint", file, "n", "half", "7"}, "-2147483648\n"},
        {{"getint", file, "n", "wide", "7"}, "1\n"},
        {{"getint", file, "n", "long", "7"}, "1661992959\n"},
        {{"getint", file, "n", "upper", "7"}, "7\n"},
        {{"getint", file, "n", "lower", "7"}, "26\n"},
        {{"getint", file, "n", "blank", "7"}, "5\n"},
        {{"getint", file, "n", "missing", "4294967295"}, "-1\n"},
        {{"get", file, "z", "k"}, "q\n"},
        {{"get", file, "\x1Az", "\x1Ak\x1A"}, "q\n"},
        {{"get", file, "n", "missing", "\"def   \""}, "def\n"},
        {{"get", file, "n", "missing", "  def  "}, "  def\n"},
    };
    for (const Case& c : cases) {
        Outcome outcome = runTool(scratch, c.args);
        EXPECT_EQ(outcome.status, 0) << c.args[0] << " " << c.args[3] << ": " << outcome.err;
        EXPECT_EQ(outcome.out, c.out) << c.args[0] << " " << c.args[3];
    }
    EXPECT_EQ(readFile(file), theme);
}

TEST(KaeThemeIni, EachWriteIsOneSessionAndPrintsNothing) {
    kae::test::ScratchFolder scratch;
    const std::string file = scratch.file("desktop0.ini").string();
    writeFile(file, kTheme);
    // The order matters: each run opens the file the one before it saved, so a run that damaged
    // the file would spoil the final comparison.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"set", file, "button_1", "x label", "30"},
                                                 {"set", file, "timer", "interval", "5"},
                                                 {"delkey", file, "BUTTON_1", "COMMAND"},
                                                 {"erase", file, "desktop0"}}) {
        Outcome outcome = runTool(scratch, args);
        EXPECT_EQ(outcome.status, 0) << args[0] << ": " << outcome.err;
        EXPECT_EQ(outcome.out, "") << args[0];
    }
    // The changed line is written anew as x label=30, and interval lands inside the timer section
    // that was empty. Command is gone although it was named in capitals. Erasing desktop0 took its
    // key and the blank line after it, but not the comment, which stands before the section.
    EXPECT_EQ(readFile(file), "; desktop\r\n[button_1]\r\nx label=30\r\n\r\n[timer]\r\ninterval=5\r\n");
}

TEST(KaeThemeIni, ErrorsGoToStandardErrorAndChangeNothing) {
    kae::test::ScratchFolder scratch;
    const std::string file = scratch.file("desktop0.ini").string();
    writeFile(file, kTheme);
    // A key with an equals sign could not be read back, since the first one ends the key. The
    // other rows are a default that is no number, a folder in place of a file, missing arguments
    // and an unknown subcommand.
    const std::vector<std::string> cases[] = {
        {"set", file, "button_1", "bad=key", "1"},
        {"getint", file, "button_1", "x label", "not a number"},
        {"get", scratch.path().string(), "s", "k"},  // a folder
        {"get", file},
        {"frobnicate", file},
    };
    for (const std::vector<std::string>& args : cases) {
        Outcome outcome = runTool(scratch, args);
        EXPECT_NE(outcome.status, 0) << args[0];
        EXPECT_EQ(outcome.out, "") << args[0];
        EXPECT_FALSE(outcome.err.empty()) << args[0];
    }
    Outcome refused = runTool(scratch, {"set", file, "button_1", "bad=key", "1"});
    EXPECT_NE(refused.err.find(file), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(file), kTheme);
}

// The file named is the write root: a file that is a link out of its folder,
// a FIFO or a device is refused at once, with its name, and nothing outside
// changes (bytes and time).
TEST(KaeThemeIni, WritesNeverLeaveTheFilesFolder) {
    struct Row {
        const char* what;
        // Receives the theme folder with its trailing slash and puts the special file in it.
        std::function<void(const std::string& theme)> make;
        const char* name;
    };
    const Row rows[] = {
        {"a link to an INI file outside",
         [](const std::string& theme) { fs::create_symlink("../payload/desktop1.ini", theme + "desktop1.ini"); },
         "desktop1.ini"},
        {"an absolute link outside",
         [](const std::string& theme) { fs::create_symlink(theme + "../payload/desktop1.ini", theme + "desktop1.ini"); },
         "desktop1.ini"},
        {"a FIFO", [](const std::string& theme) { ASSERT_EQ(::mkfifo((theme + "desktop1.ini").c_str(), 0644), 0); },
         "desktop1.ini"},
        {"a link to a device", [](const std::string& theme) { fs::create_symlink("/dev/zero", theme + "desktop1.ini"); },
         "desktop1.ini"},
        {"a dangling link outside",
         [](const std::string& theme) { fs::create_symlink("../payload/new.ini", theme + "desktop1.ini"); },
         "desktop1.ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new folder for each row, because they all create the same desktop1.ini.
        kae::test::ScratchFolder scratch;
        const std::string theme = scratch.path().string() + "/theme/", payload = scratch.path().string() + "/payload/";
        fs::create_directories(theme);
        fs::create_directories(payload);
        writeFile(payload + "desktop1.ini", "[desktop1]\r\ntype=0\r\n");
        // The time is set an hour back so that even a rewrite with identical bytes would show. It
        // is read back afterwards, as the file system may store it less precisely than it was
        // given.
        fs::last_write_time(payload + "desktop1.ini", fs::file_time_type::clock::now() - std::chrono::hours(1));
        const auto time = fs::last_write_time(payload + "desktop1.ini");
        row.make(theme);
        const std::vector<std::string> writes[] = {
            {"set", theme + row.name, "desktop1", "grid", "8"},
            {"delkey", theme + row.name, "desktop1", "type"},
            {"erase", theme + row.name, "desktop1"},
        };
        for (const std::vector<std::string>& args : writes) {
            // The refusal has to come before the content is read: opening a FIFO nobody writes to
            // can block, and /dev/zero has no end, so either could hang the test.
            Outcome outcome = runTool(scratch, args);
            // A dangling link reads as an empty file: there is nothing to delete, so nothing is written.
            if (std::string(row.what).find("dangling") != std::string::npos && args[0] != "set")
                continue;
            EXPECT_NE(outcome.status, 0) << args[0];
            EXPECT_NE(outcome.err.find(row.name), std::string::npos) << outcome.err;
        }
        EXPECT_EQ(readFile(payload + "desktop1.ini"), "[desktop1]\r\ntype=0\r\n");
        EXPECT_EQ(fs::last_write_time(payload + "desktop1.ini"), time);
        // Following the dangling link would create this file outside the theme folder.
        EXPECT_FALSE(fs::exists(payload + "new.ini"));
    }
}

}  // namespace
