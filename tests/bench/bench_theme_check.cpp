// Checking a large theme (kae-theme check, "Check theme"), against the
// floor of building its trees, which reads the same files.
//   bench_theme_check [--small]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/theme/object_tree.h"
#include "core/theme/theme_check.h"

#include "bench/bench_timing.h"
#include "bench/generated_theme.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using kae::bench::timeOnce;

}  // namespace

int main(int argc, char** argv) {
    bool small = argc > 1 && !std::strcmp(argv[1], "--small");
    int files = small ? 10 : 100;
    int objects = small ? 30 : 300;
    fs::path folder = fs::temp_directory_path() / ("kae-bench-check-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    kae::bench::writeGeneratedTheme(folder, files, objects);
    std::string themePath = folder.string() + "/";

    size_t nodes = 0, findings = 0;
    auto build = [&] {
        int selector = 0;
        nodes = kae::theme::buildObjectTree(themePath, "desktop0.ini", selector).nodes.size();
    };
    kae::theme::IconSearchFolders icons{themePath, "", "", "", ""};
    auto check = [&] { findings = kae::theme::checkTheme(themePath, icons).size(); };
    // Runs alternate, so that both see the same machine; the best of each
    // counts, since noise only ever adds time.
    double floor = 1e9, checkTime = 1e9;
    for (int i = 0; i < 15; ++i) {
        floor = std::min(floor, timeOnce(build));
        checkTime = std::min(checkTime, timeOnce(check));
    }
    fs::remove_all(folder);

    std::printf("theme_check: %zu findings in %d files, %.2f ms; tree build (%zu nodes) %.2f ms\n", findings, files,
                checkTime * 1e3, nodes, floor * 1e3);
    std::printf("theme_check: %.2fx floor (goal <= 3.0x)\n", checkTime / floor);
    return 0;
}
