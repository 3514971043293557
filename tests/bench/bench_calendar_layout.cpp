// Speed of the calendar preview's layout, which runs on every edit of the
// Calendar page: one scene of each style, as a ratio to its floor, a copy of
// the scene it produces (the operations with their texts). The goal: at most
// 3 x that copy. Beyond producing its operations the layout does only a few
// integer sums per cell, one date pattern and a handful of text measures, so
// anything above a small multiple of building its own output is waste; and a
// layout within that bound stays far below the painting of the preview,
// which touches every pixel. `--small` runs fewer rounds (for CI).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/graphics/calendar_layout.h"

namespace {

using Clock = std::chrono::steady_clock;

double bestTime(int runs, const std::function<void()>& work) {
    double best = 1e30;
    work();  // warm-up
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

volatile size_t gSink = 0;
constexpr double kGoal = 3.0;

// As the page measures: every text has a size; here a constant-time one.
kae::graphics::TextExtent measure(kae::theme::CalendarFontRole font, std::string_view text) {
    return {int(text.size()) * (6 + int(font)), 13};
}

}  // namespace

int main(int argc, char** argv) {
    bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int runs = small ? 200 : 5000;
    const int batch = 20;  // scenes per timed round, so one round is well above the clock's step
    struct Style {
        const char* name;
        kae::theme::CalendarStyle style;
        int width, height;
    } const styles[] = {
        {"classic", kae::theme::CalendarStyle::Classic, 175, 140},
        {"horizontal line", kae::theme::CalendarStyle::HorizontalLine, 620, 90},
        {"vertical line", kae::theme::CalendarStyle::VerticalLine, 120, 620},
    };
    for (const Style& s : styles) {
        kae::graphics::CalendarLayoutInput in;
        in.settings.style = s.style;
        in.settings.width = s.width;
        in.settings.height = s.height;
        in.settings.captionFormat = "dd mmmm yyyy";
        in.settings.colours[kae::theme::kDays].shadow = 0x808080;  // every text with its shadow
        in.settings.colours[kae::theme::kWeekNames].shadow = 0x808080;
        in.settings.colours[kae::theme::kCaption] = {0, 0xc0c0c0, 0x808080};
        in.show.selected = in.show.events = true;
        in.today = {2024, 5, 17};
        kae::graphics::CalendarScene made = kae::graphics::layOutCalendar(in, measure);

        double layout = bestTime(runs, [&] {
            for (int i = 0; i < batch; ++i) {
                kae::graphics::CalendarScene scene = kae::graphics::layOutCalendar(in, measure);
                gSink = gSink + scene.image.size();
            }
        });
        double copy = bestTime(runs, [&] {
            for (int i = 0; i < batch; ++i) {
                kae::graphics::CalendarScene scene = made;
                gSink = gSink + scene.image.size();
            }
        });
        std::printf("layout %-16s (%3zu operations) %8.4f ms  %5.2f x copy of its scene (%.4f ms)  (goal <= %.1fx)\n",
                    s.name, made.image.size(), layout / batch * 1e3, layout / copy, copy / batch * 1e3, kGoal);
    }
    return 0;
}
