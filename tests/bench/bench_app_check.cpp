// "Check theme" in the editor, from the button until the list holds every
// finding, against `kae-theme check` on the same theme (the same check, each
// finding printed as a line, here into /dev/null), on the theme of 1x (100
// files of 300 objects) and 16x (400 files of 1,200 objects; `--large` adds
// 64x), and how the editor's check grows with the findings. The best of a
// few runs, alternating.
//
//   bench_app_check [--small | --large]    (--small: 10 files of 30 objects at 1x and 4x)

#include <cstdio>
#include <cstring>

#include "app/windows/check_window.h"
#include "app_bench.h"
#include "bench/bench_timing.h"
#include "bench/generated_theme.h"
#include "core/theme/theme_check.h"

namespace fs = std::filesystem;
using kae::bench::Clock;

namespace {

constexpr double kGoal = 1.5;

struct Measured {
    size_t findings = 0;
    double editor = 1e30, tool = 1e30;
};

// The work of `kae-theme check THEME`: every finding printed as its line.
size_t checkAsTheToolDoes(const std::string& themePath, std::FILE* out) {
    size_t count = 0;
    kae::theme::checkTheme(themePath, {themePath, "", "", "", ""}, [&](kae::theme::Finding&& f) {
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\n", std::string(kae::theme::severityName(f.severity)).c_str(),
                     f.file.c_str(), f.section.c_str(), f.key.c_str(), f.message.c_str());
        ++count;
    });
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const kae::bench::Scales scales = kae::bench::parseScales(argc, argv);
    kae::bench::Scratch scratch("kae-bench-check-window");
    int qtArgc = 1;
    char qtName[] = "bench_app_check";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    std::FILE* devNull = std::fopen("/dev/null", "w");
    std::vector<Measured> sizes;
    for (int factor : scales.factors) {
        const fs::path folder = scratch.folder() / ("theme" + std::to_string(factor));
        kae::bench::writeKindsTheme(folder, scales.files(factor), scales.objects(factor));
        const std::string themePath = folder.string() + "/";
        Measured m;
        {
            kae::bench::Editor editor(themePath);
            for (int run = 0; run < (factor >= 16 ? 3 : 5); ++run) {
                const Clock::time_point start = Clock::now();
                editor.window->checkTheme();
                kae::app::CheckWindow* window = editor.window->checkWindow();
                while (window->isChecking()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                m.editor = std::min(m.editor, kae::bench::seconds(Clock::now() - start));
                m.findings = window->findings().size();
                size_t printed = 0;
                m.tool = std::min(m.tool, kae::bench::timeOnce([&] { printed = checkAsTheToolDoes(themePath, devNull); }));
                if (printed != m.findings) {
                    std::fprintf(stderr, "bench_app_check: the window lists %zu findings, the tool %zu\n", m.findings,
                                 printed);
                    return 1;
                }
            }
        }
        fs::remove_all(folder);
        sizes.push_back(m);
        std::printf("check theme, %dx theme: %zu findings, editor %.1f ms, kae-theme check %.1f ms\n", factor,
                    m.findings, m.editor * 1e3, m.tool * 1e3);
        std::printf("check theme in the editor, %dx theme: %.2fx kae-theme check (goal <= %.1fx)\n", factor,
                    m.editor / m.tool, kGoal);
    }
    std::fclose(devNull);
    const Measured &a = sizes.front(), &b = sizes.back();
    std::printf("check theme in the editor, growth %dx to %dx: exponent %.2f in findings (goal <= 1.1)\n",
                scales.factors.front(), scales.factors.back(),
                kae::bench::growthExponent(a.editor, b.editor, double(a.findings), double(b.findings)));
    return 0;
}
