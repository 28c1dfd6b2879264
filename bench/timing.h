#pragma once

// Whole-run timing shared by the benchmarks: each workload runs several times and the median
// is reported, so one slow run (another process on the two cores) does not skew a ratio.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fenn::bench {

inline double medianSeconds(int runs, const std::function<void()>& setUp,
                            const std::function<void()>& workload)
{
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        if (setUp)
            setUp();
        const auto start = std::chrono::steady_clock::now();
        workload();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(seconds);
    return seconds[seconds.size() / 2];
}

inline double medianSeconds(int runs, const std::function<void()>& workload)
{
    return medianSeconds(runs, nullptr, workload);
}

struct Pair
{
    double ours;
    double floor;
};

// Ours and the floor measured in alternation, so that load from other processes falls on both
// alike; medians of each.
inline Pair interleavedMedians(int runs, const std::function<void()>& setUpOurs,
                               const std::function<void()>& ours, const std::function<void()>& setUpFloor,
                               const std::function<void()>& floor)
{
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(medianSeconds(1, setUpOurs, ours));
        b.push_back(medianSeconds(1, setUpFloor, floor));
    }
    std::ranges::sort(a);
    std::ranges::sort(b);
    return {a[a.size() / 2], b[b.size() / 2]};
}

// One line of a comparison: ours against the floor, with the target ratio.
inline void printRatio(const std::string& what, double ours, double floor, double target)
{
    const double ratio = ours / floor;
    std::printf("%-52s %10.3f ms %10.3f ms %7.2fx  (target <= %.1fx) %s\n", what.c_str(), ours * 1e3,
                floor * 1e3, ratio, target, ratio <= target ? "ok" : "MISSED");
}

inline void printHeader(const char* title)
{
    std::printf("\n%s\n%-52s %13s %13s %8s\n", title, "workload", "ours", "floor", "ratio");
}

} // namespace fenn::bench
