#pragma once
// Tuning constants of the drawing code.
namespace game {

struct DataConfig {
    // Distance in world units, along a trace path's spline, between its generated points.
    static constexpr float minDistancePoint = 0.3f;
    // The speed a trace path sets for itself when it starts.
    static constexpr float speedPath = 4.1f;
    // The pen speed a paint region or a layered picture sets when it starts.
    static constexpr float speedPaint = 0.98f;
};

}  // namespace game
