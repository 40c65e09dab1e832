#pragma once
// Clips the drawing of this object's children (and hit tests on them) to its RectTransform,
// e.g. the viewport of a scroll view.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
