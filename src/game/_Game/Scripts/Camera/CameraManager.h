#pragma once
// Moves and zooms the main and the UI camera together, so both always show the same area,
// and shows or hides the level camera. A move with a duration runs as two tweens (default
// easing) that the cameras' destruction ends quietly; onCompleted runs once, when the UI
// camera's tween completes. A duration of 0 sets both at once and runs onCompleted at once.
// A new move does not cancel one that is running: both act.
//
// The player's zoom while colouring (UserZoom) sits on top of the game's framing: whatever a
// move or a tween sets on the main camera is taken as the framing, and both cameras show that
// framing zoomed (applied at once when the zoom changes and again after the frame's tweens).
// A new move by the game first drops the zoom, so its tweens start from the framing.
//
// The scene sets the three cameras; a missing main camera falls back to Camera::main(), and
// a move with neither camera still calls onCompleted after `duration`. Main thread only.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Camera/UserZoom.h"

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

    // The world rectangle the player's zoom may show (the picture being coloured).
    void SetUserZoomArea(engine::Rect picture) { zoomArea_ = picture; }
    // Multiplies the zoom factor by `change` about the world point under screen point `screen`.
    void ZoomAtScreen(engine::Vec2 screen, float change);
    // Drags the view by a pointer move of `screenDelta` pixels (the picture follows the pointer).
    void PanByScreen(engine::Vec2 screenDelta);
    // Both cameras back on the game's framing now.
    void ResetUserZoom();
    const UserZoom& userZoom() const { return userZoom_; }

    void LateUpdate() override { ApplyUserZoom(); }

  private:
    engine::Camera* MainCamera() const;
    void ApplyUserZoom();
    void WriteView(CameraView view);

    UserZoom userZoom_;
    engine::Rect zoomArea_{};
    CameraView framing_;
    // The view last written while zoomed: a main camera that shows anything else was moved by
    // the game, and what it shows is the new framing.
    CameraView written_;
    bool zoomWritten_ = false;
};

}  // namespace game
