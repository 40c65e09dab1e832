#pragma once
// Stateless utilities over polygons given as vertex lists (implicitly closed: the last vertex
// connects back to the first, which is not repeated). World space is y-up, so a positive
// signed area means counter-clockwise order.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using PolygonPath = std::vector<Vec2>;

// How several paths (outer outlines and holes) decide what is inside.
enum class FillRule { EvenOdd, NonZero };

class Polygon {
  public:
    static float SignedArea(const PolygonPath& poly);
    static float Area(const PolygonPath& poly) { return std::fabs(SignedArea(poly)); }
    static bool IsCounterClockwise(const PolygonPath& poly) { return SignedArea(poly) > 0; }
    // Reverses in place when the order is clockwise; returns the (possibly reversed) path.
    static PolygonPath CounterClockwise(PolygonPath poly);

    // Even-odd crossing test; points exactly on an edge may land either side.
    static bool ContainsPoint(const PolygonPath& poly, Vec2 p);
    static bool ContainsPoint(const std::vector<PolygonPath>& paths, Vec2 p,
                              FillRule rule = FillRule::EvenOdd);

    // Box of all vertices; a zero rect at the origin for an empty path.
    static Rect Bounds(const PolygonPath& poly);
    static Rect Bounds(const std::vector<PolygonPath>& paths);

    // At least three distinct vertices and no two edges meet except neighbours at their
    // shared vertex (so no self-intersection, no repeated vertex, no zero area).
    static bool IsSimple(const PolygonPath& poly);
    // Convex in either orientation; collinear vertices allowed; false below three vertices.
    static bool IsConvex(const PolygonPath& poly);
    // Area centroid; the vertex mean when the area is (near) zero.
    static Vec2 Centroid(const PolygonPath& poly);
    // Drops repeated vertices (closer than `epsilon`) and vertices on a straight line between
    // their neighbours.
    static PolygonPath Cleaned(const PolygonPath& poly, float epsilon = 1e-6f);
};

}  // namespace engine
