#pragma once
// Base of drawable interface elements. raycastTarget decides whether the element can be hit
// by the pointer (and so block what is behind it).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Product of the alphas of the CanvasGroups above (and on) this object.
    float GroupAlpha() const;
    // Whether a pointer ray may stop here: active, raycastTarget, every group above blocks.
    bool IsRaycastable() const;
};

}  // namespace engine
