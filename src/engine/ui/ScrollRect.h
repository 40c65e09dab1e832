#pragma once
// Drag-to-scroll view: moves `content` (by its anchoredPosition) inside `viewport` (this
// object's rect when unset) with inertia, and keeps it clamped: content never leaves a gap
// at either end; content shorter than the view rests at the top (vertical) or left.
// Velocity is in viewport units per second and decays by decelerationRate per second.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false, vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    Vec2 velocity{};
    Event<Vec2> onValueChanged;
    // 0..1 per axis (0 = left/bottom).
    Vec2 normalizedPosition() const;
    void set_normalizedPosition(Vec2 p);
    bool dragging() const { return dragging_; }
    // Used by the event system.
    void BeginDrag(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void EndDrag();
    // A mouse wheel turned by `notches` (positive = away from the user) over the view: the
    // content moves by kWheelStep view units a notch, towards its start for positive notches.
    static constexpr float kWheelStep = 160.f;
    void Scroll(float notches);
    void LateUpdate() override;

  private:
    RectTransform* View() const;
    Vec2 Overshoot() const;
    void MoveContent(Vec2 viewDelta);
    Vec2 ToView(Vec2 canvasPoint) const;
    void Clamp();
    bool dragging_ = false;
    Vec2 lastPoint_{}, dragVelocity_{};
};

}  // namespace engine
