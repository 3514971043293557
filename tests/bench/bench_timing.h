#pragma once
// What every benchmark measures with: the best of a few runs (the least
// disturbed by the rest of the machine) and a sink the optimiser cannot drop.

#include <algorithm>
#include <chrono>
#include <functional>

namespace kae::bench {

inline double bestTime(int runs, const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

inline volatile unsigned gSink = 0;

}  // namespace kae::bench
