/*
 * Turns a button's held state into a scale animation on a target transform. Update compares the
 * sibling button's pressed flag with last frame's value and calls the down or up handler on each
 * change. Both handlers end in ScaleTo, which replaces the running tween, so one animation at a
 * time drives the target.
 */
#include "game/rating/ButtonScale.h"

#include <cmath>

#include "engine/core/ExpectAlive.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace game::KX::Rate {

void ButtonScale::Awake() {
    if (!_tfTarget) _tfTarget = transform();
    if (auto* t = engine::ExpectAlive(_tfTarget, "ButtonScale._tfTarget"))
        t->set_localScale(engine::Vec3::One() * _scaleValue.x);
}

void ButtonScale::Update() {
    const engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    const bool pressed = button->pressed();
    if (pressed && !buttonWasPressed_) OnPointerDown();
    if (!pressed && buttonWasPressed_) OnPointerUp();
    buttonWasPressed_ = pressed;
}

void ButtonScale::OnDestroy() {
    if (_tween) _tween->Kill();
}

void ButtonScale::OnPointerDown() {
    _isDown = true;
    ScaleUp();
}

void ButtonScale::OnPointerUp() {
    _isDown = false;
    ScaleDown();
}

void ButtonScale::OnPointerEnter() {
    if (_isDown) ScaleUp();
}

void ButtonScale::OnPointerExit() {
    if (_isDown) ScaleDown();
}

void ButtonScale::ScaleTo(float target) {
    if (_tween) _tween->Kill();
    engine::Transform* t = engine::ExpectAlive(_tfTarget, "ButtonScale._tfTarget");
    if (!t) return;
    const float speed = _scaleSpeed > 0 ? _scaleSpeed : 1.f;
    // Time follows the distance left: at speed 1, a release at scale 1.05 takes 0.05 s to reach
    // 1.0.
    const float duration = std::fabs(target - t->localScale().x) / speed;
    _tween = engine::Tweens::DOScale(t, target, duration)->SetUpdate(true);
}

}  // namespace game::KX::Rate
