#pragma once
// PaintContent: one colourable region of a level. It owns
//  - `mask`: an object with a SpriteMask shaped like the region; every stroke segment laid in
//    the region becomes its child and is clipped to it (strokes never spill out);
//  - `polygonControl`: the coverage measurer of the region's outline;
//  - the brush state while the player paints: the pen hangs under the generated "MovePoint",
//    which follows the pointer (under a mouse, at the press's distance from a finger),
//    smoothed by speedPen and kept inside [minPositionPaint, maxPositionPaint] (the area
//    the player sees).
// Painting lays at most one pooled PointColor segment per renderRate seconds (none while the
// pen stands still). When more than 80 % of the pieces are covered the in-game screen offers
// its confirm button once; confirming hides the region's strokes and tells the controller.
//
// States: prepared (OnInit) -> open (StartGame) -> painting -> awaiting confirmation -> done;
// Undo returns to prepared, Clear to open-looking with everything reset.
// Lifetime: a component under the level's object, created with the level template; the
// controller drives it on the main thread. Pooled strokes go back to the pool on Undo/Clear.
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"

namespace engine {
class Transform;
class SpriteMask;
}  // namespace engine

namespace game {

class PaintController;
class PenControl;

class PaintContent : public engine::Component {
  public:
    // Authored.
    float renderRate = 0.02f;
    int sortingLayer = 0;
    engine::Ref<PolygonControl> polygonControl;
    engine::Ref<engine::Transform> mask;

    // Run time.
    float targetTime = 0;
    engine::Color currentColor = engine::Color::White();
    engine::Ref<PaintController> paintController;
    engine::Ref<engine::Transform> movePoint;
    engine::Ref<engine::Transform> pen;
    bool isCompletedPaint = false;
    engine::Vec3 targetPoint{};
    float speedPen = 1.f;
    engine::Vec3 minPositionPaint{}, maxPositionPaint{};
    // Last hit test: touch over any collider, pen over this region's outline, touch point.
    std::tuple<bool, bool, engine::Vec3> data{false, false, engine::Vec3{}};
    engine::Vec2 offsetMouseDown{};
    bool isEnableMoving = false;
    engine::Vec3 endPoint{};

    void OnInit(PaintController* controller);
    // Moves the move point to the outline's centre and lets the pen glide under it (0.4 s).
    void SetPen(PenControl* penControl);
    // Opens the region: mask active, strokes continue from the move point, outline enabled.
    void StartGame();
    // Press: the move point's offset from the pointer (PressOffset), then the hit test.
    void OnMouseButtonDown();
    // Zero for a mouse (the tip sits under the pointer); the move point minus the pointer's
    // world point for a finger. Shared with every surface the pen colours.
    engine::Vec2 PressOffset(engine::PointerKind kind) const;
    static engine::Vec2 PressOffsetFor(engine::PointerKind kind, engine::Vec2 movePoint,
                                       engine::Vec2 pointer) {
        return kind == engine::PointerKind::Mouse ? engine::Vec2{} : movePoint - pointer;
    }
    void OnMouseButtonHold();
    void OnMouseButtonUp() { isEnableMoving = false; }
    // Hit test of the touch and of the pen; covers pieces near the pen as a side effect.
    std::tuple<bool, bool, engine::Vec3> CheckRaycastHitCollider();
    void UpdateBrushPaint(engine::Vec3 position);
    void CheckCompletePaint();
    void SetActiveConfirmPaint();
    void OnCompletePaint();
    // Both cameras frame the mask's sprite over 1 s with a margin of 2 units.
    void ZoomIn();
    void Clear();
    void Undo();
    void SetColorBrush(engine::Color color) { currentColor = color; }
    engine::Color GetCurrentColor() const { return currentColor; }
    void SetMinMaxPositionPen(engine::Vec3 minWorldPosition, engine::Vec3 maxWorldPosition);
    engine::Vec3 GetPosition(engine::Vec3 pos) const;

    // The orthographic size that frames a w x h area on a camera of the given pixel size:
    // h (or the height that shows all of w when the area is wider than the view) / 2 + 2.
    static float FramingSize(float w, float h, int pixelWidth, int pixelHeight);

    engine::SpriteMask* Mask() const;
    // The move point follows the finger while isEnableMoving.
    void Update() override;

  private:
    void DespawnStrokes();
    engine::Vec3 PenPosition() const;
};

}  // namespace game
