/*
 * Runs the decomposition on several outlines and judges the pieces by geometry, without fixing
 * which pieces come out. The fixture decomposes its outline anew for each test with default
 * options, and the parameterised tests check shape limits, tiling, size balance and the spread of
 * pieces over the area. Separate tests then set the vertex limit, cell size and fill rule, and try
 * inputs that have no area. Areas and containment come from the Polygon helpers, so the checks
 * lean on those too.
 */
#include "engine/physics2d/ConvexDecomposition.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics2d/support/Shapes.h"

namespace engine {
namespace {

// The name becomes part of the test name and must be unique and alphanumeric. With two paths, the
// second must be a hole inside the first, as the area check below subtracts it.
struct Outline {
    const char* name;
    std::vector<PolygonPath> paths;
};

std::vector<Outline> Outlines() {
    using namespace testshapes;
    return {{"L", {LShape()}},
            {"Star", {Star(5, 2, 0.8f)}},
            {"Crescent", {Crescent()}},
            {"Circle", {Circle({0, 0}, 3, 64)}},
            {"ClockwiseCircleFarAway", {[] {
                 auto c = Circle({250, -80}, 0.5f, 40);
                 std::reverse(c.begin(), c.end());
                 return c;
             }()}},
            {"Ring", {Circle({0, 0}, 3, 48), Circle({0.3f, 0}, 1.5f, 32)}}};
}

class Decomposition : public ::testing::TestWithParam<Outline> {
  protected:
    void SetUp() override {
        pieces = ConvexDecomposition::Decompose(GetParam().paths, ConvexDecompositionOptions{});
    }
    std::vector<PolygonPath> pieces;
};

TEST_P(Decomposition, PiecesAreConvexAndSmall) {
    ASSERT_FALSE(pieces.empty());
    for (auto& p : pieces) {
        EXPECT_LE(p.size(), 8u);
        EXPECT_GE(p.size(), 3u);
        EXPECT_TRUE(Polygon::IsConvex(p));
        EXPECT_TRUE(Polygon::IsCounterClockwise(p));
    }
}

// The pieces tile the outline: sampled points inside the outline lie in exactly one piece,
// points outside in none. This checks coverage and overlap independently of areas.
TEST_P(Decomposition, PiecesTileTheOutline) {
    const auto& paths = GetParam().paths;
    Rect b = Polygon::Bounds(paths);
    int wrong = 0, inside = 0;
    // The largest index gives 119.637 / 121, about 0.989 of the width, so samples stay within the
    // bounds.
    const int n = 120;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Irrational offsets keep samples off grid lines and piece edges.
            Vec2 p{b.x + b.width * (i + 0.5f + 0.137f) / (n + 1),
                   b.y + b.height * (j + 0.5f + 0.291f) / (n + 1)};
            bool in = Polygon::ContainsPoint(paths, p, FillRule::EvenOdd);
            int hits = 0;
            for (auto& piece : pieces) hits += Polygon::ContainsPoint(piece, p);
            inside += in;
            // A gap, an overlap and a piece outside the outline each count as one wrong sample.
            wrong += hits != (in ? 1 : 0);
        }
    // Requires enough inside samples for the ratio to mean something, then allows 0.5% misplaced,
    // such as 50 in 10000.
    EXPECT_GT(inside, 1000);
    EXPECT_LE(wrong, inside / 200) << wrong << " of " << inside << " samples misplaced";

