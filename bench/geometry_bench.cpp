// Geometry costs paid at level load (region decomposition) and per frame (stroke progress).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics2d/ConvexDecomposition.h"
#include "engine/spline/Spline.h"

namespace {

using namespace engine;

// A wobbly, partly concave outline like an artist's region.
PolygonPath Blob(int n, float radius) {
    PolygonPath p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        float r = radius * (1 + 0.25f * std::sin(5 * a) + 0.1f * std::cos(13 * a));
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

void BM_Decompose200VertexOutline(benchmark::State& state) {
    PolygonPath outline = Blob(200, 3);
    size_t pieces = 0;
    for (auto _ : state) {
        auto result = ConvexDecomposition::Decompose(outline, 8);
        pieces = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_Decompose200VertexOutline)->Unit(benchmark::kMillisecond);

// A long stroke: 200 cubic segments in a zig-zag.
Spline LongCurve() {
    std::vector<PathSegment> segs;
    Vec2 p{0, 0};
    for (int i = 0; i < 200; ++i) {
        Vec2 q = p + Vec2{1, 0};
        float s = (i % 2) ? 1.f : -1.f;
        segs.push_back(PathSegment::MakeCubic(p, p + Vec2{0.3f, s}, q + Vec2{-0.3f, s}, q));
        p = q;
    }
    return Spline(std::move(segs));
}

void BM_PercentAfterAndPositionOnLongCurve(benchmark::State& state) {
    Spline curve = LongCurve();
    float travelled = 0;
    for (auto _ : state) {
        // One frame of tracing: advance, then look the position up.
        travelled += 4.1f / 60.f;
        if (travelled > curve.Length()) travelled = 0;
        float percent = curve.PercentAfter(0, travelled);
        benchmark::DoNotOptimize(curve.PositionAt(percent));
    }
    state.counters["length"] = curve.Length();
}
BENCHMARK(BM_PercentAfterAndPositionOnLongCurve);

void BM_BuildLongCurveTable(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LongCurve());
}
BENCHMARK(BM_BuildLongCurveTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
