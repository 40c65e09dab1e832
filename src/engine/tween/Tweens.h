#pragma once
// Factory functions for tweens. Every tween starts on the next frame's tween pass, eases with
// OutQuad unless told otherwise and holds its target by id. Modules add their own DO*
// functions (UI, rendering) on top of To().
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

namespace Tweens {

TweenPtr Register(TweenPtr t);

template <class V>
std::shared_ptr<ValueTween<V>> To(std::function<V()> get, std::function<void(V)> set, V end,
                                  float duration) {
    auto t = std::make_shared<ValueTween<V>>(std::move(get), std::move(set), end, duration);
    Register(t);
    return t;
}

// A tween whose setter runs only while `target` lives.
template <class V, class T>
TweenPtr ToOn(T* target, std::function<V(T*)> get, std::function<void(T*, V)> set, V end,
              float duration) {
    Ref<T> ref(target);
    auto t = To<V>(
        [ref, get] {
            T* p = ref.Get();
            return p ? get(p) : V{};
        },
        [ref, set](V v) {
            if (T* p = ref.Get()) set(p, v);
        },
        end, duration);
    if (target) t->SetTarget(target->Id());
    return t;
}

std::shared_ptr<Sequence> NewSequence();
// Calls `fn` after `delay` seconds; killing the returned tween cancels the call.
TweenPtr DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
// An int counter from `from` to `to`, reported through `set`.
TweenPtr Counter(int from, int to, float duration, std::function<void(int)> set);

int Kill(const Object* target, bool complete = false);
int Kill(ObjectId target, bool complete = false);
bool IsTweening(const Object* target);

TweenPtr DOMove(Transform* t, Vec3 to, float duration);
TweenPtr DOMoveX(Transform* t, float to, float duration);
TweenPtr DOMoveY(Transform* t, float to, float duration);
TweenPtr DOLocalMove(Transform* t, Vec3 to, float duration);
TweenPtr DOLocalMoveX(Transform* t, float to, float duration);
TweenPtr DOLocalMoveY(Transform* t, float to, float duration);
TweenPtr DOScale(Transform* t, Vec3 to, float duration);
TweenPtr DOScale(Transform* t, float to, float duration);
TweenPtr DORotate(Transform* t, float toZDegrees, float duration);
TweenPtr DOLocalRotate(Transform* t, float toZDegrees, float duration);
// Punch: moves away by `punch` and springs back to the start value.
TweenPtr DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10);

}  // namespace Tweens
}  // namespace engine
