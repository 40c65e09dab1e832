/*
 * Scrolls the content by shifting its anchoredPosition in response to drags, wheel steps and the
 * fling left over after a drag. Each of these moves the content by an amount in viewport units,
 * clamps it and then reports the new position. BeginDrag() must come first, since Drag() and
 * EndDrag() do nothing without it. LateUpdate() advances the fling, and clamps even when nothing
 * moves, so content that was resized meanwhile is brought back into range.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Content bounds in the viewport's local space.
Rect ContentInView(RectTransform* content, RectTransform* view) {
    Vec2 c[4];
    content->GetWorldCorners(c);
    Affine inv = view->LocalToWorldMatrix().Inverse();
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    // All four corners are needed: under a relative rotation the result is the box that encloses
    // the content.
    for (auto& p : c) {
        Vec2 q = inv.Apply(p);
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    return Rect::MinMax(mn, mx);
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Offset (in viewport units) that brings the content back inside the allowed range.
Vec2 ScrollRect::Overshoot() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cb = ContentInView(c, v), vb = v->rect();
    Vec2 d{};
    if (horizontal) {
        if (cb.width <= vb.width)
            d.x = vb.x - cb.x;  // short content rests at the left
        else if (cb.x > vb.x)
            d.x = vb.x - cb.x;
        else if (cb.x + cb.width < vb.x + vb.width)
            d.x = (vb.x + vb.width) - (cb.x + cb.width);
    }
    // Take a view from -400 to 400 and content 2000 high. With its top at 350 the result is 50,
    // which lifts it until the tops meet; with its top at 1700 the bottom is at -300 and the
    // result is -100.
    if (vertical) {
        float ctop = cb.y + cb.height, vtop = vb.y + vb.height;
        if (cb.height <= vb.height)
            d.y = vtop - ctop;  // short content rests at the top
        else if (ctop < vtop)
            d.y = vtop - ctop;
        else if (cb.y > vb.y)
            d.y = vb.y - cb.y;
    }
    return d;
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Viewport-space delta into the content parent's space.
    RectTransform* v = View();
    // The step goes through world space because the viewport and the content's parent may differ
    // in scale or rotation. It is transformed as a vector, so their positions do not enter into
    // it.
    Vec2 world = v->LocalToWorldMatrix().ApplyVector(delta);
    Vec2 local =
        c->parent() ? c->parent()->LocalToWorldMatrix().Inverse().ApplyVector(world) : world;
    c->anchoredPosition += local;
}

void ScrollRect::Scroll(float notches) {
    if (notches == 0 || dragging_) return;
    // A wheel step replaces a running fling instead of adding to it.
    velocity = {};
    // Wheel away from the user shows what lies above (or left): the content moves down.
    const float d = -notches * kWheelStep;
    // One notch away from the user gives d = -160, so the content moves 160 down, or 160 right in
    // a view that is only horizontal. With both axes on, the wheel moves the vertical one.
    MoveContent({horizontal && !vertical ? -d : 0, vertical ? d : 0});
    Clamp();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
    Vec2 d = Overshoot();
    if (d.x != 0 || d.y != 0) {
        MoveContent(d);
        // Only the axis that reached its end loses its speed, so a diagonal fling carries on along
        // the other.
        if (d.x != 0) velocity.x = 0;
        if (d.y != 0) velocity.y = 0;
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {0, 1};
    Rect cb = ContentInView(c, v), vb = v->rect();
    // An axis whose content fits the view keeps these values, which match its resting place at the
    // left and the top.
    Vec2 n{0, 1};
    if (cb.width > vb.width) n.x = mathf::Clamp01((vb.x - cb.x) / (cb.width - vb.width));
    // With a view 800 high starting at -400 and content 2000 high starting at -1000, this is 600 /
    // 1200 = 0.5.
    if (cb.height > vb.height) n.y = mathf::Clamp01((vb.y - cb.y) / (cb.height - vb.height));
    return n;
}

void ScrollRect::set_normalizedPosition(Vec2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect cb = ContentInView(c, v), vb = v->rect();
    Vec2 d{};
    // Inverts normalizedPosition() and moves by the difference from the current place. An axis
    // that is switched off or whose content fits is left alone.
    if (horizontal && cb.width > vb.width)
        d.x = (vb.x - mathf::Clamp01(p.x) * (cb.width - vb.width)) - cb.x;
    if (vertical && cb.height > vb.height)
        d.y = (vb.y - mathf::Clamp01(p.y) * (cb.height - vb.height)) - cb.y;
    MoveContent(d);
    velocity = {};
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::ToView(Vec2 canvasPoint) const {
    RectTransform* v = View();
    return v ? v->LocalToWorldMatrix().Inverse().Apply(canvasPoint) : canvasPoint;
}

void ScrollRect::BeginDrag(Vec2 canvasPoint) {
    dragging_ = true;
    lastPoint_ = ToView(canvasPoint);
    dragVelocity_ = {};
    velocity = {};
}

void ScrollRect::Drag(Vec2 canvasPoint) {
    if (!dragging_) return;
    Vec2 p = ToView(canvasPoint);
    Vec2 d = p - lastPoint_;
    // The last point follows the pointer even where Clamp() takes the move back, so turning round
    // at an end moves the content at once.
    lastPoint_ = p;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveContent(d);
    // The lower bound keeps the division below finite when a frame reports no elapsed time.
    float dt = std::max(Time::unscaledDeltaTime(), 1e-4f);
    // Smoothed so that one uneven frame does not decide the fling speed.
    dragVelocity_ = Vec2::Lerp(dragVelocity_, d / dt, 0.5f);
    Clamp();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // The fling speed is handed over only here, so LateUpdate() has nothing to add while the
    // pointer still holds the content.
    velocity = inertia ? dragVelocity_ : Vec2{};
}

void ScrollRect::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    if (!dragging_ && (velocity.x != 0 || velocity.y != 0)) {
        // The power makes the decay independent of the frame rate: at 0.135 a frame of 1/60 s
        // keeps about 0.967 of the speed, and 60 of them keep 0.135.
        velocity = velocity * std::pow(decelerationRate, dt);
        // The decay alone only approaches zero, so speeds below one unit per second are cut off to
        // end the fling and its callbacks.
        if (velocity.Length() < 1.f) velocity = {};
        MoveContent(velocity * dt);
        Clamp();
        onValueChanged.Invoke(normalizedPosition());
    } else {
        Clamp();
    }
}

}  // namespace engine
