/*
 * Checks the geometry queries of Polygon on outlines whose answers can be worked out by hand. Most
 * outlines list each corner once, with the last joined back to the first, and a positive signed
 * area means counter-clockwise. The shapes come from a shared square, from testshapes or from
 * literals. A parameterised table drives the simple and convex checks, so a new outline there
 * needs just one more row.
 */
#include "engine/physics2d/Polygon.h"

#include <gtest/gtest.h>

#include "engine/physics2d/support/Shapes.h"

namespace engine {
namespace {

const PolygonPath kSquareCcw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST(Polygon, AreaOrientationAndCentroid) {
    EXPECT_FLOAT_EQ(Polygon::SignedArea(kSquareCcw), 4.f);
    // Reversing the vertices flips the sign of the area but not its size, so 4 becomes -4.
    PolygonPath cw(kSquareCcw.rbegin(), kSquareCcw.rend());
    EXPECT_FLOAT_EQ(Polygon::SignedArea(cw), -4.f);
    EXPECT_FALSE(Polygon::IsCounterClockwise(cw));
    EXPECT_TRUE(Polygon::IsCounterClockwise(Polygon::CounterClockwise(cw)));

    // L of area 7: centroid weighted towards the long arms, not the vertex mean.
    Vec2 c = Polygon::Centroid(testshapes::LShape());
    // Bottom bar 4x1 centred (2, 0.5) + upright 1x3 centred (0.5, 2.5): (8 + 1.5) / 7.
    EXPECT_NEAR(c.x, 9.5f / 7, 1e-4f);
    EXPECT_NEAR(c.y, 9.5f / 7, 1e-4f);
    // Far from the origin the centroid keeps its precision.
    PolygonPath far;
    // Moves the square's centre from (1, 1) to (10001, -19999). Raw cross products out there are
    // near 2e8, where neighbouring floats lie 16 apart, so a sum over them would swamp an area of
    // 4.
    for (auto v : kSquareCcw) far.push_back(v + Vec2{10000, -20000});
    Vec2 fc = Polygon::Centroid(far);
    EXPECT_NEAR(fc.x, 10001, 1e-2f);
    EXPECT_NEAR(fc.y, -19999, 1e-2f);
    EXPECT_EQ(Polygon::Centroid({{1, 1}, {3, 3}}), Vec2(2, 2));  // degenerate: vertex mean
}

TEST(Polygon, ContainsPointAndFillRules) {
    auto l = testshapes::LShape();
    EXPECT_TRUE(Polygon::ContainsPoint(l, {0.5f, 3.5f}));
    EXPECT_TRUE(Polygon::ContainsPoint(l, {3.5f, 0.5f}));
    EXPECT_FALSE(Polygon::ContainsPoint(l, {2.5f, 2.5f}));  // the notch
    EXPECT_FALSE(Polygon::ContainsPoint(l, {-0.1f, 0.5f}));
    EXPECT_FALSE(Polygon::ContainsPoint(PolygonPath{{0, 0}, {1, 1}}, {0.5f, 0.5f}));

    // A ring: outer square with a hole wound the same way. Even-odd sees the hole,
    // non-zero does not.
    std::vector<PolygonPath> ring = {testshapes::Circle({0, 0}, 4, 32),
                                     testshapes::Circle({0, 0}, 2, 32)};
    // Both circles run counter-clockwise, so the origin has winding number 2: even, hence outside
    // for EvenOdd, yet not zero, hence inside for NonZero. The point (3, 0) lies within the outer
    // circle alone.
    EXPECT_FALSE(Polygon::ContainsPoint(ring, {0, 0}, FillRule::EvenOdd));
    EXPECT_TRUE(Polygon::ContainsPoint(ring, {0, 0}, FillRule::NonZero));
    EXPECT_TRUE(Polygon::ContainsPoint(ring, {3, 0}, FillRule::EvenOdd));
    EXPECT_FALSE(Polygon::ContainsPoint(ring, {5, 0}, FillRule::NonZero));
}

TEST(Polygon, Bounds) {
    Rect b = Polygon::Bounds(testshapes::LShape());
    EXPECT_EQ(b.Min(), Vec2(0, 0));
    EXPECT_EQ(b.Max(), Vec2(4, 4));
    Rect all = Polygon::Bounds(std::vector<PolygonPath>{kSquareCcw, {{-1, 5}, {0, 5}, {0, 6}}});
    EXPECT_EQ(all.Min(), Vec2(-1, 0));
    EXPECT_EQ(all.Max(), Vec2(2, 6));
}

// The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
struct ShapeCase {
    const char* name;
    PolygonPath poly;
    bool simple, convex;
};

class PolygonShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PolygonShapes, SimpleAndConvexClassification) {
    const auto& c = GetParam();
    EXPECT_EQ(Polygon::IsSimple(c.poly), c.simple);
    EXPECT_EQ(Polygon::IsConvex(c.poly), c.convex);
}

// Touching counts as not simple: RepeatedVertex visits (1, 1) twice and EdgeFoldsBack retraces
// part of its first edge. The pentagram turns the same way at each corner, so a convexity check by
// turn direction alone would accept it.
INSTANTIATE_TEST_SUITE_P(
    Table, PolygonShapes,
    ::testing::Values(
        ShapeCase{"Square", kSquareCcw, true, true},
        ShapeCase{"ClockwiseSquare", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true, true},
        ShapeCase{"SquareWithStraightVertex", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true, true},
        ShapeCase{"LShape", testshapes::LShape(), true, false},
        ShapeCase{"Bowtie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false, false},
        ShapeCase{"Pentagram",
                  {{0, 2}, {1.2f, -1.6f}, {-1.9f, 0.6f}, {1.9f, 0.6f}, {-1.2f, -1.6f}},
                  false,
                  false},
        ShapeCase{"RepeatedVertex", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, false, false},
        ShapeCase{"TwoPoints", {{0, 0}, {1, 0}}, false, false},
        ShapeCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, false, false},
        ShapeCase{"EdgeFoldsBack", {{0, 0}, {3, 0}, {1, 0}, {1, 2}}, false, false},
        ShapeCase{"Star", testshapes::Star(5, 2, 0.8f), true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polygon, CleanedDropsRepeatsAndStraightVertices) {
    // Holds a doubled start, a closing copy of it, and (1, 0) on the straight edge to (2, 0).
    // Seven points shrink to four corners.
    PolygonPath p = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    PolygonPath c = Polygon::Cleaned(p);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FLOAT_EQ(Polygon::Area(c), 4.f);
}

}  // namespace
}  // namespace engine
