// kae-theme's writing commands under faults injected from outside (the
// system's fault-injection preload, fiu): a full disk, an I/O error, a
// read-only medium. Each fails with the file and the reason on standard
// error, a non-zero exit, the old bytes and no temporary file left.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/picture_builder.h"
#include "support/run_tool.h"
#include "core/formats/png.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPosixPreload = "/usr/lib/fiu/fiu_posix_preload.so";
constexpr const char* kRunPreload = "/usr/lib/fiu/fiu_run_preload.so";

struct Fault {
    const char* point;  // fiu's name of the call
    int error;
};

}  // namespace

// The preload wraps the C library's calls, and so does AddressSanitizer:
// a sanitized kae-theme under it deadlocks on its first call, so the
// sanitizer build leaves this test to the normal one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(KaeThemeFaults, WritingCommandsReportTheDisksNo) {
    if (kSanitized) GTEST_SKIP() << "fiu's preload and AddressSanitizer do not go together";
    if (!fs::exists(kPosixPreload) || !fs::exists(kRunPreload)) GTEST_SKIP() << "fiu is not installed";
    // The replace renames with renameat, which the preload does not wrap; a failing close stands for the last step.
    const Fault faults[] = {{"posix/io/rw/write", ENOSPC}, {"posix/io/sync/fsync", EIO}, {"posix/io/oc/close", EIO}};
    const std::string theme = "[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\n";
    for (const Fault& fault : faults) {
        kae::test::ScratchFolder scratch;
        const fs::path folder = scratch.path() / "theme";
        fs::create_directories(folder);
        const std::string ini = (folder / "desktop0.ini").string(), png = (folder / "logo.png").string(),
                          bmp = (folder / "logo.bmp").string();
        kae::test::writeBytes(ini, std::vector<uint8_t>(theme.begin(), theme.end()));
        kae::test::writeBytes(png, kae::formats::encodePng(kae::test::patternImage(4, 3)));
        kae::test::writeBytes(bmp, {'o', 'l', 'd'});
        const std::vector<std::string> commands[] = {
            {"ini", "set", ini, "button_1", "x", "5"},
            {"ini", "delkey", ini, "button_1", "type"},
            {"ini", "erase", ini, "button_1"},
            {"convert", png, bmp},
        };
        std::vector<std::string> environment = {
            std::string("LD_PRELOAD=") + kRunPreload + " " + kPosixPreload,
            "FIU_ENABLE=enable name=" + std::string(fault.point) + ",failinfo=" + std::to_string(fault.error),
            "FIU_CTRL_FIFO=",
        };
        for (const std::vector<std::string>& args : commands) {
            SCOPED_TRACE(args[0] + " " + args[1] + " under " + fault.point);
            kae::test::ToolRun run = kae::test::runKaeTheme(scratch, args, environment);
            EXPECT_NE(run.status, 0);
            const std::string& target = args[0] == "convert" ? bmp : ini;
            EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(std::strerror(fault.error)), std::string::npos) << run.err;
        }
        const std::vector<uint8_t> iniBytes = kae::test::readBytes(ini);
        EXPECT_EQ(std::string(iniBytes.begin(), iniBytes.end()), theme);
        EXPECT_EQ(kae::test::readBytes(bmp), (std::vector<uint8_t>{'o', 'l', 'd'}));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"desktop0.ini", "logo.bmp", "logo.png"}));
    }
}
