/*
 * Turns locally stored paths into world-space polygons and answers overlap, bounds and
 * convex-piece queries on them. WorldPaths transforms the vertices afresh on each call, so queries
 * follow the current transform. The point test, circle test and decomposition share the even-odd
 * rule, which keeps them agreed on what is a hole.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void PolygonCollider2D::set_pathCount(int count) {
    // A negative count acts as zero and drops every path.
    paths_.resize(size_t(std::max(0, count)));
}

const PolygonPath& PolygonCollider2D::GetPath(int index) const {
    static const PolygonPath kEmpty;
    return index >= 0 && index < pathCount() ? paths_[size_t(index)] : kEmpty;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    if (index >= pathCount()) paths_.resize(size_t(index) + 1);
    paths_[size_t(index)] = std::move(points);
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (auto& p : paths_) n += int(p.size());
    return n;
}

std::vector<PolygonPath> PolygonCollider2D::WorldPaths() const {
    Affine m = LocalToWorld();
    std::vector<PolygonPath> out;
    out.reserve(paths_.size());
    for (auto& p : paths_) {
        PolygonPath w;
        w.reserve(p.size());
        for (auto v : p) w.push_back(m.Apply(v));
        out.push_back(std::move(w));
    }
    return out;
}

std::vector<PolygonPath> PolygonCollider2D::CreateConvexShapes(
    const ConvexDecompositionOptions& options) const {
    return ConvexShapesOf(WorldPaths(), options);
}

std::vector<PolygonPath> PolygonCollider2D::ConvexShapesOf(
    const std::vector<PolygonPath>& worldPaths, ConvexDecompositionOptions options) {
    options.fillRule = FillRule::EvenOdd;  // the same rule as the point test
    return ConvexDecomposition::Decompose(worldPaths, options);
}

bool PolygonCollider2D::OverlapPoint(Vec2 worldPoint) const {
    // Tested in world space: a transform with zero scale has no inverse.
    return Polygon::ContainsPoint(WorldPaths(), worldPoint, FillRule::EvenOdd);
}

namespace {
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    // Coincident ends leave t at 0, avoiding a division by zero. For a (0,0), b (4,0) and p (6,0),
    // t is 24/16 = 1.5, clamped to 1, so the distance is 2.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return Vec2::Distance(p, a + ab * t);
}
}  // namespace

bool PolygonCollider2D::OverlapCircle(Vec2 worldCentre, float radius) const {
    auto paths = WorldPaths();
    if (Polygon::ContainsPoint(paths, worldCentre, FillRule::EvenOdd)) return true;
    // Starting j at the last vertex covers the closing edge. For an empty path j wraps round, but
    // the size check ends the loop before p[j] is read.
    for (auto& p : paths)
        for (size_t i = 0, j = p.size() - 1; p.size() >= 2 && i < p.size(); j = i++)
            if (DistanceToSegment(worldCentre, p[j], p[i]) <= radius) return true;
    return false;
}

Rect PolygonCollider2D::bounds() const {
    if (GetTotalPointCount() == 0) {
        // With no vertices, the box sits at the transformed local origin.
        Vec2 at = LocalToWorld().Apply({0, 0});
        return {at.x, at.y, 0, 0};
    }
    return Polygon::Bounds(WorldPaths());
}

}  // namespace engine
