#pragma once
// Orthographic camera: orthographicSize is half the visible height in world units. Cameras
// draw in depth order; one with a targetTexture draws into that texture instead of the screen,
// when Render() is called (a capture), not in every frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    bool orthographic = true;
    float orthographicSize = 5.f;
    float depth = 0;
    Color backgroundColor{1, 1, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    unsigned cullingMask = 0xFFFFFFFFu;  // bit per object layer
    RenderTexturePtr targetTexture;
    Rect viewportRect{0, 0, 1, 1};

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Screen pixels (bottom-left origin) <-> world. z is kept.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Rect WorldViewRect() const;
    // Draws this camera into its target (its render texture, or nothing without one) right
    // now, outside the frame's render pass; used to capture a picture on demand.
    void Render();

    // The enabled camera tagged "MainCamera" (or the first camera); nullptr when none.
    static Camera* main();
    static std::vector<Camera*> allCameras();
};

}  // namespace engine
