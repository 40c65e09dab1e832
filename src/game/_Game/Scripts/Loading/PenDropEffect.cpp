/*
 * Drops an interface element to a random height. Awake caches the RectTransform that PlayAnimation
 * needs, Start plays the move once, and further calls pick a new height.
 */
#include "game/_Game/Scripts/Loading/PenDropEffect.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PenDropEffect::Awake() {
    _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (!_rectTransform)
        engine::Log::Warning("PenDropEffect on \"" + gameObject()->name() +
                             "\" needs an interface object (RectTransform); it will not move");
}

void PenDropEffect::Start() {
    PlayAnimation();
}

void PenDropEffect::PlayAnimation() {
    engine::RectTransform* rt = engine::ExpectAlive(_rectTransform, "PenDropEffect._rectTransform");
    if (!rt) return;
    // The upper bound is exclusive, so the result runs from -525 to -326.
    const int y = engine::Random::Range(kMinY, kMaxYExclusive);
    engine::Tweens::DOLocalMoveY(rt, static_cast<float>(y), kDuration);
}

}  // namespace game
