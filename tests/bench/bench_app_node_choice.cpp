// Choosing a node of each kind in the object tree of the real window (the
// page loaded for it, nothing to apply) on the theme of 1x (100 files of
// 300 objects) and of 16x (400 files of 1,200 objects): the choice should
// cost the same whatever the size of the theme (the input box's list of
// targets, for one, holds every HTML and Flash object of the theme). The
// floor of each figure is the same choice at 1x; the median of the choices,
// each the click and the events it causes (the page drawn).
//
//   bench_app_node_choice [--small | --large]    (--small: 10 files of 30 objects at 1x and 4x)

#include <QTest>
#include <cstring>
#include <map>

#include "app_bench.h"
#include "bench/bench_timing.h"
#include "bench/generated_theme.h"

namespace fs = std::filesystem;
using kae::bench::Clock;

namespace {

constexpr double kGoal = 1.5;

// The median time of choosing, by a click, a node of each kind of desktop0,
// two of each in turn.
std::map<std::string, double> measure(const fs::path& folder, int choices) {
    kae::bench::Editor editor(folder.string() + "/");
    QTreeWidget* tree = editor.objectTree();
    std::map<std::string, std::vector<QTreeWidgetItem*>> byKind;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString text = (*it)->text(0);
        for (const char* prefix : kae::bench::kKindPrefixes)
            if (text.startsWith(QString(prefix) + "_") && byKind[prefix].size() < 2) byKind[prefix].push_back(*it);
    }
    std::map<std::string, double> medians;
    for (auto& [kind, items] : byKind) {
        if (items.size() < 2) continue;
        std::vector<double> times;
        for (int i = 0; i < choices; ++i) {
            QTreeWidgetItem* item = items[size_t(i % 2)];
            tree->scrollToItem(item);
            const QPoint at = tree->visualItemRect(item).center();
            const Clock::time_point start = Clock::now();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QApplication::processEvents();
            times.push_back(kae::bench::seconds(Clock::now() - start));
            if (editor.state.currentSection != item->text(0).toStdString()) {
                std::fprintf(stderr, "bench_app_node_choice: choosing %s did not happen\n", item->text(0).toLocal8Bit().constData());
                std::exit(1);
            }
        }
        medians[kind] = kae::bench::median(times);
    }
    return medians;
}

}  // namespace

int main(int argc, char** argv) {
    const kae::bench::Scales scales = kae::bench::parseScales(argc, argv);
    kae::bench::Scratch scratch("kae-bench-node-choice");
    int qtArgc = 1;
    char qtName[] = "bench_app_node_choice";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    std::vector<std::map<std::string, double>> sizes;
    for (int factor : scales.factors) {
        const fs::path folder = scratch.folder() / ("theme" + std::to_string(factor));
        kae::bench::writeKindsTheme(folder, scales.files(factor), scales.objects(factor));
        // As a theme lies on disk: not written this very second (a file that was may still
        // change within the file system's tick, and is read afresh at every open).
        for (const auto& entry : fs::directory_iterator(folder))
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        sizes.push_back(measure(folder, scales.small ? 6 : 20));
        fs::remove_all(folder);
    }
    for (size_t t = 1; t < sizes.size(); ++t)
        for (const auto& [kind, at1] : sizes.front()) {
            const double atN = sizes[t].count(kind) ? sizes[t].at(kind) : 0;
            std::printf("choosing a %s node, %dx theme: %.3f ms, %.2fx the same at 1x (%.3f ms) (goal <= %.1fx)\n",
                        kind.c_str(), scales.factors[t], atN * 1e3, atN / at1, at1 * 1e3, kGoal);
        }
    return 0;
}
