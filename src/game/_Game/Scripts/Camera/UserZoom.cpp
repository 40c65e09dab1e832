#include "game/_Game/Scripts/Camera/UserZoom.h"

#include <algorithm>

namespace game {

using engine::Rect;
using engine::Vec2;

namespace {

// Factors this close to 1 count as 1, so a zoom out by wheel notches lands on the framing.
constexpr float kSnap = 1e-3f;

Rect Union(Rect a, Rect b) {
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                        {std::max(a.Max().x, b.Max().x), std::max(a.Max().y, b.Max().y)});
}

// The centre coordinate that keeps a half-extent `half` inside [lo, lo + length].
float ClampCentre(float c, float half, float lo, float length) {
    const float min = lo + half, max = lo + length - half;
    return min > max ? lo + length * 0.5f : std::clamp(c, min, max);
}

}  // namespace

Rect UserZoom::RectOf(CameraView v) const {
    const float h = v.size, w = v.size * aspect_;
    return {v.centre.x - w, v.centre.y - h, 2 * w, 2 * h};
}

void UserZoom::Frame(CameraView framing, float aspect, Rect picture) {
    framing_ = framing;
    aspect_ = aspect > 0 ? aspect : 1.f;
    const Rect own = RectOf(framing);
    allowed_ = picture.width > 0 && picture.height > 0 ? Union(picture, own) : own;
    Clamp();
}

CameraView UserZoom::View() const {
    return {framing_.centre + offset_, framing_.size / factor_};
}

void UserZoom::ZoomAbout(Vec2 anchor, float newFactor) {
    newFactor = std::clamp(newFactor, 1.f, kMaxFactor);
    if (newFactor <= 1.f + kSnap) {
        Reset();
        return;
    }
    // The anchor keeps its place in the view: its distance from the centre scales with the
    // view's size.
    const Vec2 centre = framing_.centre + offset_;
    const Vec2 moved = anchor + (centre - anchor) * (factor_ / newFactor);
    factor_ = newFactor;
    offset_ = moved - framing_.centre;
    Clamp();
}

void UserZoom::Pan(Vec2 shift) {
    if (!IsActive()) return;
    offset_ = offset_ + shift;
    Clamp();
}

void UserZoom::Reset() {
    factor_ = 1.f;
    offset_ = {};
}

void UserZoom::Clamp() {
    if (!IsActive()) {
        offset_ = {};
        return;
    }
    const CameraView v = View();
    const float h = v.size, w = v.size * aspect_;
    const Vec2 c{ClampCentre(v.centre.x, w, allowed_.x, allowed_.width),
                 ClampCentre(v.centre.y, h, allowed_.y, allowed_.height)};
    offset_ = c - framing_.centre;
}

}  // namespace game