    float outlineArea = 0;
    for (auto& p : paths) outlineArea += Polygon::SignedArea(Polygon::CounterClockwise(p));
    // The loop turns every path counter-clockwise and so adds the hole's area; with two paths the
    // difference replaces that sum.
    if (paths.size() == 2) outlineArea = Polygon::Area(paths[0]) - Polygon::Area(paths[1]);
    float sum = 0;
    for (auto& p : pieces) sum += Polygon::Area(p);
    EXPECT_NEAR(sum, outlineArea, outlineArea * 0.005f);
}

TEST_P(Decomposition, PieceSizesAreBalanced) {
    float mn = 1e30f, mx = 0;
    for (auto& p : pieces) {
        mn = std::min(mn, Polygon::Area(p));
        mx = std::max(mx, Polygon::Area(p));
    }
    // If the smallest piece has area 0.25, the largest must stay below 1.5.
    EXPECT_LT(mx / mn, 6.f) << pieces.size() << " pieces, " << mn << " .. " << mx;
    EXPECT_GE(pieces.size(), 8u);  // about the target of 16, never a handful of giants
    EXPECT_LE(pieces.size(), 64u);
}

// Coverage counts pieces: rubbing the half of the region left of its area-median line must
// cover about half of them (judged by bounds centre, as the colouring does).
TEST_P(Decomposition, HalfTheAreaHoldsAboutHalfThePieces) {
    const auto& paths = GetParam().paths;
    Rect b = Polygon::Bounds(paths);
    std::vector<float> xs;
    for (int j = 0; j < 200; ++j)
        for (int i = 0; i < 200; ++i) {
            Vec2 p{b.x + b.width * (i + 0.5f) / 200, b.y + b.height * (j + 0.5f) / 200};
            if (Polygon::ContainsPoint(paths, p)) xs.push_back(p.x);
        }
    // The samples are evenly spaced, so the median of their x values splits the area in half.
    // nth_element places that one value without sorting the rest.
    std::nth_element(xs.begin(), xs.begin() + long(xs.size() / 2), xs.end());
    float median = xs[xs.size() / 2];
    int left = 0;
    for (auto& p : pieces) left += Polygon::Bounds(p).Center().x < median;
    float share = float(left) / float(pieces.size());
    // With 16 pieces, 6 to 10 may lie on the left.
    EXPECT_NEAR(share, 0.5f, 0.15f) << left << " of " << pieces.size();
}

INSTANTIATE_TEST_SUITE_P(Shapes, Decomposition, ::testing::ValuesIn(Outlines()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexDecomposition, VertexLimitIsHonoured) {
    for (int maxVertices : {3, 4, 6}) {
        auto pieces =
            ConvexDecomposition::Decompose(testshapes::Circle({0, 0}, 2, 50), maxVertices);
        // The area sum shows that the limit is met by cutting further, not by leaving parts out.
        float sum = 0;
        for (auto& p : pieces) {
            EXPECT_LE(int(p.size()), maxVertices);
            EXPECT_TRUE(Polygon::IsConvex(p));
            sum += Polygon::Area(p);
        }
        EXPECT_NEAR(sum, Polygon::Area(testshapes::Circle({0, 0}, 2, 50)), 0.01f);
    }
}

TEST(ConvexDecomposition, ConvexOutlineAndExplicitCellSize) {
    // A unit square with a cell as big as itself stays one piece; a cell of 0.5 gives four.
    PolygonPath square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ConvexDecompositionOptions one;
    one.targetPieces = 1;
    EXPECT_EQ(ConvexDecomposition::Decompose({square}, one).size(), 1u);
    ConvexDecompositionOptions quarters;
    quarters.cellSize = 0.5f;
    auto q = ConvexDecomposition::Decompose({square}, quarters);
    ASSERT_EQ(q.size(), 4u);
    for (auto& p : q) EXPECT_NEAR(Polygon::Area(p), 0.25f, 1e-5f);
}

TEST(ConvexDecomposition, DegenerateInputsGiveNoPieces) {
    // In order: no points, two points, three points on one line, and a coordinate that is not a
    // number.
    EXPECT_TRUE(ConvexDecomposition::Decompose(PolygonPath{}).empty());
    EXPECT_TRUE(ConvexDecomposition::Decompose(PolygonPath{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(ConvexDecomposition::Decompose(PolygonPath{{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(ConvexDecomposition::Decompose(PolygonPath{{0, 0}, {1, 0}, {NAN, 1}}).empty());
}

TEST(ConvexDecomposition, SelfIntersectingOutlineFollowsTheFillRule) {
    // A bow-tie: two triangles of area 1 each whichever rule applies.
    PolygonPath bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // The outline crosses itself at (1, 1), which is not one of its points. Its two loops wind in
    // opposite directions and their signed areas cancel to 0, so a sum of 2 shows that both were
    // kept.
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        ConvexDecompositionOptions o;
        o.fillRule = rule;
        float sum = 0;
        for (auto& p : ConvexDecomposition::Decompose({bowtie}, o)) sum += Polygon::Area(p);
        EXPECT_NEAR(sum, 2.f, 1e-4f);
    }
    // A pentagram: even-odd leaves the centre pentagon empty, non-zero fills it.
    PolygonPath star = {{0, 2}, {1.2f, -1.6f}, {-1.9f, 0.6f}, {1.9f, 0.6f}, {-1.2f, -1.6f}};
    ConvexDecompositionOptions eo, nz;
    // The centre is wound twice, an even count, which is why only the non-zero rule keeps it.
    nz.fillRule = FillRule::NonZero;
    float a = 0, b = 0;
    for (auto& p : ConvexDecomposition::Decompose({star}, eo)) a += Polygon::Area(p);
    for (auto& p : ConvexDecomposition::Decompose({star}, nz)) b += Polygon::Area(p);
    EXPECT_GT(b, a * 1.2f);
}

}  // namespace
}  // namespace engine
