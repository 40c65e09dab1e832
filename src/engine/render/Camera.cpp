/*
 * Converts between target pixels and world units for an orthographic view, and finds the cameras
 * in use. The target's size, scaled by viewportRect, gives the pixel size; its aspect gives the
 * visible world rectangle, and both point conversions interpolate linearly across that rectangle.
 * Nothing is cached, so a changed camera field takes effect at the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"

namespace engine {
namespace {
Vec2 TargetSize(const Camera& c) {
    if (c.targetTexture)
        return {static_cast<float>(c.targetTexture->width()),
                static_cast<float>(c.targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

int Camera::pixelWidth() const {
    // At least 1 pixel, so that aspect() and ScreenToWorldPoint() never divide by zero.
    return std::max(1, static_cast<int>(std::lround(TargetSize(*this).x * viewportRect.width)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(TargetSize(*this).y * viewportRect.height)));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Rect Camera::WorldViewRect() const {
    Vec2 c = transform() ? transform()->position().xy() : Vec2{};
    float h = orthographicSize, w = orthographicSize * aspect();
    return {c.x - w, c.y - h, 2 * w, 2 * h};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 full = TargetSize(*this);
    float vx = viewportRect.x * full.x, vy = viewportRect.y * full.y;
    Rect v = WorldViewRect();
    // With a full viewport on an 800 x 600 target and orthographicSize 5 at the origin, screen x
    // 600 gives u = 0.75, so world x is -6.67 + 0.75 * 13.33, about 3.33.
    float u = (screen.x - vx) / pixelWidth(), t = (screen.y - vy) / pixelHeight();
    return {v.x + u * v.width, v.y + t * v.height, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 full = TargetSize(*this);
    float vx = viewportRect.x * full.x, vy = viewportRect.y * full.y;
    Rect v = WorldViewRect();
    return {vx + (world.x - v.x) / v.width * pixelWidth(),
            vy + (world.y - v.y) / v.height * pixelHeight(), world.z};
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::Exists()) return out;
    for (auto* c : FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    return out;
}

Camera* Camera::main() {
    auto cams = allCameras();
    // The list holds enabled cameras only, so a disabled one is passed over even when tagged.
    for (auto* c : cams)
        if (c->gameObject()->tag() == "MainCamera") return c;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::Render() {
    SceneRenderer::RenderCameraNow(this);
}

}  // namespace engine
