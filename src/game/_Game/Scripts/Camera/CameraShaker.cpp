/*
 * Plays one shake request as two separate ShakeTweens on the same transform, one writing its
 * position and one its rotation. The static call does nothing when the singleton has no instance.
 */
#include "game/_Game/Scripts/Camera/CameraShaker.h"

#include <memory>

#include "engine/core/Transform.h"
#include "game/_Game/Scripts/Camera/ShakeTween.h"

namespace game {

void CameraShaker::Shake(float duration, float strength) {
    if (CameraShaker* shaker = Instance()) shaker->OnShake(duration, strength);
}

void CameraShaker::OnShake(float duration, float strength) {
    engine::Ref<engine::Transform> t(transform());
    ShakeTween::Start(
        t.Id(), [t] { return t ? t->position() : engine::Vec3{}; },
        [t](engine::Vec3 v) {
            if (t) t->set_position(v);
        },
        duration, strength, kVibrato, kRandomness, /*fadeOut=*/true);
    // The world is seen face-on, so a rotation shake turns about z only.
    ShakeTween::Start(
        t.Id(),
        [t] {
            // The angle travels in x because the tween works on vectors; the setter below reads
            // the same component back.
            return engine::Vec3{t ? t->rotation() : 0.f, 0, 0};
        },
        [t](engine::Vec3 v) {
            if (t) t->set_rotation(v.x);
        },
        duration, strength, kVibrato, kRandomness, /*fadeOut=*/true);
}

}  // namespace game
