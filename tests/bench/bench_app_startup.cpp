// Start-up of the editor on a large theme (1x: 100 files of 300 objects;
// 16x: 400 files of 1,200) against start-up on the sample theme
// (examples/sample): from the start of the process until the window is
// constructed, shown, both trees are built and the first button's page is
// loaded and drawn. Each start is a process of its own (this program run
// with --child), which also reports its peak resident memory after the
// start and after the theme is checked, the canvas shown and a node of
// every kind chosen once (every page visited), and how long quitting then
// takes (the window taken down until the process ends). The best of
// several starts counts.
//
//   bench_app_startup [--small | --large]    (--small: 10 files of 30 objects at 1x and 4x, fewer starts)

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QTest>
#include <QToolButton>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "app/windows/check_window.h"
#include "bench/bench_timing.h"
#include "bench/generated_theme.h"

#include "app_bench.h"

extern char** environ;

namespace fs = std::filesystem;
using kae::bench::Clock;

namespace {

const Clock::time_point kProcessStart = Clock::now();  // before main, as near the start as a program gets

constexpr double kGoal = 2.0;
constexpr double kMemoryGoalMb = 150;

long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Chooses a node in `tree` as a click does.
void click(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QApplication::processEvents();
}

// Checks the theme, shows the canvas and chooses the first node of every
// kind of both trees: false when the check did not end.
bool visitEverything(kae::bench::Editor& editor) {
    kae::app::MainWindow& window = *editor.window;
    window.checkTheme();
    const Clock::time_point limit = Clock::now() + std::chrono::minutes(5);
    while (window.checkWindow()->isChecking()) {
        if (Clock::now() > limit) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    window.setCanvasShown(true);
    QApplication::processEvents();
    for (const char* name : {"tv_objects", "tv_themewide"}) {
        if (std::strcmp(name, "tv_themewide") == 0) window.findChild<QToolButton*>("b_themetree")->click();
        auto* tree = window.findChild<QTreeWidget*>(name);
        const auto& nodes = std::strcmp(name, "tv_objects") == 0 ? window.trees().objects.nodes : window.trees().themeWide.nodes;
        std::set<int> seen;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const int index = (*it)->data(0, kae::app::MainWindow::kNodeIndexRole).toInt();
            if (index < 0 || index >= int(nodes.size()) || !seen.insert(nodes[size_t(index)].image).second) continue;
            click(tree, *it);
        }
    }
    return true;
}

// One start of the editor on `theme`, in this process: prints the time, the
// peak memory after the start and after the visits, and the time quitting
// took, for the parent to read.
int child(const char* theme) {
    kae::bench::Scratch scratch("kae-bench-startup-child");
    int qtArgc = 1;
    char qtName[] = "bench_app_startup";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    auto editor = std::make_unique<kae::bench::Editor>(theme, "1001");  // the first button, as the shell asks for it
    const double took = kae::bench::seconds(Clock::now() - kProcessStart);
    if (editor->state.currentSection.rfind("button_", 0) != 0 || !editor->dialogs.asked.isEmpty()) {
        std::fprintf(stderr, "bench_app_startup: the start did not load a button (on \"%s\"; %s)\n",
                     editor->state.currentSection.c_str(), editor->dialogs.asked.join("; ").toLocal8Bit().constData());
        return 1;
    }
    const long startedKb = peakResidentKb();
    const size_t nodes = editor->window->trees().objects.nodes.size();
    if (!visitEverything(*editor)) {
        std::fprintf(stderr, "bench_app_startup: the check did not end\n");
        return 1;
    }
    const long visitedKb = peakResidentKb();
    // Quitting: the window closed and taken down, as the editor ends.
    const Clock::time_point quitStart = Clock::now();
    editor->window->close();
    editor.reset();
    const double quit = kae::bench::seconds(Clock::now() - quitStart);
    std::printf("%.6f %ld %zu %ld %.6f\n", took, startedKb, nodes, visitedKb, quit);
    std::fflush(stdout);
    return 0;
}

struct Start {
    double seconds = 0;
    long peakKb = 0;
    size_t nodes = 0;
    long visitedKb = 0;
    double quit = 0;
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !(in >> start.seconds >> start.peakKb >> start.nodes >> start.visitedKb >> start.quit))
        throw std::runtime_error("a start on " + theme + " failed");
    return start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return child(argv[2]);
    const kae::bench::Scales scales = kae::bench::parseScales(argc, argv);
    const int runs = scales.small ? 2 : 5;

