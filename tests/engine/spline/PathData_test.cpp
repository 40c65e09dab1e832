/*
 * Feeds SVG path strings to PathData::Parse and checks the sub-paths, segments and error status
 * that come back. Two table-driven suites cover the bulk: one flattens a good parse to its end
 * points through Ends and compares them with Near, the other matches the offset and reason of a
 * failed parse. The single tests then look inside segments, at control points, curve midpoints,
 * arc geometry and the polyline made by Flatten. Parsing reports failure through r.status, so
 * tests that index into segments assert on the status or the sizes first.
 */
#include "engine/spline/PathData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

::testing::AssertionResult Near(Vec2 a, Vec2 b, float eps = 1e-4f) {
    // The tolerance applies to each axis separately. A NaN coordinate makes the comparison false,
    // so it is reported as a mismatch and does not slip through.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// End points of every segment of every sub-path, flattened to one list per sub-path.
std::vector<std::vector<Vec2>> Ends(const PathParseResult& r) {
    std::vector<std::vector<Vec2>> out;
    for (auto& sp : r.subPaths) {
        // Seeding the list with the start gives n segments n + 1 points, and a lone moveto such as
        // "M3 3" still yields one point.
        std::vector<Vec2> pts{sp.start};
        for (auto& s : sp.segments) pts.push_back(s.End());
        out.push_back(pts);
    }
    return out;
}

// One path string and the points it must visit. The outer list has an entry per sub-path, the
// inner one starts with that sub-path's moveto.
struct EndCase {
    const char* name;
    const char* d;
    std::vector<std::vector<Vec2>> ends;
};

class PathDataEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(PathDataEnds, ParsesToExpectedEndPoints) {
    const auto& c = GetParam();
    auto r = PathData::Parse(c.d);
    ASSERT_TRUE(r.status.ok) << r.status.Describe();
    auto ends = Ends(r);
    // Both size checks are ASSERTs because the loops index the two lists in parallel; a mismatch
    // must stop the test before it reads past the shorter one.
    ASSERT_EQ(ends.size(), c.ends.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        ASSERT_EQ(ends[i].size(), c.ends[i].size()) << "sub-path " << i;
        for (size_t k = 0; k < ends[i].size(); ++k)
            EXPECT_TRUE(Near(ends[i][k], c.ends[i][k])) << "sub-path " << i << " point " << k;
    }
}

// Numbers may touch when a sign or a second dot starts the next one: "M-.5.5L1e1-2e-1l.5.5" reads
// as (-.5, .5), (10, -.2), then a relative step to (10.5, .3). Arc flags are single digits, so "0
// 015 5" is rotation 0, flags 0 and 1, then x = 5, y = 5. After a close the current point is the
// sub-path's start: in "M1 1 l2 0 l0 2 z l5 0" the last line opens a second sub-path from (1, 1)
// to (6, 1).
INSTANTIATE_TEST_SUITE_P(
    Commands, PathDataEnds,
    ::testing::Values(
        EndCase{"AbsoluteLines", "M10 20 L30 40 H50 V0", {{{10, 20}, {30, 40}, {50, 40}, {50, 0}}}},
        EndCase{"RelativeLines", "m10 20 l5 5 h10 v-20", {{{10, 20}, {15, 25}, {25, 25}, {25, 5}}}},
        EndCase{"ImplicitLinetoAfterMoveto", "M0 0 10 0 10 10", {{{0, 0}, {10, 0}, {10, 10}}}},
        EndCase{"ImplicitRelativeLinetoAfterMoveto", "m1 1 2 0 0 2", {{{1, 1}, {3, 1}, {3, 3}}}},
        EndCase{
            "CompactNumbers", "M-.5.5L1e1-2e-1l.5.5", {{{-.5f, .5f}, {10, -.2f}, {10.5f, .3f}}}},
        EndCase{"CommasAndNewlines", "M 1,2\n\tL3 , 4", {{{1, 2}, {3, 4}}}},
        EndCase{"PlusSignAndExponent", "M+1E+1 -0 L2.5e-1,1", {{{10, 0}, {.25f, 1}}}},
        EndCase{"CloseAddsClosingSegment", "M0 0 L4 0 L4 4 Z", {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}}},
        EndCase{"CloseOnStartAddsNothing", "M0 0 L4 0 L0 0 z", {{{0, 0}, {4, 0}, {0, 0}}}},
        EndCase{"RelativeAfterCloseStartsAtSubpathStart",
                "M1 1 l2 0 l0 2 z l5 0",
                {{{1, 1}, {3, 1}, {3, 3}, {1, 1}}, {{1, 1}, {6, 1}}}},
        EndCase{"TwoSubPaths", "M0 0 L1 0 M5 5 L6 5", {{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}}}},
        EndCase{"RepeatedCubic", "M0 0 C1 1 2 1 3 0 4 -1 5 -1 6 0", {{{0, 0}, {3, 0}, {6, 0}}}},
        EndCase{
            "RelativeCubicAndSmooth", "m0 0 c1 1 2 1 3 0 s2 -1 3 0", {{{0, 0}, {3, 0}, {6, 0}}}},
        EndCase{"QuadAndSmoothQuad", "M0 0 Q1 2 2 0 T4 0 t2 0", {{{0, 0}, {2, 0}, {4, 0}, {6, 0}}}},
        EndCase{"ArcFlagsWithoutSeparators", "M0 0a5 5 0 015 5", {{{0, 0}, {5, 5}}}},
        EndCase{"MovetoOnly", "M3 3", {{{3, 3}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathData, EmptyAndWhitespaceAreValidAndEmpty) {
    for (const char* d : {"", "   \n\t "}) {
        auto r = PathData::Parse(d);
        EXPECT_TRUE(r.status.ok);
        EXPECT_TRUE(r.subPaths.empty());
    }
}

// A malformed path with the zero-based character offset the parser must report, and a fragment
// that its reason text must contain.
struct ErrorCase {
    const char* d;
    size_t position;
    const char* reasonPart;
};

class PathDataErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PathDataErrors, ReportPositionAndReason) {
    const auto& c = GetParam();
    auto r = PathData::Parse(c.d);
    EXPECT_FALSE(r.status.ok);
    EXPECT_EQ(r.status.position, c.position) << r.status.Describe();
    EXPECT_NE(r.status.reason.find(c.reasonPart), std::string::npos) << r.status.reason;
}

// The offset is that of the offending token, or the string's length when input runs out: "M0 0 L1
// 1 2" has 11 characters and lacks a y, hence 11. An overflowing number is reported where it
// begins, so 1e400 gives 6. One comma may separate numbers, so in "M0 0,,L1 1" the error sits on
// the second, at 5.
INSTANTIATE_TEST_SUITE_P(Malformed, PathDataErrors,
                         ::testing::Values(ErrorCase{"L1 1", 0, "moveto"},
                                           ErrorCase{"M1", 2, "expected a number"},
                                           ErrorCase{"M0 0 L1 1 X", 10, "unexpected character"},
                                           ErrorCase{"M0 0 L1 1 2", 11, "expected a number"},
                                           ErrorCase{"M0 0 C1 1 2 2", 13, "expected a number"},
                                           ErrorCase{"M0 0 A5 5 0 2 1 3 3", 12, "arc flag"},
                                           ErrorCase{"M0 0 Z 1 1", 7, "closepath"},
                                           ErrorCase{"M0 0 L1e400 0", 6, "out of range"},
                                           ErrorCase{"M0 0 L. 0", 6, "expected a number"},
                                           ErrorCase{"M0 0,,L1 1", 5, "expected a number"}));

// The second sub-path keeps the line to (3, 3) that was complete before the failure; the broken
// "L?" adds no segment.
TEST(PathData, ErrorKeepsSubPathsParsedBefore) {
    auto r = PathData::Parse("M0 0 L1 0 M2 2 L3 3 L?");
    EXPECT_FALSE(r.status.ok);
    ASSERT_EQ(r.subPaths.size(), 2u);
    EXPECT_EQ(r.subPaths[1].segments.size(), 1u);
}

TEST(PathData, QuadraticElevationKeepsTheCurve) {
    auto r = PathData::Parse("M0 0 Q2 4 4 0");
    ASSERT_TRUE(r.status.ok);
    const auto& s = r.subPaths[0].segments.at(0);
    EXPECT_EQ(s.kind, PathSegment::Kind::Cubic);
    // The quadratic's midpoint is (0 + 2*2 + 4)/4, (0 + 2*4 + 0)/4 = (2, 2).
    EXPECT_TRUE(Near(s.Evaluate(0.5f), {2, 2}));
    // The cubic's first control point lies two thirds of the way from the start to the quadratic's
    // control: 2/3 of (2, 4) is (4/3, 8/3).
    EXPECT_TRUE(Near(s.p1, {4.f / 3, 8.f / 3}));
}

TEST(PathData, SmoothCubicReflectsOnlyAfterCubic) {
    auto r = PathData::Parse("M0 0 C0 1 1 1 1 0 S2 -1 2 0 M0 0 L1 0 S2 1 2 0");
    ASSERT_TRUE(r.status.ok);
    EXPECT_TRUE(Near(r.subPaths[0].segments[1].p1, {1, -1}));  // reflection of (1, 1) about (1, 0)
    EXPECT_TRUE(Near(r.subPaths[1].segments[1].p1, {1, 0}));   // after a line: current point
}

TEST(PathData, SmoothQuadAfterNonQuadIsStraight) {
    auto r = PathData::Parse("M0 0 L2 0 T4 0");
    ASSERT_TRUE(r.status.ok);
    const auto& s = r.subPaths[0].segments[1];
    // The control point is the current point: a quadratic (2,0) (2,0) (4,0), midpoint 2.5.
    EXPECT_TRUE(Near(s.Evaluate(0.5f), {2.5f, 0}));
    EXPECT_TRUE(Near(s.End(), {4, 0}));
}

// Every point of a converted arc lies on the ellipse it was specified with.
TEST(PathData, ArcsStayOnTheirEllipse) {
    // The centre and radii are those of the expected ellipse, which can differ from the radii
    // written in d: a chord of length 4 with radius 1 needs radius 2.
    struct Arc {
        const char* d;
        Vec2 centre;
        float rx, ry, rotDeg;
    };
    const Arc arcs[] = {
        {"M10 0 A10 10 0 0 1 -10 0", {0, 0}, 10, 10, 0},  // half circle, sweep
        {"M10 0 A10 10 0 1 0 0 10", {0, 0}, 10, 10, 0},   // three quarters
        {"M0 -5 A10 5 0 0 1 10 0", {0, 0}, 10, 5, 0},     // quarter ellipse
        {"M1 0 A1 1 0 0 1 -1 0", {0, 0}, 1, 1, 0},        // unit half circle
        {"M0 0 A1 1 0 0 1 4 0", {2, 0}, 2, 2, 0},         // radius too small: scaled up
        {"M7.071068 7.071068 A10 5 45 0 1 -7.071068 -7.071068", {0, 0}, 10, 5, 45},
    };
    for (const auto& a : arcs) {
        auto r = PathData::Parse(a.d);
        ASSERT_TRUE(r.status.ok) << a.d;
        float phi = a.rotDeg * kDeg2Rad;
        // Steps of 0.125 are exact in binary, so t reaches 1 exactly and both ends of the segment
        // are sampled.
        for (auto& s : r.subPaths[0].segments)
            for (float t = 0; t <= 1.f; t += 0.125f) {
                Vec2 p = s.Evaluate(t) - a.centre;
                // Turning the point by -phi lines the ellipse up with the axes. There e is the
                // point's distance from the centre relative to the ellipse, 1 when it lies on it,
                // so the tolerance is a fraction of the radius.
                float x = std::cos(phi) * p.x + std::sin(phi) * p.y;
                float y = -std::sin(phi) * p.x + std::cos(phi) * p.y;
                float e = std::sqrt((x * x) / (a.rx * a.rx) + (y * y) / (a.ry * a.ry));
                EXPECT_NEAR(e, 1.f, 1e-3f) << a.d << " t=" << t;
            }
    }
}

TEST(PathData, ArcSweepChoosesTheSide) {
    // From (1,0) to (-1,0) on the unit circle: sweep=1 in SVG's y-down frame passes y>0.
    auto pos = PathData::Parse("M1 0 A1 1 0 0 1 -1 0");
    auto neg = PathData::Parse("M1 0 A1 1 0 0 0 -1 0");
    auto mid = [](const PathParseResult& r) {
        const auto& segs = r.subPaths[0].segments;
        // Relies on the half circle being split into two equal segments: the first one's end is
        // then the arc's middle, (0, 1) or (0, -1).
        return segs[0].End();
    };
    EXPECT_TRUE(Near(mid(pos), {0, 1}, 1e-4f));
    EXPECT_TRUE(Near(mid(neg), {0, -1}, 1e-4f));
}

// A zero radius turns the arc into a straight line, while an arc ending where it starts adds no
// segment at all; the sub-path itself remains.
TEST(PathData, DegenerateArcs) {
    auto zero = PathData::Parse("M0 0 A0 5 0 0 1 3 4");
    ASSERT_TRUE(zero.status.ok);
    ASSERT_EQ(zero.subPaths[0].segments.size(), 1u);
    EXPECT_EQ(zero.subPaths[0].segments[0].kind, PathSegment::Kind::Line);
    auto same = PathData::Parse("M2 2 A5 5 0 0 1 2 2");
    ASSERT_TRUE(same.status.ok);
    EXPECT_TRUE(same.subPaths[0].segments.empty());
}

TEST(PathData, FlattenRespectsTolerance) {
    auto r = PathData::Parse("M10 0 A10 10 0 1 1 -10 0 A10 10 0 1 1 10 0 Z");
    ASSERT_TRUE(r.status.ok);
    for (float tol : {0.5f, 0.05f, 0.005f}) {
        auto pts = r.subPaths[0].Flatten(tol);
        ASSERT_GT(pts.size(), 4u);
        EXPECT_FALSE(pts.front() == pts.back());  // closed: first point not repeated
        for (size_t i = 0; i < pts.size(); ++i) {
            // The modulo pairs the last point with the first, so the closing chord is measured
            // too. On this circle of radius 10, a chord's greatest gap from the arc is 10 minus
            // its midpoint's distance from the origin.
            Vec2 m = (pts[i] + pts[(i + 1) % pts.size()]) * 0.5f;
            EXPECT_LE(10.f - m.Length(), tol * 1.05f + 1e-4f);  // chord sagitta
            EXPECT_NEAR(pts[i].Length(), 10.f, 0.01f);
        }
    }
    EXPECT_LT(r.subPaths[0].Flatten(0.5f).size(), r.subPaths[0].Flatten(0.005f).size());
}

}  // namespace
}  // namespace engine
