#include "game/_Game/Scripts/Camera/CameraManager.h"

#include "engine/core/ExpectAlive.h"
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
    // without its own camera the scene's main camera serves
    if (engine::Camera* c = _cameraMain.Get()) return c;
    return engine::Camera::main();
}

CameraManager* CameraManager::SetPositionTwoCam(engine::Vec3 position, float duration,
                                                std::function<void()> onCompleted) {
    engine::Camera* main = MainCamera();
    engine::Camera* ui = engine::ExpectAlive(_cameraUi, "CameraManager._cameraUi");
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
    engine::Camera* main = MainCamera();
    engine::Camera* ui = engine::ExpectAlive(_cameraUi, "CameraManager._cameraUi");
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
    if (engine::Camera* c = engine::ExpectAlive(_levelCamera, "CameraManager._levelCamera"))
        c->gameObject()->SetActive(active);
}

void CameraManager::SetViewportTwoCam(engine::Rect viewport) {
    if (engine::Camera* main = MainCamera()) main->viewportRect = viewport;
    if (engine::Camera* ui = engine::ExpectAlive(_cameraUi, "CameraManager._cameraUi"))
        ui->viewportRect = viewport;
}

}  // namespace game