    kae::bench::Scratch scratch("kae-bench-startup");
    const fs::path sample = scratch.folder() / "sample";
    fs::copy(KAE_SOURCE_DIR "/examples/sample", sample, fs::copy_options::recursive);
    std::vector<fs::path> large;
    for (int factor : scales.factors) {
        large.push_back(scratch.folder() / ("large" + std::to_string(factor)));
        kae::bench::writeKindsTheme(large.back(), scales.files(factor), scales.objects(factor));
    }

    auto better = [](Start& best, const Start& s) {
        best.seconds = std::min(best.seconds, s.seconds);
        best.quit = std::min(best.quit, s.quit);
        best.peakKb = std::max(best.peakKb, s.peakKb);
        best.visitedKb = std::max(best.visitedKb, s.visitedKb);
        best.nodes = s.nodes;
    };
    Start sampleBest{1e9, 0, 0, 0, 1e9};
    std::vector<Start> largeBest(large.size(), Start{1e9, 0, 0, 0, 1e9});
    try {
        // Alternating, so that all see the same machine.
        for (int i = 0; i < runs; ++i) {
            better(sampleBest, runChild(sample.string() + "/"));
            for (size_t t = 0; t < large.size(); ++t)
                if (scales.factors[t] < 64 || i < 2) better(largeBest[t], runChild(large[t].string() + "/"));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_app_startup: %s\n", e.what());
        return 1;
    }

    std::printf("sample theme: %zu nodes, %.1f ms, peak %.1f MB\n", sampleBest.nodes, sampleBest.seconds * 1e3,
                sampleBest.peakKb / 1024.0);
    for (size_t t = 0; t < large.size(); ++t) {
        const int factor = scales.factors[t];
        const Start& l = largeBest[t];
        std::printf("theme %dx: %d files of %d objects, %zu nodes, start %.1f ms, peak %.1f MB, after the visits "
                    "%.1f MB, quitting %.1f ms\n",
                    factor, scales.files(factor), scales.objects(factor), l.nodes, l.seconds * 1e3, l.peakKb / 1024.0,
                    l.visitedKb / 1024.0, l.quit * 1e3);
        if (factor == 1) {
            std::printf("start-up, 1x theme: %.2fx sample start-up (goal <= %.1fx)\n", l.seconds / sampleBest.seconds, kGoal);
            std::printf("peak memory, 1x theme: %.1f MB (goal < %.0f MB)\n", l.peakKb / 1024.0, kMemoryGoalMb);
        } else if (t == 1) {
            // The goals stand for the second size (16x; 4x with --small).
            const Start& one = largeBest.front();
            std::printf("start-up, %dx theme: %.2fx start-up at 1x (goal <= 4.0x)\n", factor, l.seconds / one.seconds);
            std::printf("peak memory after the visits, %dx theme: %.2fx that at 1x (goal <= 10.0x)\n", factor,
                        double(l.visitedKb) / double(one.visitedKb));
            std::printf("quitting, %dx theme: %.2fx 0.2 s (goal <= 1.0x)\n", factor, l.quit / 0.2);
        } else {
            // Beyond it (64x with --large) what counts is that the cost grows with the work alone.
            const Start& one = largeBest.front();
            const double nodes1 = double(one.nodes), nodes = double(l.nodes);
            std::printf("start-up, growth 1x to %dx: exponent %.2f in nodes (goal <= 1.1)\n", factor,
                        kae::bench::growthExponent(one.seconds, l.seconds, nodes1, nodes));
            std::printf("memory after the visits, growth 1x to %dx: exponent %.2f in nodes (goal <= 1.1)\n", factor,
                        kae::bench::growthExponent(double(one.visitedKb), double(l.visitedKb), nodes1, nodes));
            std::printf("quitting, growth 1x to %dx: exponent %.2f in nodes (goal <= 1.1)\n", factor,
                        kae::bench::growthExponent(one.quit, l.quit, nodes1, nodes));
        }
    }
    return 0;
}
