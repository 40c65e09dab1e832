/*
 * Treats two colours as points in RGB space and compares their straight-line distance with an
 * inclusive tolerance. The 8-bit overload converts and delegates, so for both overloads
 * differences of 0.3 and 0.4 give 0.5.
 */
#include "game/_Game/Scripts/Lib/Color32Extensions.h"

#include <cmath>

namespace game {

bool Color32Extensions::IsColorSimilar(engine::Color color1, engine::Color color2,
                                       float tolerance) {
    const float dr = color1.r - color2.r, dg = color1.g - color2.g, db = color1.b - color2.b;
    return std::sqrt(dr * dr + dg * dg + db * db) <= tolerance;
}

bool Color32Extensions::IsColorSimilar(engine::Color32 color1, engine::Color32 color2,
                                       float tolerance) {
    return IsColorSimilar(color1.ToColor(), color2.ToColor(), tolerance);
}

}  // namespace game
