#pragma once
// PolygonCollider2D: one or more closed paths in local space. A point is inside when it is
// inside an odd number of paths (so a path lying within another is a hole, whatever its
// winding). Paths are copied in; the component owns them.
#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ConvexDecomposition.h"
#include "engine/physics2d/Polygon.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
  public:
    int pathCount() const { return int(paths_.size()); }
    // Grows with empty paths or drops the last ones.
    void set_pathCount(int count);
    // Path `index` (an empty path when out of range).
    const PolygonPath& GetPath(int index) const;
    // Sets path `index`, growing the path count when needed. Negative indices are ignored.
    void SetPath(int index, std::vector<Vec2> points);
    // Path 0, the common single-outline case.
    const PolygonPath& points() const { return GetPath(0); }
    void set_points(std::vector<Vec2> points) { SetPath(0, std::move(points)); }
    int GetTotalPointCount() const;

    // Paths with offset and world transform applied.
    std::vector<PolygonPath> WorldPaths() const;
    // Convex pieces of the whole outline in world coordinates (see ConvexDecomposition).
    std::vector<PolygonPath> CreateConvexShapes(
        const ConvexDecompositionOptions& options = {}) const;
    // What CreateConvexShapes gives for a collider whose WorldPaths() are `worldPaths`. A pure
    // function of its arguments: safe on any thread.
    static std::vector<PolygonPath> ConvexShapesOf(const std::vector<PolygonPath>& worldPaths,
                                                   ConvexDecompositionOptions options);

    bool OverlapPoint(Vec2 worldPoint) const override;
    bool OverlapCircle(Vec2 worldCentre, float radius) const override;
    Rect bounds() const override;

  private:
    std::vector<PolygonPath> paths_;
};

}  // namespace engine
