#pragma once
// PenDropEffect: a pen picture that falls to a random height. On start and on PlayAnimation it
// tweens its own local Y to a whole number in [-525, -325) over 5.8 s (default easing).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

class PenDropEffect : public engine::Component {
  public:
    static constexpr int kMinY = -525;
    static constexpr int kMaxYExclusive = -325;
    static constexpr float kDuration = 5.8f;

    engine::Ref<engine::RectTransform> _rectTransform;

    void Awake() override;
    void Start() override;
    void PlayAnimation();
};

}  // namespace game
