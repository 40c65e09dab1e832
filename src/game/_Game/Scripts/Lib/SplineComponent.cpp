/*
 * Answers curve queries in world space through one lazily built copy. Each query passes through
 * WorldSpline, which compares the current transform matrix with the one used last and rebuilds
 * only on a difference.
 */
#include "game/_Game/Scripts/Lib/SplineComponent.h"

#include "engine/core/Transform.h"

namespace game {
namespace {
bool Same(const engine::Affine& x, const engine::Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

void SplineComponent::SetSpline(engine::Spline localSpline) {
    local_ = std::move(localSpline);
    // A new curve leaves the matrix unchanged, so only this flag forces the rebuild.
    worldValid_ = false;
}

const engine::Spline& SplineComponent::WorldSpline() const {
    const engine::Affine m = transform() ? transform()->LocalToWorldMatrix() : engine::Affine{};
    if (!worldValid_ || !Same(m, worldMatrix_)) {
        world_ = local_.Transformed(m);
        worldMatrix_ = m;
        worldValid_ = true;
    }
    // The reference points at the cache, whose contents change with the next rebuild.
    return world_;
}

float SplineComponent::Length() const {
    return WorldSpline().Length();
}

engine::Vec3 SplineComponent::PositionAt(float percent) const {
    const engine::Vec2 p = WorldSpline().PositionAt(percent);
    return {p.x, p.y, 0};
}

float SplineComponent::PercentAfter(float startPercent, float distance) const {
    return WorldSpline().PercentAfter(startPercent, distance);
}

}  // namespace game
