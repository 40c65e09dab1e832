/*
 * Builds tweens that take one value of an interface or rendering object to a target over a
 * duration. Each function gives ToOn a getter, a setter, the end value and the duration, and
 * returns the tween. Positions, sizes and single numbers are tweened directly; whole colours go
 * through ColorTween, which tweens a progress and does the blending itself.
 */
#include "engine/ui/UITweens.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace engine::Tweens {
namespace {
// Colour tweens run a 0..1 progress and blend from the colour at start.
template <class T>
TweenPtr ColorTween(T* target, Color (*get)(T*), void (*set)(T*, Color), Color to, float d) {
    // Held by shared pointers because the setter lambda is not mutable, and so that copies of it
    // see the same start colour.
    auto from = std::make_shared<Color>();
    auto started = std::make_shared<bool>(false);
    return ToOn<float, T>(
        target, [](T*) { return 0.f; },
        [from, started, get, set, to](T* t, float k) {
            // The start colour is read at the first step, not when the tween is made, and then
            // kept. From 1 to 0 in a channel, k = 0.25 gives 0.75.
            if (!*started) {
                *from = get(t);
                *started = true;
            }
            set(t, Color::Lerp(*from, to, k));
        },
        1.f, d);
}
}  // namespace

// Writes alpha alone, whereas DOColor writes all four channels, so the two overwrite each other's
// alpha when run together on one graphic.
TweenPtr DOFade(Graphic* g, float a, float d) {
    return ToOn<float, Graphic>(
        g, [](Graphic* x) { return x->color.a; }, [](Graphic* x, float v) { x->color.a = v; }, a,
        d);
}
TweenPtr DOColor(Graphic* g, Color to, float d) {
    return ColorTween<Graphic>(
        g, [](Graphic* x) { return x->color; }, [](Graphic* x, Color c) { x->color = c; }, to, d);
}
TweenPtr DOFade(CanvasGroup* g, float a, float d) {
    return ToOn<float, CanvasGroup>(
        g, [](CanvasGroup* x) { return x->alpha; }, [](CanvasGroup* x, float v) { x->alpha = v; },
        a, d);
}
TweenPtr DOAnchorPos(RectTransform* rt, Vec2 to, float d) {
    return ToOn<Vec2, RectTransform>(
        rt, [](RectTransform* x) { return x->anchoredPosition; },
        [](RectTransform* x, Vec2 v) { x->anchoredPosition = v; }, to, d);
}
// Touches x only, so it can run beside DOAnchorPosY, but not beside DOAnchorPos, which writes
// both.
TweenPtr DOAnchorPosX(RectTransform* rt, float to, float d) {
    return ToOn<float, RectTransform>(
        rt, [](RectTransform* x) { return x->anchoredPosition.x; },
        [](RectTransform* x, float v) { x->anchoredPosition.x = v; }, to, d);
}
TweenPtr DOAnchorPosY(RectTransform* rt, float to, float d) {
    return ToOn<float, RectTransform>(
        rt, [](RectTransform* x) { return x->anchoredPosition.y; },
        [](RectTransform* x, float v) { x->anchoredPosition.y = v; }, to, d);
}
TweenPtr DOSizeDelta(RectTransform* rt, Vec2 to, float d) {
    return ToOn<Vec2, RectTransform>(
        rt, [](RectTransform* x) { return x->sizeDelta; },
        [](RectTransform* x, Vec2 v) { x->sizeDelta = v; }, to, d);
}
TweenPtr DOFillAmount(UIImage* img, float to, float d) {
    // Clamping in the setter keeps the fill within 0..1 even if the tweened value goes past it.
    return ToOn<float, UIImage>(
        img, [](UIImage* x) { return x->fillAmount; },
        [](UIImage* x, float v) { x->fillAmount = mathf::Clamp01(v); }, to, d);
}
TweenPtr DOFade(SpriteRenderer* r, float a, float d) {
    // The colour is read afresh at each step, so changes made meanwhile to the other channels
    // survive.
    return ToOn<float, SpriteRenderer>(
        r, [](SpriteRenderer* x) { return x->color().a; },
        [](SpriteRenderer* x, float v) { x->set_color(x->color().WithAlpha(v)); }, a, d);
}
TweenPtr DOColor(SpriteRenderer* r, Color to, float d) {
    return ColorTween<SpriteRenderer>(
        r, [](SpriteRenderer* x) { return x->color(); },
        [](SpriteRenderer* x, Color c) { x->set_color(c); }, to, d);
}
TweenPtr DOOrthoSize(Camera* c, float to, float d) {
    return ToOn<float, Camera>(
        c, [](Camera* x) { return x->orthographicSize; },
        [](Camera* x, float v) { x->orthographicSize = v; }, to, d);
}

}  // namespace engine::Tweens
