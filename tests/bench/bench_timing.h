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

// One run of `work`, in seconds.
template <class F>
double timeOnce(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline volatile unsigned gSink = 0;

}  // namespace kae::bench
