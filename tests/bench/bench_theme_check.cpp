// Checking a large theme (kae-theme check, "Check theme"), against the
// floor of building its trees, which reads the same files, at 1x (100 files
// of 300 objects) and 16x (400 files of 1,200 objects; `--large` adds 64x):
// the ratio at each size and how the check grows with the objects. Then the
// memory of the check, which passes its findings on as it goes, against that
// of building the tree, on one desktop0.ini holding all the objects of the
// size (each measured in a process of its own, as the growth of its peak).
//   bench_theme_check [--small | --large]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "core/theme/object_tree.h"
#include "core/theme/theme_check.h"

#include "bench/bench_timing.h"
#include "bench/generated_theme.h"

namespace fs = std::filesystem;

namespace {

using kae::bench::timeOnce;

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// How much the peak resident size of a process of its own grows while it does `work`, in MB.
double peakGrowthMb(const std::function<void()>& work) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        long before = statusKb("VmRSS:");
        work();
        long grown = statusKb("VmHWM:") - before;
        if (::write(pipeFds[1], &grown, sizeof grown) != sizeof grown) ::_exit(1);
        ::_exit(0);
    }
    long grown = -1;
    if (::read(pipeFds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return double(grown) / 1024.0;
}

struct Measured {
    long objects = 0;
    double tree = 1e9, check = 1e9;
    size_t findings = 0;
};

Measured measure(int files, int objects, int runs) {
    fs::path folder = fs::temp_directory_path() / ("kae-bench-check-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    kae::bench::writeGeneratedTheme(folder, files, objects);
    const std::string themePath = folder.string() + "/";
    Measured m;
    m.objects = long(files) * objects;
    const kae::theme::IconSearchFolders icons{themePath, "", "", "", ""};
    auto build = [&] {
        int selector = 0;
        kae::bench::gSink = kae::bench::gSink + unsigned(kae::theme::buildObjectTree(themePath, "desktop0.ini", selector).nodes.size());
    };
    auto check = [&] {
        m.findings = 0;
        kae::theme::checkTheme(themePath, icons, [&](kae::theme::Finding&&) { ++m.findings; });
    };
    // Runs alternate, so that both see the same machine; the best of each
    // counts, since noise only ever adds time.
    for (int i = 0; i < runs; ++i) {
        m.tree = std::min(m.tree, timeOnce(build));
        m.check = std::min(m.check, timeOnce(check));
    }
    fs::remove_all(folder);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const kae::bench::Scales scales = kae::bench::parseScales(argc, argv);
    std::vector<Measured> sizes;
    for (int factor : scales.factors) {
        const int files = scales.files(factor), objects = scales.objects(factor);
        Measured m = measure(files, objects, factor >= 16 ? 3 : 9);
        sizes.push_back(m);
        std::printf("theme_check_%dx: %zu findings in %d files of %d objects, %.1f ms; tree build %.1f ms\n", factor,
                    m.findings, files, objects, m.check * 1e3, m.tree * 1e3);
        std::printf("theme_check_%dx: %.2fx tree build (goal <= 3.0x)\n", factor, m.check / m.tree);
    }
    const Measured &a = sizes.front(), &b = sizes.back();
    std::printf("theme_check growth %dx to %dx: exponent %.2f in objects (goal <= 1.1)\n", scales.factors.front(),
                scales.factors.back(), kae::bench::growthExponent(a.check, b.check, double(a.objects), double(b.objects)));

    // One desktop0.ini of every object of the largest size.
    const int factor = scales.factors.back();
    const int objects = scales.files(factor) * scales.objects(factor);
    fs::path folder = fs::temp_directory_path() / ("kae-bench-check-big-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    kae::bench::writeGeneratedTheme(folder, 1, objects);
    const std::string themePath = folder.string() + "/";
    const double fileMb = double(fs::file_size(folder / "desktop0.ini")) / (1024.0 * 1024.0);
    const double treeMb = peakGrowthMb([&] {
        int selector = 0;
        kae::bench::gSink = kae::bench::gSink + unsigned(kae::theme::buildObjectTree(themePath, "desktop0.ini", selector).nodes.size());
    });
    size_t findings = 0;
    const double checkMb = peakGrowthMb([&] {
        kae::theme::checkTheme(themePath, {themePath, "", "", "", ""}, [&](kae::theme::Finding&&) { ++findings; });
    });
    fs::remove_all(folder);
    std::printf("theme_check memory, one desktop0.ini of %d objects (%.0f MB): check +%.1f MB, tree +%.1f MB\n", objects,
                fileMb, checkMb, treeMb);
    std::printf("theme_check memory: %.2fx tree build's (goal <= 2.0x)\n", checkMb / treeMb);
    return 0;
}
