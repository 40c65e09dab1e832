#pragma once
// How the whole-game benchmarks report a set of frame times: median and 90th percentile in
// ms, the median's share of the 16.7 ms frame budget, and how many frames were measured,
// each as a counter named "<name>_median_ms", "<name>_p90_ms", ... on the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace benchreport {

inline constexpr double kBudgetMs = 1000.0 / 60.0;

inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

inline void Report(benchmark::State& state, const std::string& name,
                   const std::vector<double>& ms) {
    if (ms.empty()) return;
    const double median = Quantile(ms, 0.5);
    state.counters[name + "_median_ms"] = median;
    state.counters[name + "_p90_ms"] = Quantile(ms, 0.9);
    state.counters[name + "_budget_pct"] = 100.0 * median / kBudgetMs;
    state.counters[name + "_frames"] = static_cast<double>(ms.size());
}

}  // namespace benchreport
