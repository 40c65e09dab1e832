#pragma once
// PathContent: one stroke of the tracing phase. Its curve is shown as a dotted guide (a pooled
// dot every 0.3 units from the start, a start marker and an end marker); while the player
// holds the pointer on the picture the stroke draws itself along the curve at `speedPath`
// (4.1 units/s) as a line added segment by segment, and `movePoint` (which carries the pen)
// rides along. At the end it reports completion once (`action`), plays the end-of-line sound
// and spawns a burst and a floating praise picture.
//
// Coordinates: `splinePath` is in the path object's local space; the line renderer, the
// guide and `movePoint` are children at identity, so curve positions are their local
// positions. `_data` (bounds for camera framing) is in world space, taken at OnInit.
// Lifetime: a component of the level template; pooled dots and markers go back on Clear().
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/Spline.h"

namespace game {

class DrawController;
class PenControl;

class PathContent : public engine::Component {
  public:
    struct Data {
        engine::Vec3 Center{};
        engine::Vec3 Size{};
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
    };

    // Spacing of the guide dots along the curve.
    static constexpr float kDotSpacing = 0.3f;

    float radius = 0.1f;
    engine::Ref<engine::Transform> tfContainer;
    engine::Spline splinePath;
    engine::Ref<engine::LineRenderer> lineRenderer2;
    std::function<void()> action;
    float speedPath = 1.f;
    bool isShowing = false;
    float distanceTravelled = 0;
    bool isCompletedPath = false;
    float splinePathLength = 0;
    engine::Vec3 previousPosition{};
    engine::LineProperties prop;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::Transform> movePoint;
    engine::Ref<DrawController> _drawController;
    Data _data;

    // Builds the guide (once per level start) and hides the path.
    void OnInit(DrawController* drawController);
    void ShowPath(bool isEnable);
    // The pen holder moves under movePoint and glides to it in 0.2 s.
    void SetPen(PenControl* pen);
    // First press on this path: start marker shrinks, end marker pops; the path may advance.
    void OnMouseButtonDown();
    // One held frame: advance by deltaTime * speedPath and add one segment.
    void UpdatePosition();
    // Undo: line, progress and markers back to the start; the guide stays.
    void ClearPath();
    // The stroke as it stands once traced, drawn at once: the whole line, the pen point at the
    // end, the guide hidden; no completion call, sound or effect.
    void ShowTraced();
    // Draws the line on from where it stands to `distance` along the curve, in segments of one
    // held frame; reaching the end marks the stroke traced (no completion call).
    void DrawTo(float distance);
    // Gives the pooled dots and markers back.
    void Clear();
    const Data& GetData() const { return _data; }

  private:
    void GenPoints();
    void Complete();
    engine::Vec3 CurvePosition(float percent) const;
};

}  // namespace game
