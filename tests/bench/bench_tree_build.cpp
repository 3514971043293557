// Building both trees of a large theme, against the floor of just reading
// every byte of the theme's files, at 1x (100 files of 300 objects) and 16x
// (400 files of 1,200; `--large` adds 64x), and how the build grows.
//   bench_tree_build [--small | --large]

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

struct Measured {
    long objects = 0;
    double floor = 1e9, build = 1e9;
    size_t nodes = 0;
};

Measured measure(int files, int objects, int runs) {
    fs::path folder = fs::temp_directory_path() / ("kae-bench-tree-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    kae::bench::writeGeneratedTheme(folder, files, objects);
    std::string themePath = folder.string() + "/";
    Measured m;
    m.objects = long(files) * objects;
    size_t bytes = 0;
    auto readAll = [&] {
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::FILE* in = std::fopen(entry.path().c_str(), "rb");
            std::string data(size_t(fs::file_size(entry.path())), '\0');
            bytes += std::fread(data.data(), 1, data.size(), in);
            std::fclose(in);
        }
    };
    auto build = [&] {
        int selector = 0;
        m.nodes = kae::theme::buildObjectTree(themePath, "desktop0.ini", selector).nodes.size();
    };
    // Runs alternate, so that both see the same machine; the best of each
    // counts, since noise only ever adds time.
    for (int i = 0; i < runs; ++i) {
        m.floor = std::min(m.floor, timeOnce(readAll));
        m.build = std::min(m.build, timeOnce(build));
    }
    fs::remove_all(folder);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const kae::bench::Scales scales = kae::bench::parseScales(argc, argv);
    std::vector<Measured> sizes;
    for (int factor : scales.factors) {
        Measured m = measure(scales.files(factor), scales.objects(factor), factor >= 16 ? 5 : 15);
        sizes.push_back(m);
        std::printf("tree_build_%dx: %zu nodes from %d files, %.2f ms; read all bytes %.2f ms\n", factor, m.nodes,
                    scales.files(factor), m.build * 1e3, m.floor * 1e3);
        std::printf("tree_build_%dx: %.2fx floor (goal <= 3.0x)\n", factor, m.build / m.floor);
    }
    const Measured &a = sizes.front(), &b = sizes.back();
    std::printf("tree_build growth %dx to %dx: exponent %.2f in objects (goal <= 1.1)\n", scales.factors.front(),
                scales.factors.back(), kae::bench::growthExponent(a.build, b.build, double(a.objects), double(b.objects)));
    return 0;
}
