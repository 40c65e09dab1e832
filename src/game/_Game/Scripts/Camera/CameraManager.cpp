/*
 * Moves, sizes and zooms the main and UI cameras as a pair. The two calls that take a duration
 * drop the player's zoom, then either tween both cameras or set them directly. ZoomAtScreen and
 * PanByScreen change userZoom_ between two ApplyUserZoom calls: the first takes up what the game
 * has done to the main camera, the second writes the result. LateUpdate repeats that step, and
 * framing_, written_ and zoomWritten_ let it tell the game's changes from its own.
 */
#include "game/_Game/Scripts/Camera/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

engine::TweenPtr DOOrthoSize(engine::Camera* cam, float size, float duration) {
    return engine::Tweens::ToOn<float, engine::Camera>(
        cam, [](engine::Camera* c) { return c->orthographicSize; },
        [](engine::Camera* c, float v) { c->orthographicSize = v; }, size, duration);
}

// The completion goes on the UI camera's tween; without one it still fires after `duration`.
void Finish(const engine::TweenPtr& uiTween, float duration, std::function<void()> done) {
    if (!done) return;
    if (uiTween) {
        uiTween->OnComplete(std::move(done));
    } else {
        engine::Tweens::DelayedCall(duration, std::move(done));
    }
}

}  // namespace

engine::Camera* CameraManager::MainCamera() const {
    if (engine::Camera* c = _cameraMain.Get()) return c;
    return engine::Camera::main();
}

CameraManager* CameraManager::SetPositionTwoCam(engine::Vec3 position, float duration,
                                                std::function<void()> onCompleted) {
    ResetUserZoom();
    engine::Camera* main = MainCamera();
    engine::Camera* ui = _cameraUi.Get();
    if (duration != 0) {
        if (main) engine::Tweens::DOMove(main->transform(), position, duration);
        engine::TweenPtr uiTween =
            ui ? engine::Tweens::DOMove(ui->transform(), position, duration) : nullptr;
        Finish(uiTween, duration, std::move(onCompleted));
    } else {
        if (main) main->transform()->set_position(position);
        if (ui) ui->transform()->set_position(position);
        if (onCompleted) onCompleted();
    }
    return this;
}

CameraManager* CameraManager::SetOrthographicSizeTwoCam(float size, float duration,
                                                        std::function<void()> onCompleted) {
    ResetUserZoom();
    engine::Camera* main = MainCamera();
    engine::Camera* ui = _cameraUi.Get();
    if (duration != 0) {
        if (main) DOOrthoSize(main, size, duration);
        engine::TweenPtr uiTween = ui ? DOOrthoSize(ui, size, duration) : nullptr;
        Finish(uiTween, duration, std::move(onCompleted));
    } else {
        if (main) main->orthographicSize = size;
        if (ui) ui->orthographicSize = size;
        if (onCompleted) onCompleted();
    }
    return this;
}

void CameraManager::ActiveLevelCamera(bool active) {
    if (engine::Camera* c = _levelCamera.Get()) c->gameObject()->SetActive(active);
}

void CameraManager::SetViewportTwoCam(engine::Rect viewport) {
    if (engine::Camera* main = MainCamera()) main->viewportRect = viewport;
    if (engine::Camera* ui = _cameraUi.Get()) ui->viewportRect = viewport;
}

void CameraManager::WriteView(CameraView view) {
    for (engine::Camera* cam : {MainCamera(), _cameraUi.Get()}) {
        if (!cam) continue;
        // Each camera keeps its own depth, as a view holds only a centre and a size.
        const float z = cam->transform()->position().z;
        cam->transform()->set_position({view.centre.x, view.centre.y, z});
        cam->orthographicSize = view.size;
    }
}

void CameraManager::ApplyUserZoom() {
    engine::Camera* main = MainCamera();
    if (!main) return;
    const CameraView now{main->transform()->position().xy(), main->orthographicSize};
    // After a write the main camera shows the zoomed view, so it counts as new framing only if
    // something else changed it. If a framing of size 5 was written as 2.5, reading 2.5 keeps 5,
    // while reading 4 makes 4 the framing. Without this the zoom would be applied on top of
    // itself.
    if (!zoomWritten_ || !(now == written_)) framing_ = now;
    userZoom_.Frame(framing_, main->aspect(), zoomArea_);
    if (!userZoom_.IsActive()) {
        // Zoomed out by the player: the cameras go back to the framing they were given.
        if (zoomWritten_) WriteView(framing_);
        zoomWritten_ = false;
        return;
    }
    written_ = userZoom_.View();
    WriteView(written_);
    zoomWritten_ = true;
}

void CameraManager::ZoomAtScreen(engine::Vec2 screen, float change) {
    engine::Camera* main = MainCamera();
    // The negated test also turns away NaN, which a test for change <= 0 would let through.
    if (!main || !(change > 0)) return;
    // Brings the view up to date first, so the anchor is measured in the view the zoom starts
    // from.
    ApplyUserZoom();
    const engine::Vec3 anchor = main->ScreenToWorldPoint({screen.x, screen.y, 0});
    userZoom_.ZoomAbout(anchor.xy(), userZoom_.factor() * change);
    ApplyUserZoom();
}

void CameraManager::PanByScreen(engine::Vec2 screenDelta) {
    engine::Camera* main = MainCamera();
    if (!main) return;
    ApplyUserZoom();
    // The view is twice orthographicSize high: size 5 on 1000 pixels gives 0.01 units a pixel, so
    // a drag of 50 pixels to the right pans by -0.5.
    const float worldPerPixel = 2.f * main->orthographicSize / float(main->pixelHeight());
    userZoom_.Pan(-screenDelta * worldPerPixel);
    ApplyUserZoom();
}

void CameraManager::ResetUserZoom() {
    // zoomWritten_ is checked too, because the cameras may still show a zoomed view after the zoom
    // itself has become inactive.
    if (!userZoom_.IsActive() && !zoomWritten_) return;
    userZoom_.Reset();
    ApplyUserZoom();
}

}  // namespace game
