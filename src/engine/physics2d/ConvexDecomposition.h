#pragma once
// Splits an outline into convex pieces of bounded vertex count and similar area. Coverage of a
// colour region counts pieces, so the pieces must be comparable in size: the outline is cut by
// a grid whose cell area is the outline's area over a target piece count, each cell's part is
// split into convex pieces, and slivers are merged into neighbours wherever the union stays
// convex. The pieces tile the outline exactly (up to float rounding of the vertices).
#include <vector>

#include "engine/physics2d/Polygon.h"

namespace engine {

struct ConvexDecompositionOptions {
    int maxVertices = 8;  // at least 3
    // Number of pieces aimed at for the outline's area (the grid cell is area / target).
    int targetPieces = 16;
    // Grid cell edge in outline units; when > 0 it replaces the target piece count.
    float cellSize = 0;
    // Pieces smaller than this share of a grid cell are merged into a neighbour when possible.
    float sliverRatio = 0.45f;
    FillRule fillRule = FillRule::EvenOdd;
    bool operator==(const ConvexDecompositionOptions&) const = default;
};

class ConvexDecomposition {
  public:
    // Convex, counter-clockwise pieces of at most `maxVertices` vertices. Self-intersections
    // are resolved by the fill rule; empty or zero-area outlines give no pieces, and paths with
    // non-finite vertices are ignored (with a warning).
    static std::vector<PolygonPath> Decompose(const PolygonPath& outline, int maxVertices = 8);
    // Several paths (outlines and holes, combined by `options.fillRule`).
    static std::vector<PolygonPath> Decompose(const std::vector<PolygonPath>& paths,
                                              const ConvexDecompositionOptions& options);

  private:
    static std::vector<PolygonPath> DecomposeFinite(const std::vector<PolygonPath>& paths,
                                                    const ConvexDecompositionOptions& options);
};

}  // namespace engine
