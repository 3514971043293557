// Typing into the filter of the real window (offscreen) on a large theme:
// the longest time the window does not answer, from a key press to the
// trees showing its query's result, against one frame at 60 Hz. The query
// runs on a thread of the pool; the window only starts it and shows what it found.
//   bench_app_tree_filter [--small]

#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "app/tree_filter.h"
#include "app_bench.h"
#include "bench/generated_theme.h"

using kae::bench::Clock;

int main(int argc, char** argv) {
    bool small = argc > 1 && !std::strcmp(argv[1], "--small");
    int files = small ? 10 : 100;
    int objects = small ? 30 : 300;
    kae::bench::Scratch scratch("kae-bench-filter");
    QApplication app(argc, argv);
    std::filesystem::path theme = scratch.folder() / "theme";
    std::filesystem::create_directories(theme);
    kae::bench::writeGeneratedTheme(theme, files, objects);
    kae::bench::Editor editor(theme.string() + "/");
    auto* field = editor.window->findChild<QLineEdit*>("e_filter");
    kae::app::TreeFilter* filter = editor.window->treeFilter();

    // Every event handled is timed: a key press with the search it starts,
    // and the showing of each result.
    double longest = 0, keys = 0;
    size_t shownMatches = 0;
    auto settle = [&] {
        for (int after = 0; after < 3; after += filter->isSearching() ? 0 : 1) {
            auto start = Clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            longest = std::max(longest, kae::bench::seconds(Clock::now() - start));
        }
    };
    const char* queries[] = {"kind:picture", "object_29", "command:app.exe", "uses:wall.png"};
    for (int round = 0; round < 3; ++round)
        for (const char* query : queries) {
            field->clear();
            settle();
            for (const char* c = query; *c; ++c) {
                auto start = Clock::now();
                QTest::keyClick(field, *c);
                double took = kae::bench::seconds(Clock::now() - start);
                longest = std::max(longest, took);
                keys = std::max(keys, took);
                QCoreApplication::processEvents();
            }
            settle();
            shownMatches = filter->matchCount();
        }
    const double frame = 1.0 / 60;
    std::printf("tree filter, %d x %d theme: longest key press %.2f ms, longest block %.2f ms (%zu matches shown)\n",
                files, objects, keys * 1e3, longest * 1e3, shownMatches);
    std::printf("tree filter, %d x %d theme: %.2fx one frame (goal <= 1.0x)\n", files, objects, longest / frame);
    return 0;
}
