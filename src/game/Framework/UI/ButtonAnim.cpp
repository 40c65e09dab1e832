#include "game/Framework/UI/ButtonAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace game {

namespace {
// Scales `t` to `first`, then to `second`. The second tween starts from the completion of the
// first, so it belongs to the transform as well and ends quietly with it.
void ScaleThen(engine::Transform* t, float first, float firstTime, float second, float secondTime) {
    engine::Ref<engine::Transform> ref(t);
    engine::Tweens::DOScale(t, first, firstTime)->OnComplete([ref, second, secondTime] {
        // the button may be destroyed while its first scale runs
        if (auto* tr = ref.Get()) engine::Tweens::DOScale(tr, second, secondTime);
    });
}
}  // namespace

void ButtonAnim::Awake() {
    transform()->set_localScale({0, 0, 0});
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<ButtonAnim> self(this);
        clickListener_ = button->onClick.Subscribe([self] {
            // the listener may outlive the animation component
            if (auto* a = self.Get()) a->OnPointerClick();
        });
    }
}

void ButtonAnim::Start() {
    engine::Ref<engine::Transform> ref(transform());
    auto call = engine::Tweens::DelayedCall(
        0.25f,
        [ref] {
            // the button may be destroyed during the delay
            if (auto* t = ref.Get()) ScaleThen(t, 1.2f, 0.5f, 1.f, 0.25f);
        },
        /*ignoreTimeScale=*/true);
    call->SetTarget(transform()->Id());
}

void ButtonAnim::OnDestroy() {
    clickListener_.Reset();
}

void ButtonAnim::OnPointerClick() {
    // Only tweens aimed at this component stop; the running scale tweens belong to the
    // transform and carry on, so a click during the entrance overlaps it.
    engine::Tweens::Kill(this);
    ScaleThen(transform(), 1.1f, 0.25f, 1.f, 0.125f);
}

}  // namespace game
