/*
 * Turns a region's outline into convex child colliders and counts those the pen has come near.
 * GenCollider builds the pieces, from a cut made ahead on the worker when it still fits, otherwise
 * by cutting on the spot. CoverUnderPen and the DisableCollider overloads then raise currentCount,
 * with a piece's own active flag serving as its "not covered yet" mark. GenCollider sets
 * polygonsCount but leaves currentCount alone, so starting a fresh count is up to
 * ResetCurrentCount.
 */
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void PolygonControl::GenCollider(engine::PolygonCollider2D* polygonCollider) {
    polygonColliders.clear();
    // A second generation must not leave the old pieces behind as live colliders.
    // the first generation has no old pieces
    if (engine::GameObject* old = polygonContainer.Get()) engine::DestroyImmediate(old);

    // For a region at (3, 2) the container gets local position (-3, -2) and lands on the world
    // origin. This relies on the region and its parents having no rotation or scale.
    engine::GameObject* container = engine::GameObject::Create("PolygonContainer", transform());
    // The shapes come in world coordinates; a container at the world origin lets them serve
    // as the pieces' local coordinates unchanged.
    container->transform()->set_localPosition(-transform()->position());
    polygonContainer = container;

    physicsShape.clear();
    if (polygonCollider) {
        std::vector<engine::PolygonPath> outline = polygonCollider->WorldPaths();
        // The outline is compared in world coordinates, so a region that moved since the cut was
        // started is cut again here. When both match, get() blocks until the worker has finished.
        if (prepared_ && prepared_->outline == outline &&
            prepared_->options == decompositionOptions)
            physicsShape = prepared_->shapes.get();
        else
            physicsShape = engine::PolygonCollider2D::ConvexShapesOf(outline, decompositionOptions);
    }
    // Dropped whether it was used or not: a prepared cut serves at most one generation.
    prepared_.reset();

    for (size_t i = 0; i < physicsShape.size(); ++i) {
        vertexBuffer_.clear();
        vertexBuffer_.insert(vertexBuffer_.end(), physicsShape[i].begin(), physicsShape[i].end());
        engine::GameObject* piece =
            engine::GameObject::Create("Collider " + std::to_string(i), container->transform());
        piece->transform()->set_localPosition({0, 0, 0});
        auto* collider = piece->AddComponent<engine::PolygonCollider2D>();
        collider->SetPath(0, vertexBuffer_);
        polygonColliders.emplace_back(collider);
    }
    polygonsCount = static_cast<float>(polygonColliders.size());
}

void PolygonControl::PrepareShapes() {
    engine::PolygonCollider2D* outline = parentPolygonCollider.Get();
    if (!outline) return;
    // When no cut can be started, an earlier prepared one stays; GenCollider's comparison decides
    // whether it still applies.
    if (auto p = CutInBackground(outline->WorldPaths(), decompositionOptions))
        prepared_ = std::move(*p);
}

std::optional<PolygonControl::PreparedShapes> PolygonControl::CutInBackground(
    std::vector<engine::PolygonPath> outline, const engine::ConvexDecompositionOptions& options) {
    if (!engine::Engine::Exists()) return std::nullopt;
    // An outline the decomposition would warn about is cut where the warning belongs.
    for (const auto& path : outline)
        for (const Vec2& v : path)
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) return std::nullopt;
    // The outline stays in the result for GenCollider to compare with, while the worker's lambda
    // takes its own copy, so the two threads share no path data.
    PreparedShapes p{std::move(outline), options, {}};
    p.shapes = engine::Engine::Instance().worker().Run([paths = p.outline, options] {
        return engine::PolygonCollider2D::ConvexShapesOf(paths, options);
    });
    return p;
}

