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
    double reference;
};

// Ours and the reference measured in alternation, so that load from other processes falls on both
// alike; medians of each.
inline Pair interleavedMedians(int runs, const std::function<void()>& setUpOurs,
                               const std::function<void()>& ours,
                               const std::function<void()>& setUpReference,
                               const std::function<void()>& reference)
{
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(medianSeconds(1, setUpOurs, ours));
        b.push_back(medianSeconds(1, setUpReference, reference));
    }
    std::ranges::sort(a);
    std::ranges::sort(b);
    return {a[a.size() / 2], b[b.size() / 2]};
}

// A duration as a writer would read it: microseconds, milliseconds or seconds.
inline std::string duration(double seconds)
{
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// One row of the budget table (bench/run.sh prints the same columns for the rows it measures
// with whole programs): the work, our time, the reference and its time, the measured relation
// (`relation`, e.g. "1.12x"), the budget and whether it is met.
inline void printBudget(const std::string& work, double ours, const std::string& reference,
                        double referenceSeconds, const std::string& relation,
                        const std::string& budget, bool met)
{
    std::printf("%-46s %10s  %-24s %10s  %-14s %-16s %s\n", work.c_str(), duration(ours).c_str(),
                reference.c_str(), duration(referenceSeconds).c_str(), relation.c_str(),
                budget.c_str(), met ? "met" : "MISSED");
    std::fflush(stdout);
}

inline std::string times(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

} // namespace fenn::bench
