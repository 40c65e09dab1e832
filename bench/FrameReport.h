#pragma once
// How the whole-game benchmarks report a set of frame times: median and 90th percentile in
// ms, the median's share of the 16.7 ms frame budget, and how many frames were measured,
// each as a counter named "<name>_median_ms", "<name>_p90_ms", ... on the benchmark.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/render/FrameBuffer.h"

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

// The yardstick for frame rows: one full-frame cairo_paint of a cached ARGB surface into a
// w x h frame, timed in the same run, so that figures taken on a busy machine compare as
// ratios. Reported as "paint_median_ms" etc.
inline void PaintReference(benchmark::State& state, int w, int h) {
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    engine::FrameBuffer frame(w, h);
    auto* dst = static_cast<cairo_surface_t*>(frame.surface());
    {
        cairo_t* c = cairo_create(src);
        cairo_set_source_rgba(c, 0.3, 0.6, 0.9, 0.8);
        cairo_paint(c);
        cairo_destroy(c);
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        cairo_t* cr = cairo_create(dst);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst);
        const double t =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        state.SetIterationTime(t / 1000.0);
        ms.push_back(t);
    }
    cairo_surface_destroy(src);
    Report(state, "paint", ms);
}

}  // namespace benchreport
