#pragma once
// PenControl: the pen's holder in a level. It parks the pen beside the picture, presses its
// tip onto the drawing point, tilts it while it moves, colours it and swaps its skin when
// another pen is selected. During tracing the holder rides on the current stroke's moving
// point; during colouring the colouring phase moves it.
//
// `tfPencil` is the child that carries the skin; its local position when the holder starts is
// the rest offset (`cachedPosChild`), the holder's world position then is the parking place
// (`cachedPos`), both kept for the level's life. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/_Game/Scripts/Gameplay/Pen/Pen.h"

namespace game {

class PenControl : public engine::Component {
  public:
    engine::Ref<engine::Transform> tfPencil;
    engine::Vec3 cachedPosChild{};
    engine::Vec3 cachedPos{};
    // A tilt may start: set when a press-in has finished.
    bool canRotate = false;
    engine::Ref<Pen> pen;
    engine::Color color{0, 0, 0, 1};
    engine::Vec3 _lastPosition{};
    float _threshold = 0.05f;

    // Press: the tip goes onto the point in 0.1 s; with `enableRotate` and a finished
    // press-in since the last tilt, the pen tilts to -5 degrees, or back to 0 when tilted.
    void StartMove(bool enableRotate);
    // Release: tweens on tfPencil stop, the tip goes back to the rest offset in 0.1 s.
    void EndMove();
    // Colouring tilt: +-3 degrees over 0.5 s after the holder moved at least _threshold.
    void DragPaint();
    // Back to the parking place in 0.5 s.
    void HidePen();
    void SetColorPen(engine::Color color);
    // Shows the selected pen of the profile (nothing when its id is not in the catalogue).
    void UpdatePen();

    void Awake() override;
    void Start() override;

  private:
    void CacheRest();
    bool cached_ = false;
};

}  // namespace game
