#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

Spline Parse(const char* d) {
    auto r = Spline::FromPathData(d);
    EXPECT_TRUE(r.ok()) << r.status.Describe();
    return r.spline;
}

TEST(Spline, PolylineIsAddressedByLength) {
    // 3 + 4 = 7 units: percent is a share of the length, not of the segment count.
    Spline s = Spline::FromPoints({{0, 0}, {3, 0}, {3, 4}});
    EXPECT_FLOAT_EQ(s.Length(), 7.f);
    ExpectNear(s.PositionAt(0), {0, 0});
    ExpectNear(s.PositionAt(3.f / 7), {3, 0});
    ExpectNear(s.PositionAt(5.f / 7), {3, 2});
    ExpectNear(s.PositionAt(1), {3, 4});
    ExpectNear(s.PositionAt(-1), {0, 0});  // clamped
    ExpectNear(s.PositionAt(2), {3, 4});
    ExpectNear(s.TangentAt(0.1f), {1, 0});
    ExpectNear(s.TangentAt(0.9f), {0, 1});
}

TEST(Spline, CircleLengthAndUniformSpeed) {
    // A circle of radius 5 from two arcs: length 2*pi*5.
    Spline s = Parse("M5 0 A5 5 0 0 1 -5 0 A5 5 0 0 1 5 0");
    EXPECT_NEAR(s.Length(), 2 * kPi * 5, 2 * kPi * 5 * 1e-3f);
    // Equal steps of percent cover equal arcs: every sample lies on the circle at angle 2*pi*p.
    for (float p = 0; p <= 1.f; p += 1.f / 16) {
        Vec2 pos = s.PositionAt(p);
        EXPECT_NEAR(pos.Length(), 5.f, 5e-3f);
        float angle = std::atan2(pos.y, pos.x);
        if (angle < -1e-3f) angle += 2 * kPi;
        if (p > 0.999f) angle = 2 * kPi;
        EXPECT_NEAR(angle, 2 * kPi * p, 4e-3f) << "p=" << p;
        Vec2 t = s.TangentAt(p);
        EXPECT_NEAR(Vec2::Dot(t, pos.Normalized()), 0.f, 5e-3f);  // tangent ⟂ radius
    }
}

TEST(Spline, PercentAfterWalksForwardAndSaturates) {
    Spline s = Spline::FromPoints({{0, 0}, {10, 0}});
    EXPECT_FLOAT_EQ(s.PercentAfter(0, 2.5f), 0.25f);
    EXPECT_FLOAT_EQ(s.PercentAfter(0.5f, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(s.PercentAfter(0.5f, 100), 1.f);
    EXPECT_FLOAT_EQ(s.PercentAfter(0.5f, -100), 0.f);
    EXPECT_FLOAT_EQ(s.PercentAfter(-3, 1), 0.1f);  // start percent clamped first

    // On a curve, travelling d then d again equals travelling 2d.
    Spline c = Parse("M0 0 C0 10 10 10 10 0 S20 -10 20 0");
    float a = c.PercentAfter(c.PercentAfter(0, 3), 3);
    EXPECT_NEAR(a, c.PercentAfter(0, 6), 1e-5f);
    EXPECT_NEAR(Vec2::Distance(c.PositionAt(c.PercentAfter(0.2f, 0.3f)), c.PositionAt(0.2f)), 0.3f,
                2e-3f);
}

TEST(Spline, GuideDotCountsAtStepBoundaries) {
    // The trace guide places ceil(L / 0.3) dots; the arc-length must be exact enough that 0.6
    // and 0.61 land on either side.
    for (auto [len, dots] : {std::pair{0.6f, 2}, std::pair{0.61f, 3}}) {
        Spline s = Spline::FromPoints({{1, 1}, {1 + len, 1}});
        EXPECT_EQ(int(std::ceil(s.Length() / 0.3f)), dots) << len;
    }
}

TEST(Spline, EmptyAndDegenerateCurves) {
    Spline empty;
    EXPECT_EQ(empty.Length(), 0.f);
    ExpectNear(empty.PositionAt(0.5f), {0, 0});
    EXPECT_FLOAT_EQ(empty.PercentAfter(0, 0.1f), 1.f);
    ExpectNear(empty.TangentAt(0.5f), {1, 0});

    Spline point = Spline::FromPoints({{2, 3}});
    ExpectNear(point.PositionAt(1), {2, 3});
    EXPECT_TRUE(point.Empty());

    // Control points on the end points: derivative is zero at the ends, tangent still valid.
    Spline cusp = Parse("M0 0 C0 0 4 0 4 0");
    ExpectNear(cusp.TangentAt(0), {1, 0});
    ExpectNear(cusp.TangentAt(1), {1, 0});
    EXPECT_NEAR(cusp.Length(), 4.f, 1e-3f);
}

TEST(Spline, BoundsIncludeCurveExtremaButNotControls) {
    // Symmetric cubic bulging to y = 0.75 * 4 = 3 while its controls sit at y = 4.
    Spline s = Parse("M0 0 C0 4 10 4 10 0");
    Rect b = s.Bounds();
    EXPECT_NEAR(b.x, 0, 1e-4f);
    EXPECT_NEAR(b.y, 0, 1e-4f);
    EXPECT_NEAR(b.width, 10, 1e-4f);
    EXPECT_NEAR(b.height, 3, 1e-4f);
}

TEST(Spline, TransformedMovesEveryPointAndScalesLength) {
    Spline s = Parse("M0 0 C0 4 10 4 10 0");
    Affine m = Affine::TRS({5, -2}, 90, {2, 2});
    Spline t = s.Transformed(m);
    EXPECT_NEAR(t.Length(), s.Length() * 2, 1e-3f);
    for (float p : {0.f, 0.3f, 0.5f, 1.f}) ExpectNear(t.PositionAt(p), m.Apply(s.PositionAt(p)));
}

TEST(Spline, FromPathDataErrorsAndExtraSubPaths) {
    auto bad = Spline::FromPathData("M0 0 L1");
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.spline.Empty());
    auto noDrawing = Spline::FromPathData("M0 0");
    EXPECT_FALSE(noDrawing.ok());

    LogCapture log;
    auto two = Spline::FromPathData("M0 0 L1 0 M5 5 L9 5", "stroke3");
    ASSERT_TRUE(two.ok());
    EXPECT_FLOAT_EQ(two.spline.Length(), 1.f);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Spline stroke3: 2 sub-paths, only the first is used"));
}

}  // namespace
}  // namespace engine
