#pragma once
// Shakes the transform of its own object (usually a parent of the cameras): a position shake
// and a rotation shake of the same length that fade out and end where they started.
// Shakes are tweens aimed at the transform; they end quietly if the object is destroyed.
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class CameraShaker : public MonoSingleton<CameraShaker> {
  public:
    static constexpr int kVibrato = 10;         // direction changes per second
    static constexpr float kRandomness = 90.f;  // degrees of spread around the reversal

    // OnShake on the singleton.
    static void Shake(float duration, float strength);
    // `strength`: world units for the position, degrees for the rotation.
    void OnShake(float duration, float strength);
};

}  // namespace game
