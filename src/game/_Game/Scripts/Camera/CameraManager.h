#pragma once
// Moves and zooms the main and the UI camera together, so both always show the same area,
// and shows or hides the level camera. A move with a duration runs as two tweens (default
// easing) that the cameras' destruction ends quietly; onCompleted runs once, when the UI
// camera's tween completes. A duration of 0 sets both at once and runs onCompleted at once.
// A new move does not cancel one that is running: both act.
//
// The scene sets the three cameras; a missing main camera falls back to Camera::main(), and
// a move with neither camera still calls onCompleted after `duration`. Main thread only.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class CameraManager : public MonoSingleton<CameraManager> {
  public:
    engine::Ref<engine::Camera> _cameraMain;
    engine::Ref<engine::Camera> _cameraUi;
    engine::Ref<engine::Camera> _levelCamera;

    // World position of both cameras.
    CameraManager* SetPositionTwoCam(engine::Vec3 position, float duration,
                                     std::function<void()> onCompleted = {});
    // Orthographic half-height of both cameras, in world units.
    CameraManager* SetOrthographicSizeTwoCam(float size, float duration,
                                             std::function<void()> onCompleted = {});
    void ActiveLevelCamera(bool active);
    // The part of the screen both cameras draw into (normalised, bottom-left origin).
    void SetViewportTwoCam(engine::Rect viewport);

  private:
    engine::Camera* MainCamera() const;
};

}  // namespace game
