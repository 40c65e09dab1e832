/*
 * Derives a canvas scale from the screen size and keeps root canvases fitted to the screen. The
 * canvas size and both point conversions rest on scaleFactor, which is worked out anew on each
 * call, so a resize is picked up by the next fit.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::scaleFactor() const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Blending logarithms lets opposite ratios cancel: width ratio 2 and height ratio 0.5 at an
    // even match give 2^0 = 1, where a plain average gives 1.25.
    float lw = std::log2(sw / referenceResolution.x), lh = std::log2(sh / referenceResolution.y);
    return std::exp2(mathf::Lerp(lw, lh, mathf::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::canvasSize() const {
    float s = scaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    return canvas * scaleFactor();
}

bool Canvas::isRootCanvas() const {
    const GameObject* p = gameObject() ? gameObject()->Parent() : nullptr;
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootOf(const Transform* t) {
    Canvas* root = nullptr;
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::FitToScreen() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !isRootCanvas()) return;
    Vec2 size = canvasSize();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->anchoredPosition = {0, 0};
    // With a centred pivot, this puts the bottom-left corner at the origin.
    rt->set_localPosition({size.x * 0.5f, size.y * 0.5f, 0});
    rt->set_localRotation(0);
    rt->set_localScale(Vec3::One());
}

void Canvas::Awake() {
    FitToScreen();
}

void Canvas::LateUpdate() {
    FitToScreen();
}

}  // namespace engine
