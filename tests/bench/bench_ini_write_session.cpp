// One write session on a large theme file: open, 35 writes to one section,
// flush; against its floor, one plain read of the file plus one atomic
// rewrite of it (temporary file, fsync, rename). Medians of several runs.
//
//   bench_ini_write_session [--small]    (--small: 1,000 sections instead of 30,000)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/files/atomic_file.h"
#include "core/ini/ini_file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoal = 2.0;
constexpr int kRuns = 9;

// Object sections as the editor writes them, about ten keys each.
void writeTheme(const fs::path& path, int sections) {
    std::ofstream out(path, std::ios::binary);
    out << "[desktop0]\r\ntype=0\r\nwallpaper=wall.jpg\r\n\r\n";
    for (int i = 0; i < sections; ++i) {
        out << "[button_" << i << "]\r\ntype=1\r\nx=" << i % 1024 << "\r\ny=" << i % 768
            << "\r\nwidth=64\r\nheight=64\r\ncommand=%c:\\programs\\tool.exe% -open\r\nhint=Button " << i
            << "\r\nfontname=Arial\r\nfontsize=8\r\nfontcolor1=16777215\r\n\r\n";
    }
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int sections = small ? 1000 : 30000;
    const fs::path folder = fs::temp_directory_path() / ("kae-bench-ini-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "desktop0.ini";
    writeTheme(path, sections);
    const std::string target = "button_" + std::to_string(sections / 2);

    std::vector<double> floors, sessions;
    for (int run = 0; run < kRuns; ++run) {
        Clock::time_point start = Clock::now();
        std::string bytes = kae::ini::readFileIfExists(path.string()).value_or(std::string());
        kae::ini::replaceFileAtomically(path.string(), bytes);
        floors.push_back(seconds(Clock::now() - start));

        // Ten keys replaced in place, twenty-five new ones; every run changes them.
        start = Clock::now();
        kae::ini::update(path.string(), [&](kae::ini::IniFile& file) {
            static const char* const kExisting[] = {"type", "x", "y", "width", "height",
                                                    "command", "hint", "fontname", "fontsize", "fontcolor1"};
            for (const char* key : kExisting) file.writeString(target, key, std::to_string(run) + key);
            for (int k = 0; k < 25; ++k) file.writeInteger(target, "extra key " + std::to_string(k), run * 100 + k);
        });
        sessions.push_back(seconds(Clock::now() - start));
    }
    const std::uintmax_t size = fs::file_size(path);
    fs::remove_all(folder);

    const double floor = median(floors), session = median(sessions);
    std::printf("file: %d sections, %ju bytes; floor %.2f ms, session %.2f ms\n", sections,
                size, floor * 1e3, session * 1e3);
    std::printf("write_session_35_keys: %.2fx floor (goal <= %.1fx)\n", session / floor, kGoal);
    return 0;
}
