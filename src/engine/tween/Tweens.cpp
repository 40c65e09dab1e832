/*
 * Builds tweens for transforms, delays, counters and sequences and registers each with the
 * engine's tween manager. Most transform functions share one pattern: a getter and a setter go to
 * ToOn, which holds the transform by Ref and tags the tween with its id, so that Kill and
 * IsTweening can find it by object. DelayedCall and DOPunchScale use small Tween subclasses
 * instead.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {

TweenPtr Register(TweenPtr t) {
    Engine::Instance().tweens().Add(t);
    return t;
}

std::shared_ptr<Sequence> NewSequence() {
    auto s = std::make_shared<Sequence>();
    // Replaces the OutQuad default, so the sequence's own progress is not eased.
    s->SetEase(Ease::Linear);
    Register(s);
    return s;
}

namespace {
// Carries only a duration. Apply does nothing, so the useful work is left to the completion
// callback.
class CallTween : public Tween {
  public:
    explicit CallTween(float d) { duration_ = d; }

  protected:
    void Apply(float, int) override {}
};
}  // namespace

// Sets no target, so the returned tween is the handle for cancelling the call.
TweenPtr DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto t = std::make_shared<CallTween>(delay);
    t->SetEase(Ease::Linear);
    t->SetUpdate(ignoreTimeScale);
    t->OnComplete(std::move(fn));
    Register(t);
    return t;
}

// Tweens a float and rounds it to the nearest int, halves away from zero: 2.5 is reported as 3.
// Floats hold every whole number only up to 16777216, so larger counts can lose their last digits.
TweenPtr Counter(int from, int to, float duration, std::function<void(int)> set) {
    auto t = To<float>([from] { return static_cast<float>(from); },
                       [set](float v) { set(static_cast<int>(std::lround(v))); },
                       static_cast<float>(to), duration);
    t->SetFrom(static_cast<float>(from));
    return t;
}

int Kill(const Object* target, bool complete) {
    return target ? Kill(target->Id(), complete) : 0;
}
int Kill(ObjectId target, bool complete) {
    return Engine::Instance().tweens().Kill(target, complete);
}
bool IsTweening(const Object* target) {
    return target && Engine::Instance().tweens().IsTweening(target->Id());
}

TweenPtr DOMove(Transform* t, Vec3 to, float d) {
    return ToOn<Vec3, Transform>(
        t, [](Transform* x) { return x->position(); },
        [](Transform* x, Vec3 v) { x->set_position(v); }, to, d);
}
TweenPtr DOMoveX(Transform* t, float to, float d) {
    return ToOn<float, Transform>(
        t, [](Transform* x) { return x->position().x; },
        [](Transform* x, float v) {
            // Reads the whole position again on each step and changes one axis, so a DOMoveY can
            // run on the same transform at the same time.
            auto p = x->position();
            p.x = v;
            x->set_position(p);
        },
        to, d);
}
TweenPtr DOMoveY(Transform* t, float to, float d) {
    return ToOn<float, Transform>(
        t, [](Transform* x) { return x->position().y; },
        [](Transform* x, float v) {
            auto p = x->position();
            p.y = v;
            x->set_position(p);
        },
        to, d);
}
TweenPtr DOLocalMove(Transform* t, Vec3 to, float d) {
    return ToOn<Vec3, Transform>(
        t, [](Transform* x) { return x->localPosition(); },
        [](Transform* x, Vec3 v) { x->set_localPosition(v); }, to, d);
}
TweenPtr DOLocalMoveX(Transform* t, float to, float d) {
    return ToOn<float, Transform>(
        t, [](Transform* x) { return x->localPosition().x; },
        [](Transform* x, float v) {
            auto p = x->localPosition();
            p.x = v;
            x->set_localPosition(p);
        },
        to, d);
}
TweenPtr DOLocalMoveY(Transform* t, float to, float d) {
    return ToOn<float, Transform>(
        t, [](Transform* x) { return x->localPosition().y; },
        [](Transform* x, float v) {
            auto p = x->localPosition();
            p.y = v;
            x->set_localPosition(p);
        },
        to, d);
}
TweenPtr DOScale(Transform* t, Vec3 to, float d) {
    return ToOn<Vec3, Transform>(
        t, [](Transform* x) { return x->localScale(); },
        [](Transform* x, Vec3 v) { x->set_localScale(v); }, to, d);
}
TweenPtr DOScale(Transform* t, float to, float d) {
    return DOScale(t, Vec3{to, to, to}, d);
}
TweenPtr DORotate(Transform* t, float to, float d) {
    return ToOn<float, Transform>(
        t, [](Transform* x) { return x->rotation(); },
        [](Transform* x, float v) { x->set_rotation(v); }, to, d);
}
TweenPtr DOLocalRotate(Transform* t, float to, float d) {
    return ToOn<float, Transform>(
        t, [](Transform* x) { return x->localRotation(); },
        [](Transform* x, float v) { x->set_localRotation(v); }, to, d);
}

namespace {
// Swings the scale around the value recorded in Begin. A vibrato below 1 is raised to 1, since 0
// would make the sine zero throughout and nothing would move.
class PunchScaleTween : public Tween {
  public:
    PunchScaleTween(Transform* t, Vec3 punch, float d, int vibrato)
        : ref_(t), punch_(punch), vibrato_(vibrato < 1 ? 1 : vibrato) {
        duration_ = d;
    }

  protected:
    void Begin() override {
        if (auto* t = ref_.Get()) start_ = t->localScale();
    }
    void Apply(float t, int) override {
        auto* tr = ref_.Get();
        if (!tr) return;
        // Damped oscillation that ends exactly at the start value.
        float k = std::sin(t * kPi * vibrato_ * 0.5f) * (1 - t);
        // With a vibrato of 10, k is 0.9 at t = 0.1, 0 at 0.2 and -0.7 at 0.3, so the swings
        // alternate in sign and shrink.
        tr->set_localScale(start_ + punch_ * k);
    }

  private:
    Ref<Transform> ref_;
    Vec3 punch_, start_;
    int vibrato_;
};
}  // namespace

TweenPtr DOPunchScale(Transform* t, Vec3 punch, float d, int vibrato) {
    auto tw = std::make_shared<PunchScaleTween>(t, punch, d, vibrato);
    // Linear, because Apply already shapes the motion from t.
    tw->SetEase(Ease::Linear);
    if (t) tw->SetTarget(t->Id());
    return Register(tw);
}

}  // namespace engine::Tweens
