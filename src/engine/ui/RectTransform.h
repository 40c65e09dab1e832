#pragma once
// Interface transform: a rectangle placed inside its parent's rectangle by anchors, an
// anchored position, a size delta and a pivot. Units are canvas units (the canvas is
// 1080 x 1920 reference units, scaled to the window).
// The pivot sits at the anchor reference point (the anchors' box lerped by the pivot) plus
// anchoredPosition plus localPosition; localPosition stays zero unless code moves the object
// by world position. Re-parent interface objects with SetParent(parent, false): keeping the
// world position would fold the old anchoring into localPosition.
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
  public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle in local space (pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return {rect().width, rect().height}; }
    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    // Stretch to fill the parent (anchors 0..1, no offsets).
    void StretchToParent();
    Affine LocalMatrix() const override;
    // Corners in world (canvas) space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 out[4]) const;
    bool ContainsWorldPoint(Vec2 p) const;

  private:
    Rect ParentRect() const;
};

// Creates an interface object with a RectTransform.
GameObject* CreateUIObject(const std::string& name, Transform* parent);

}  // namespace engine
