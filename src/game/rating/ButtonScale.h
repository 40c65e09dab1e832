#pragma once
// KX::Rate::ButtonScale: press feedback of a button. While the pointer is held on the button
// its target grows to the pressed scale (1.1) and shrinks back to the normal scale (1.0) on
// release, at _scaleSpeed scale units per second of real time (the game's time scale does not
// slow it). The pointer hooks can be called by an input source; without one, Update follows
// the sibling Button's pressed state (the event system presses and releases it).
//
// Lifetime: a component on the button's object; its tween dies with it. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game::KX::Rate {

class ButtonScale : public engine::Component {
  public:
    engine::Ref<engine::Transform> _tfTarget;
    engine::Vec2 _scaleValue{1.0f, 1.1f};  // x: normal, y: pressed
    float _scaleSpeed = 1.0f;
    bool _playSound = true;  // not used
    bool _isDown = false;
    engine::TweenPtr _tween;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnPointerDown();
    void OnPointerUp();
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerClick() {}

  private:
    void ScaleTo(float target);
    void ScaleUp() { ScaleTo(_scaleValue.y); }
    void ScaleDown() { ScaleTo(_scaleValue.x); }
    bool buttonWasPressed_ = false;
};

}  // namespace game::KX::Rate
