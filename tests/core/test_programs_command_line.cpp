// Every program of the project answers --help and --version, and refuses an
// option it does not know without doing anything: no icon library, theme or
// window made under the option's name.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {
    {"kae-theme", KAE_THEME_TOOL},
    {"kae-editor-icons", KAE_EDITOR_ICONS_TOOL},
    {"kae-sample-theme", KAE_SAMPLE_THEME_TOOL},
#ifdef KAE_EDITOR
    {"kae", KAE_EDITOR},
    {"kae-fake-shell", KAE_FAKE_SHELL},
#endif
};

TEST(ProgramsCommandLine, HelpVersionAndUnknownOptions) {
    kae::test::TempFolder scratch;
    // No display and no session bus: --help and --version need neither.
    const std::vector<std::string> environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        for (const char* help : {"--help", "-h"}) {
            kae::test::ToolRun run = kae::test::runProgram(p.path, scratch, {help}, environment);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out.rfind(std::string("usage: ") + p.name + " ", 0), 0u) << run.out;
        }
        kae::test::ToolRun version = kae::test::runProgram(p.path, scratch, {"--version"}, environment);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string(p.name) + " " + KAE_VERSION + "\n");

        const std::string unknown = (scratch.path() / "--bogus").string();
        for (const std::string& option : {std::string("--bogus"), std::string("-x")}) {
            kae::test::ToolRun run = kae::test::runProgram(p.path, scratch, {option, unknown}, environment);
            EXPECT_NE(run.status, 0) << option;
            EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "") << option;
            EXPECT_FALSE(std::filesystem::exists(unknown));
        }
    }
}

}  // namespace
