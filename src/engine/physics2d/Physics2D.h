#pragma once
// Scene queries over the colliders that take part (enabled, active, not being destroyed).
// Results that list several colliders are ordered by the world z of their objects, lowest
// first, and by creation order among equal z. A layer mask selects GameObject layers by bit.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

class Physics2D {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    // What queries use unless told otherwise: every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    int layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vec2 centre, float radius,
                                     int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius,
                                                     int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