bool PolygonControl::PreparedShapes::Ready() const {
    // The zero wait polls without blocking. A result with no cut attached counts as ready, so
    // polling it cannot go on for ever.
    return !shapes.valid() || shapes.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void PolygonControl::GenCollider() {
    GenCollider(parentPolygonCollider.Get());
}

void PolygonControl::SetActive(bool isActive) {
    if (auto* outline =
            engine::ExpectAlive(parentPolygonCollider, "PolygonControl.parentPolygonCollider"))
        outline->set_enabled(isActive);
    // Only the container is switched; the pieces keep their own flags, so covered ones are still
    // covered when it comes back.
    if (auto* container = engine::ExpectAlive(polygonContainer, "PolygonControl.polygonContainer"))
        container->SetActive(isActive);
}

// Passing true also revives covered pieces, which can then be counted again; pair it with
// ResetCurrentCount or the ratio can exceed 1.
void PolygonControl::SetActiveAllChildPolygon(bool isActive) {
    for (auto& ref : polygonColliders)
        // pieces go only with the region's container
        if (auto* piece = ref.Get()) piece->gameObject()->SetActive(isActive);
}

void PolygonControl::DisableCollider(Vec2 point) {
    for (auto& ref : polygonColliders) {
        // pieces go only with the region's container
        engine::PolygonCollider2D* piece = ref.Get();
        if (!piece || !piece->gameObject()->activeSelf()) continue;
        // Bounds centres, not containment: cheap enough to run on every frame of a drag.
        const Vec2 centre = piece->bounds().Center();
        // With the default radius 1.2, a pen at (3, 1) covers a piece centred on (2, 1), at
        // distance 1; at exactly 1.2 it does not.
        if (Vec2::Distance(centre, point) < _minDistance) {
            currentCount += 1;
            piece->gameObject()->SetActive(false);
        }
    }
}

void PolygonControl::DisableCollider(engine::PolygonCollider2D* collider) {
    if (!collider) return;
    for (auto& ref : polygonColliders) {
        // The search proves that the collider is one of this region's pieces; a foreign one
        // changes neither the count nor its own state.
        if (ref.Get() != collider) continue;
        if (!collider->gameObject()->activeSelf()) return;
        currentCount += 1;
        collider->gameObject()->SetActive(false);
        return;
    }
}

Vec3 PolygonControl::GetCenterPosition() const {
    const engine::PolygonCollider2D* outline =
        engine::ExpectAlive(parentPolygonCollider, "PolygonControl.parentPolygonCollider");
    if (!outline) return {};
    const Vec2 c = outline->bounds().Center();
    return {c.x, c.y, 0};
}

Vec3 PolygonControl::GetPositionOfIndexPolygonCollider(int index) const {
    if (index < 0 || index >= static_cast<int>(polygonColliders.size())) {
        engine::Log::Error("Out of index list polygon !");
        return {};
    }
    // pieces go only with the region's container
    const engine::PolygonCollider2D* piece = polygonColliders[index].Get();
    if (!piece) return {};
    const auto& points = piece->GetPath(0);
    Vec2 mean{};
    for (const Vec2& p : points) mean += p;
    // Points (0,0), (3,0), (0,3) have the mean (1, 1), giving the local anchor (0.89, 1.276). An
    // empty path keeps a zero mean, so only the offset remains.
    if (!points.empty()) mean = mean / static_cast<float>(points.size());
    const Vec3 local{mean.x - 0.11f, mean.y + 0.276f, 0};
    return piece->transform()->TransformPoint(local);
}

bool PolygonControl::CoverUnderPen(engine::Vec2 pen) {
    engine::Collider2D* outline =
        engine::ExpectAlive(parentPolygonCollider, "PolygonControl.parentPolygonCollider");
    if (!outline) return false;
    // Every hit is looked through because pieces and other colliders can lie over the outline at
    // the same point. True means the pen is on the region, even if no piece was near enough to be
    // covered.
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(pen)) {
        if (hit != outline) continue;
        DisableCollider(pen);
        return true;
    }
    return false;
}

}  // namespace game
