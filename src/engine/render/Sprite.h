#pragma once
// A sprite: a rectangle of a shared texture with a pivot and a pixels-per-unit scale.
// Textures are immutable pixel buffers shared between sprites; loading happens once.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Image;

// Premultiplied 32-bit pixels owned by the renderer back end (opaque here).
class Texture {
  public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Alpha (0..1) at pixel x, y (top-left origin); 0 outside.
    virtual float AlphaAt(int x, int y) const = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;               // pixels inside the texture (x, y from top-left)
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of rect, from bottom-left
    float pixelsPerUnit = 100.f;
    // Size in world units.
    Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Bounds in local (sprite) space, pivot at the origin.
    Rect LocalBounds() const {
        Vec2 s = WorldSize();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
