#pragma once
// Outlines of known area shared by the physics2d tests and the geometry benchmark.
#include <cmath>
#include <vector>

#include "engine/physics2d/Polygon.h"

namespace engine::testshapes {

inline PolygonPath Circle(Vec2 c, float r, int n) {
    PolygonPath p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

inline PolygonPath LShape() {
    return {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
}

inline PolygonPath Star(int points, float outer, float inner) {
    PolygonPath p;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi / 2 + kPi * i / points;
        float r = i % 2 == 0 ? outer : inner;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Disc of radius 2 at the origin minus a disc of radius 1.8 at (0.8, 0): a crescent opening
// to the right, with horns meeting at about 29°.
inline PolygonPath Crescent(int segmentsPerCircle = 48) {
    const float r1 = 2, r2 = 1.8f, d = 0.8f;
    float ix = (r1 * r1 - r2 * r2 + d * d) / (2 * d), iy = std::sqrt(r1 * r1 - ix * ix);
    float a0 = std::atan2(iy, ix), a1 = 2 * kPi - a0;
    float b0 = std::atan2(-iy, ix - d) + 2 * kPi, b1 = std::atan2(iy, ix - d);
    PolygonPath p;
    int n1 = int(std::ceil((a1 - a0) / (2 * kPi) * segmentsPerCircle));
    for (int i = 0; i <= n1; ++i) {
        float a = a0 + (a1 - a0) * i / n1;
        p.push_back({r1 * std::cos(a), r1 * std::sin(a)});
    }
    int n2 = int(std::ceil((b0 - b1) / (2 * kPi) * segmentsPerCircle));
    for (int i = 1; i < n2; ++i) {
        float b = b0 + (b1 - b0) * i / n2;
        p.push_back({d + r2 * std::cos(b), r2 * std::sin(b)});
    }
    return p;
}

// A wobbly blob with `n` vertices, concave in places, for benchmarks and stress tests.
inline PolygonPath Blob(int n, float radius) {
    PolygonPath p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        float r = radius * (1 + 0.25f * std::sin(5 * a) + 0.1f * std::cos(13 * a));
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

}  // namespace engine::testshapes
