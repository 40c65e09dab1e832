#pragma once
// SpriteRendererContent: one layer of an album picture. Unlike a colour region the layer has
// a fixed colour of its own: the player only covers its area with the pen. It owns
//  - `_mainSprite`: the layer's silhouette (white), tinted with `_color` once the layer is done;
//  - `_mask`: the layer's shape; every stroke segment becomes a child of its object and is
//    clipped to it;
//  - `_pattern`: a hatch over the area still to paint, blinking through its colour's alpha;
//  - `_template` (optional): line art shown once the layer is done;
//  - `_polygonControl`: the coverage measurer (cover radius 0.5);
//  - the brush state: the pen hangs under the generated "MovePoint", which follows the
//    pointer (right under a mouse, at the press's distance from a finger; also where the
//    pointer leaves the picture), smoothed and kept inside [_minPositionPaint,
//    _maxPositionPaint], the paint area the player sees; strokes are laid only while the
//    pointer is over the picture.
//
// A step opens with SetPen (the pen glides to the first piece of the outline over _duration)
// and StartStep (the pattern blinks and the cameras frame the layer; drawing is allowed only
// once the main camera has arrived, _isDrawOn). Above 80 % coverage the painting screen's
// done-step button is offered once; pressing it hides the strokes and calls _onCompleted.
//
// States: initialised -> open for painting -> drawing allowed -> awaiting confirmation -> done
// (SetActive(true) by the level). There is no undo for layers.
// Lifetime: a component under the picture level's object, built with the picture template;
// the level drives it on the main thread. Pooled strokes go back to the pool with the level.
#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class SpriteMask;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class PenControl;
class PolygonControl;

class SpriteRendererContent : public engine::Component {
  public:
    bool _isEnableMoving = false;
    float _renderRate = 0.05f;
    int _sortingLayer = 2;
    engine::Ref<engine::SpriteRenderer> _mainSprite;
    engine::Ref<engine::SpriteMask> _mask;
    engine::Ref<engine::SpriteRenderer> _pattern;
    engine::Ref<engine::SpriteRenderer> _template;
    engine::Ref<PolygonControl> _polygonControl;
    engine::Color _color = engine::Color::White();
    engine::Vec2 _tiling{1, 1};
    bool _isDrawOn = false;
    std::function<void()> _onCompleted;
    engine::Ref<engine::Transform> _movePoint;
    engine::Ref<engine::Transform> _pen;
    engine::Ref<PenControl> _penControl;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Camera> _uiCamera;
    float _speedPen = 1.f;
    engine::Vec2 _offsetMouseDown{};
    float _targetTime = 0;
    // Last hit test: touch over any collider, pen over the layer's outline, touch point.
    std::tuple<bool, bool, engine::Vec3> _data{false, false, engine::Vec3{}};
    bool _isCompletedPaint = false;
    engine::Vec2 _targetPoint{};
    engine::Vec3 _minPositionPaint{}, _maxPositionPaint{};
    float _duration = 0.65f;
    engine::Vec3 endPoint{};

    // Authoring (used while a picture template is put together).
    SpriteRendererContent* SetSprite(engine::SpriteRenderer* mainSprite);
    SpriteRendererContent* SetMask(engine::SpriteMask* mask);
    SpriteRendererContent* SetPattern(engine::SpriteRenderer* pattern);
    SpriteRendererContent* SetColor(engine::Color color);
    SpriteRendererContent* SetPolygonControl(PolygonControl* polygonControl);
    SpriteRendererContent* SetTemplate(engine::SpriteRenderer* templateSprite);
    SpriteRendererContent* OnCompletedContent(std::function<void()> onCompleted);
    void SetTiling(engine::Vec2 tiling) { _tiling = tiling; }
    int SetSortingLayer(int layer) { return _sortingLayer = layer; }

    void Initialized();
    // The pen glides to the first piece of the outline; `onMoveDone` when it has arrived.
    void SetPen(PenControl* pen, std::function<void()> onMoveDone);
    void StartStep();
    // Frames the layer: the UI camera jumps, the main camera glides over _duration (Linear).
    engine::Routine ZoomFit(std::function<void()> onCompleted);
    void OnMouseButtonDown();
    void OnMouseButtonHold();
    void OnMouseButtonUp();
    std::tuple<bool, bool, engine::Vec3> CheckRayCastHitCollider();
    void UpdateBrushPaint(engine::Vec3 position);
    void CheckCompletePaint();
    void SetActiveConfirmPaint();
    void OnCompletePaint();
    // true: finished look (main sprite in _color); false: to be painted (shape and hatch).
    void SetActive(bool isActive);
    void SetActiveTemplate();
    engine::Vec3 GetDefaultPosition() const;
    engine::Color GetColor() const { return _color; }
    engine::Vec3 GetPosition(engine::Vec3 pos) const;
    void SetMinMaxPositionPen(engine::Vec3 minWorldPosition, engine::Vec3 maxWorldPosition);
    static engine::Vec3 CalculateCenterOfPoints(const std::vector<engine::Transform*>& points);
    static engine::Vec3 CalculateSize(const std::vector<engine::Transform*>& points);
    static engine::Vec3 GetMaxSize(engine::Vec3 a, engine::Vec3 b);

    // clamp(h / 2 + 1, 4, 20) for a w x h layer on a camera of the given pixel size, h being
    // the height that shows all of w when the layer is wider than the view. Inline: the album's
    // layer framing uses it without the rest of this class.
    static float FramingSize(float w, float h, int pixelWidth, int pixelHeight) {
        const float aspect = pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.f;
        if (w > h * aspect && pixelWidth > 0) h = w / float(pixelWidth) * float(pixelHeight);
        return std::clamp(h * 0.5f + 1.f, 4.f, 20.f);
    }
    // Strokes laid in this layer so far (children of the mask).
    int StrokeCount() const;
    // Gives every stroke back to the pool (before the layer is destroyed).
    void ReturnStrokes();

    void Update() override;
    void OnDestroy() override;

  private:
    // The move rectangle: the paint area, widened to take in the whole layer.
    void TakePaintArea();
    engine::Vec3 PenPosition() const;
    void StopBlink();
    engine::TweenPtr blink_;
};

// The world rectangle the pen may move in while a layer is painted: the paint area the
// cameras show (PaintController::PaintAreaInWorld), unbounded without the layout's markers.
std::pair<engine::Vec3, engine::Vec3> PaintAreaWorldBounds();

}  // namespace game
