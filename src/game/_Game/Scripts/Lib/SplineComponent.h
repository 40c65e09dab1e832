#pragma once
// A curve placed in the scene: an engine::Spline in this object's local space, answered in
// world space (the object's transform applied), so lengths and distances are world units.
// Used for the loading screen's curve and usable by any other path that a scene places.
//
// Lifetime: a component; the world-space copy is rebuilt lazily when the transform or the
// curve changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/spline/Spline.h"

namespace game {

class SplineComponent : public engine::Component {
  public:
    void SetSpline(engine::Spline localSpline);
    const engine::Spline& localSpline() const { return local_; }

    // Length of the whole curve (percent 0 to 1), in world units.
    float Length() const;
    // World position at `percent` (clamped to 0..1), z = 0.
    engine::Vec3 PositionAt(float percent) const;
    // Percent reached by travelling `distance` world units forward from `startPercent`,
    // clamped to 1.
    float PercentAfter(float startPercent, float distance) const;
    const engine::Spline& WorldSpline() const;

  private:
    engine::Spline local_;
    mutable engine::Spline world_;
    mutable engine::Affine worldMatrix_{};
    mutable bool worldValid_ = false;
};

}  // namespace game
