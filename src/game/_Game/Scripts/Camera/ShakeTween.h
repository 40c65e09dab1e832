#pragma once
// A shake as a tween: the value jumps between random offsets around its start, reversing
// direction (within `randomness` degrees) `vibrato` times a second, with the reach fading to
// nothing by the end, where it is back at the start. Offsets are drawn from engine::Random
// when the tween is made, so a seeded run shakes the same way every time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/tween/Tween.h"

namespace game {

class ShakeTween : public engine::Tween {
  public:
    // Offsets in the xy plane for a position shake; for a rotation shake only x is used.
    ShakeTween(std::function<engine::Vec3()> get, std::function<void(engine::Vec3)> set,
               float duration, float strength, int vibrato, float randomness, bool fadeOut);

    // Made, aimed at `target` (it ends quietly when that is destroyed) and started.
    static std::shared_ptr<ShakeTween> Start(engine::ObjectId target,
                                             std::function<engine::Vec3()> get,
                                             std::function<void(engine::Vec3)> set, float duration,
                                             float strength, int vibrato, float randomness,
                                             bool fadeOut);

    const std::vector<engine::Vec3>& offsets() const { return offsets_; }

  protected:
    void Begin() override;
    void Apply(float t, int loop) override;

  private:
    std::function<engine::Vec3()> get_;
    std::function<void(engine::Vec3)> set_;
    std::vector<engine::Vec3> offsets_;  // waypoints after the start; the last is zero
    engine::Vec3 start_;
};

}  // namespace game
