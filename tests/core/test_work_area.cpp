// The strips of the screen that the work area leaves out.

#include <gtest/gtest.h>

#include "core/theme/work_area.h"

using kae::Rect;
using kae::theme::WorkAreaStrips;
using kae::theme::workAreaStrips;

// Checks that the strips, in the order left, top, right, bottom, are distances between matching
// edges of screen and work area, also for screens that do not start at 0, and that they do not go
// negative.
TEST(WorkAreaStrips, MeasuredFromTheScreensEdges) {
    struct Case {
        const char* what;
        Rect screen, workArea;
        WorkAreaStrips strips;
    } const cases[] = {
        {"no panel", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 0, 0}},
        {"a panel at the bottom", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {0, 0, 0, 40}},
        {"a panel at the top and one at the left", {0, 0, 1280, 1024}, {48, 27, 1280, 1024}, {48, 27, 0, 0}},
        {"panels on every side", {0, 0, 800, 600}, {10, 20, 770, 560}, {10, 20, 30, 40}},
        {"a screen right of another", {1920, 0, 3200, 1024}, {1920, 30, 3150, 1024}, {0, 30, 50, 0}},
        {"a screen above the first", {0, -768, 1024, 0}, {0, -740, 1024, 0}, {0, 28, 0, 0}},
        {"a work area past the screen", {0, 0, 800, 600}, {-5, -5, 805, 605}, {0, 0, 0, 0}},
    };
    // With the screen from 1920 to 3200 and the work area ending at 3150, the right strip is 50.
    for (const Case& c : cases) EXPECT_EQ(workAreaStrips(c.screen, c.workArea), c.strips) << c.what;
}
