#pragma once
// The pop animation of a button: the button appears from nothing shortly after it starts,
// and bounces on every click. Put it on the button's object (it listens to that object's
// Button). `curve` is kept for the layout but does not shape the motion.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace game {

class ButtonAnim : public engine::Component {
  public:
    // Points (time, value) of an easing curve; unused by the animation.
    std::vector<engine::Vec2> curve;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The click bounce; the object's Button calls it, so may anything else that clicks it.
    void OnPointerClick();

  private:
    engine::Subscription clickListener_;
};

}  // namespace game
