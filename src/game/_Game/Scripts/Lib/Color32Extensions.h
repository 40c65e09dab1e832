#pragma once
// Colour comparison with a tolerance, used to grade whether a region got its right colour.
#include "engine/core/Math.h"

namespace game {

class Color32Extensions {
  public:
    // True when the Euclidean distance between the red, green and blue components (0..1) is
    // at most `tolerance`; alpha is ignored.
    static bool IsColorSimilar(engine::Color color1, engine::Color color2, float tolerance);
    // The same on 8-bit colours, measured in 0..1 units.
    static bool IsColorSimilar(engine::Color32 color1, engine::Color32 color2, float tolerance);
};

}  // namespace game
