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

#include <cmath>
#include <cstring>
#include <vector>

namespace kae::bench {

// The sizes a benchmark runs at, as factors of its base size: 1x and 16x
// (with --large also 64x); --small runs a small base at 1x and 4x, to prove
// the benchmark runs (CI). A theme of factor f has sqrt(f) times the files
// and sqrt(f) times the objects of each file.
struct Scales {
    bool small = false;
    std::vector<int> factors{1, 16};
    static int root(int factor) { return int(std::lround(std::sqrt(double(factor)))); }
    // The generated theme of a factor: 100 files of 300 objects at 1x (10 of 30 small).
    int files(int factor) const { return (small ? 10 : 100) * root(factor); }
    int objects(int factor) const { return (small ? 30 : 300) * root(factor); }
};

inline Scales parseScales(int argc, char** argv) {
    Scales scales;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--small")) scales.small = true, scales.factors = {1, 4};
        if (!std::strcmp(argv[i], "--large")) scales.factors = {1, 16, 64};
    }
    return scales;
}

// How a time grows with its work between two sizes: 1 is linear, 2 quadratic.
inline double growthExponent(double time1, double time2, double work1, double work2) {
    return std::log(time2 / time1) / std::log(work2 / work1);
}

}  // namespace kae::bench
