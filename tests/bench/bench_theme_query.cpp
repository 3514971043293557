// The filter's query over a large theme held in memory, against the floor of
// one pass over the keys held there (every value's bytes looked at once).
//   bench_theme_query [--small]

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/theme/theme_index.h"
#include "core/theme/theme_query.h"

#include "bench/bench_timing.h"
#include "bench/generated_theme.h"

namespace fs = std::filesystem;
using kae::bench::timeOnce;

int main(int argc, char** argv) {
    bool small = argc > 1 && !std::strcmp(argv[1], "--small");
    int files = small ? 10 : 100;
    int objects = small ? 30 : 300;
    fs::path folder = fs::temp_directory_path() / ("kae-bench-query-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    kae::bench::writeGeneratedTheme(folder, files, objects);
    const std::string themePath = folder.string() + "/";

    kae::theme::ThemeIndex index;
    double indexTime = timeOnce([&] { index = kae::theme::indexTheme(themePath); });
    size_t keys = 0;
    for (const auto& f : index.files) keys += f.keys.size();

    // The floor: each key's value looked at once, byte by byte.
    auto pass = [&] {
        size_t seen = 0;
        for (const auto& f : index.files)
            for (const auto& s : f.sections)
                for (uint32_t k = s.firstKey; k < s.firstKey + s.keyCount; ++k) {
                    std::string_view value = f.foldedValue(f.keys[k]);
                    seen += value.size() + (std::memchr(value.data(), '\x01', value.size()) != nullptr);
                }
        kae::bench::gSink = kae::bench::gSink + unsigned(seen);
    };
    const char* queries[] = {"command:app.exe", "*:nothing-like-this", "kind:button", "uses:wall.png", "object_29",
                             "kind:picture hint:object"};
    double floor = 1e9;
    std::vector<double> best(std::size(queries), 1e9);
    std::vector<size_t> found(std::size(queries));
    // Runs alternate, so that all see the same machine; the best of each counts.
    for (int run = 0; run < 15; ++run) {
        floor = std::min(floor, timeOnce(pass));
        for (size_t q = 0; q < std::size(queries); ++q) {
            kae::theme::Query query = kae::theme::parseQuery(queries[q]);
            best[q] = std::min(best[q], timeOnce([&] { found[q] = kae::theme::runQuery(query, index, 1252).size(); }));
        }
    }
    // Refreshing an index nothing changed in: what every query pays first.
    double refresh = 1e9;
    for (int run = 0; run < 5; ++run) refresh = std::min(refresh, timeOnce([&] { kae::theme::refreshThemeIndex(index); }));
    fs::remove_all(folder);

    std::printf("theme_query: %zu keys in %d files, indexed in %.2f ms, refreshed in %.2f ms; key pass %.2f ms\n", keys,
                files, indexTime * 1e3, refresh * 1e3, floor * 1e3);
    for (size_t q = 0; q < std::size(queries); ++q)
        std::printf("theme_query '%s' (%zu found, %.2f ms): %.2fx key pass (goal <= 3.0x)\n", queries[q], found[q],
                    best[q] * 1e3, best[q] / floor);
    return 0;
}
