#pragma once
// PaintZoomGesture: the player's zoom gestures while a region is coloured, with the zoom switch
// on. The wheel zooms about the pointer (kWheelStep a notch), the right mouse button drags the
// view, two fingers pinch (zooming about their midpoint) and drag it; all of it moves the
// CameraManager's user zoom. A two-finger gesture takes the pointer from painting from the
// moment the second finger lands until every finger has lifted. The wheel and a right press
// over an interface element are left to the interface.
// Lifetime: a member of the PaintController; main thread only.
#include "engine/core/Math.h"

namespace game {

class PaintZoomGesture {
  public:
    static constexpr float kWheelStep = 1.25f;

    // One frame of input. True while a two-finger gesture holds the pointer: nothing is
    // painted this frame.
    bool Update(bool enabled);
    // Forgets a gesture in progress.
    void Cancel();

    // The zoom switch of the settings popup.
    static bool Enabled();
    // Both cameras back on the game's framing (nothing when there is no camera manager).
    static void ResetView();

  private:
    bool pinching_ = false;
    bool dragging_ = false;
    engine::Vec2 touches_[2]{};
    engine::Vec2 dragFrom_{};
};

}  // namespace game
