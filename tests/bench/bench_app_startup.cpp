// Start-up of the editor on a large theme (100 files of 300 objects) against
// start-up on the sample theme (examples/sample): from the start of the
// process until the window is constructed, shown, both trees are built and
// the first button's page is loaded and drawn. Each start is a process of
// its own (this program run with --child), which also reports its peak
// resident memory. The best of several starts counts.
//
//   bench_app_startup [--small]    (--small: 10 files of 30 objects, fewer starts)

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "app_bench.h"

extern char** environ;

namespace fs = std::filesystem;
using kae::bench::Clock;

namespace {

const Clock::time_point kProcessStart = Clock::now();  // before main, as near the start as a program gets

constexpr double kGoal = 2.0;
constexpr double kMemoryGoalMb = 150;

// Desktops and forms, each with objects of the common kinds in turn.
void writeLargeTheme(const fs::path& folder, int files, int objectsPerFile) {
    static const int kTypes[] = {1, 3, 16, 18, 17, 19, 24, 26, 30, 28};
    static const char* const kPrefixes[] = {"button",    "picture", "shape", "text",     "html",
                                            "inputbox", "themelist", "list", "calendar", "flash"};
    fs::create_directories(folder);
    for (int f = 0; f < files; ++f) {
        bool form = f % 2 == 1;
        std::string root = (form ? "form" : "desktop") + std::to_string(f / 2);
        std::ostringstream text;
        text << "[" << root << "]\r\ntype=" << (form ? "10" : "0") << "\r\nwallpaper=wall.png\r\n";
        for (int o = 0; o < objectsPerFile; ++o) {
            text << "[" << kPrefixes[o % 10] << "_" << o << "]\r\ntype=" << kTypes[o % 10]
                 << "\r\nx=10\r\ny=20\r\nwidth=64\r\nheight=64\r\nfontname=Arial\r\nfontsize=8\r\n"
                    "fontcolor1=0\r\nfontstyle=n\r\ncommand=%c:\\program files\\app.exe%\r\ntext=Object "
                 << o << "\r\nhint=Object\r\n";
        }
        std::ofstream(folder / (root + ".ini"), std::ios::binary) << text.str();
    }
    std::ofstream(folder / "timers.ini", std::ios::binary) << "[timer_1]\r\ninterval=1000\r\n";
}

long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One start of the editor on `theme`, in this process: prints the time and
// the peak memory for the parent to read.
int child(const char* theme) {
    kae::bench::Scratch scratch("kae-bench-startup-child");
    int qtArgc = 1;
    char qtName[] = "bench_app_startup";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    kae::bench::Editor editor(theme, "1001");  // the first button, as the shell asks for it
    const double took = kae::bench::seconds(Clock::now() - kProcessStart);
    if (editor.state.currentSection.rfind("button_", 0) != 0 || !editor.dialogs.asked.isEmpty()) {
        std::fprintf(stderr, "bench_app_startup: the start did not load a button (on \"%s\"; %s)\n",
                     editor.state.currentSection.c_str(), editor.dialogs.asked.join("; ").toLocal8Bit().constData());
        return 1;
    }
    std::printf("%.6f %ld %zu\n", took, peakResidentKb(), editor.window->trees().objects.nodes.size());
    return 0;
}

struct Start {
    double seconds = 0;
    long peakKb = 0;
    size_t nodes = 0;
};

// Runs this program with --child on `theme` and reads what it printed.
Start runChild(const std::string& theme) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string flag = "--child";
    char* argv[] = {self.data(), flag.data(), const_cast<char*>(theme.c_str()), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) throw std::runtime_error("cannot start " + self + ": " + std::strerror(spawned));
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Start start;
    std::istringstream in(text);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(in >> start.seconds >> start.peakKb >> start.nodes))
        throw std::runtime_error("a start on " + theme + " failed");
    return start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return child(argv[2]);
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int files = small ? 10 : 100, objects = small ? 30 : 300, runs = small ? 2 : 7;

    kae::bench::Scratch scratch("kae-bench-startup");
    const fs::path sample = scratch.folder() / "sample", large = scratch.folder() / "large";
    fs::copy(KAE_SOURCE_DIR "/examples/sample", sample, fs::copy_options::recursive);
    writeLargeTheme(large, files, objects);

    Start sampleBest{1e9, 0, 0}, largeBest{1e9, 0, 0};
    try {
        // Alternating, so that both see the same machine.
        for (int i = 0; i < runs; ++i) {
            for (auto [theme, best] : {std::pair{&sample, &sampleBest}, std::pair{&large, &largeBest}}) {
                Start s = runChild(theme->string() + "/");
                best->seconds = std::min(best->seconds, s.seconds);
                best->peakKb = std::max(best->peakKb, s.peakKb);
                best->nodes = s.nodes;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_app_startup: %s\n", e.what());
        return 1;
    }

    std::printf("sample theme: %zu nodes, %.1f ms, peak %.1f MB; large theme: %d files of %d objects, %zu nodes, "
                "%.1f ms, peak %.1f MB\n",
                sampleBest.nodes, sampleBest.seconds * 1e3, sampleBest.peakKb / 1024.0, files, objects,
                largeBest.nodes, largeBest.seconds * 1e3, largeBest.peakKb / 1024.0);
    std::printf("start-up, %d x %d theme: %.2fx sample start-up (goal <= %.1fx)\n", files, objects,
                largeBest.seconds / sampleBest.seconds, kGoal);
    std::printf("peak memory, %d x %d theme: %.1f MB (goal < %.0f MB)\n", files, objects, largeBest.peakKb / 1024.0,
                kMemoryGoalMb);
    return 0;
}
