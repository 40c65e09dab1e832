#pragma once
// PolygonControl: measures how much of a colour region the pen has covered. The region's
// outline (parentPolygonCollider) is cut once into convex pieces of similar size; each piece is
// a child collider under a generated "PolygonContainer" object. A piece counts as covered when
// the pen comes closer than the cover radius (_minDistance) to the centre of the piece's world
// bounds; covered pieces are deactivated, so each counts once. The coverage ratio is
// currentCount / polygonsCount (NaN, hence never "complete", when the outline gave no piece).
//
// Shared by the colouring phase of a level and the layers of album pictures. Lifetime: a
// component on the region's outline object; the pieces live under it and die with it.
// Main thread only.
#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics2d/ConvexDecomposition.h"
#include "engine/physics2d/Polygon.h"

namespace engine {
class PolygonCollider2D;
}

namespace game {

class PolygonControl : public engine::Component {
  public:
    engine::Ref<engine::PolygonCollider2D> parentPolygonCollider;
    // The convex shapes last reported for the outline (world coordinates).
    std::vector<engine::PolygonPath> physicsShape;
    std::vector<engine::Ref<engine::PolygonCollider2D>> polygonColliders;
    float polygonsCount = 0;
    float currentCount = 0;
    engine::Ref<engine::GameObject> polygonContainer;
    float _minDistance = 1.2f;
    // How the outline is cut (authored with the region): the piece size decides how evenly
    // rubbing fills the ratio.
    engine::ConvexDecompositionOptions decompositionOptions;

    // Replaces the pieces with the convex decomposition of `polygonCollider` (the old
    // container, if any, is destroyed). Pieces are named "Collider 0", "Collider 1", ...
    void GenCollider(engine::PolygonCollider2D* polygonCollider);
    void GenCollider();
    // Starts cutting the outline, as it stands now, on the engine's worker. A later
    // GenCollider whose outline and options are still the same takes those pieces (waiting
    // for them if need be) instead of cutting on the main thread: the same pieces, sooner.
    void PrepareShapes();

    // An outline being cut on the engine's worker, for a GenCollider to take.
    struct PreparedShapes {
        std::vector<engine::PolygonPath> outline;  // world coordinates
        engine::ConvexDecompositionOptions options;
        std::shared_future<std::vector<engine::PolygonPath>> shapes;
        bool Ready() const;
    };
    // Starts cutting `outline` on the engine's worker. Nothing without an engine, or for an
    // outline with a non-finite point (the main thread's cut is where that is reported).
    static std::optional<PreparedShapes> CutInBackground(
        std::vector<engine::PolygonPath> outline,
        const engine::ConvexDecompositionOptions& options);
    // Pieces cut ahead, before this control existed; GenCollider takes them as it would take
    // its own PrepareShapes.
    void UsePreparedShapes(PreparedShapes prepared) { prepared_ = std::move(prepared); }
    // Outline collider enabled and piece container active together.
    void SetActive(bool isActive);
    void SetActiveAllChildPolygon(bool isActive);
    // Covers every still-active piece whose bounds centre lies strictly closer than
    // _minDistance to `point` (planar distance).
    void DisableCollider(engine::Vec2 point);
    // Covers `collider` when it is one of the pieces (and not covered yet).
    void DisableCollider(engine::PolygonCollider2D* collider);
    // The pen at `pen` over the outline: covers the pieces near it (DisableCollider) and
    // returns true; elsewhere returns false and covers nothing. A zero-length ray hits where
    // it starts, so the test is a point query at the pen itself.
    bool CoverUnderPen(engine::Vec2 pen);
    // Centre of the outline's world bounds (the origin without an outline).
    engine::Vec3 GetCenterPosition() const;
    // A pen anchor inside piece `index`: mean of its points plus (-0.11, 0.276), in world
    // space. Past the end: the error "Out of index list polygon !" and the zero vector.
    engine::Vec3 GetPositionOfIndexPolygonCollider(int index) const;
    float CountPercent() const { return currentCount / polygonsCount; }
    void ResetCurrentCount() { currentCount = 0; }
    void SetMinDistance(float minDistance) { _minDistance = minDistance; }

    // Decomposition options for an outline of `area` square world units: pieces of about
    // 0.9 units across, at most 64 of them for very large regions. Inline: the level loader's
    // fuzz harness splits regions as the game does without the rest of this class.
    static engine::ConvexDecompositionOptions OptionsForArea(float area) {
        engine::ConvexDecompositionOptions o;
        o.maxVertices = 8;
        constexpr float kPieceEdge = 0.9f;
        constexpr float kMaxPieces = 64.f;
        o.cellSize = std::max(kPieceEdge, std::sqrt(std::max(area, 0.f) / kMaxPieces));
        return o;
    }

  private:
    std::vector<engine::Vec2> vertexBuffer_;
    std::optional<PreparedShapes> prepared_;
};

}  // namespace game
