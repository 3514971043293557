// Building both trees of a large theme, against the floor of just reading
// every byte of the theme's files.
//   bench_tree_build [--small]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/theme/object_tree.h"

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
    fs::path folder = fs::temp_directory_path() / ("kae-bench-tree-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    kae::bench::writeGeneratedTheme(folder, files, objects);
    std::string themePath = folder.string() + "/";

    size_t bytes = 0;
    auto readAll = [&] {
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::FILE* in = std::fopen(entry.path().c_str(), "rb");
            std::string data(size_t(fs::file_size(entry.path())), '\0');
            bytes += std::fread(data.data(), 1, data.size(), in);
            std::fclose(in);
        }
    };
    size_t nodes = 0;
    auto build = [&] {
        int selector = 0;
        nodes = kae::theme::buildObjectTree(themePath, "desktop0.ini", selector).nodes.size();
    };
    // Runs alternate, so that both see the same machine; the best of each
    // counts, since noise only ever adds time.
    double floor = 1e9, buildTime = 1e9;
    for (int i = 0; i < 15; ++i) {
        floor = std::min(floor, timeOnce(readAll));
        buildTime = std::min(buildTime, timeOnce(build));
    }
    fs::remove_all(folder);

    double ratio = buildTime / floor;
    std::printf("tree_build: %zu nodes from %d files, %.2f ms; read all bytes %.2f ms\n", nodes, files,
                buildTime * 1e3, floor * 1e3);
    std::printf("tree_build: %.2fx floor (goal <= 3.0x)\n", ratio);
    return 0;
}
