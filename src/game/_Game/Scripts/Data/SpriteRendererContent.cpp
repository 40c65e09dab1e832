#include "game/_Game/Scripts/Data/SpriteRendererContent.h"

#include <algorithm>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Data/DataConfig.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Gameplay/PointColor.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/ScreenInGamePaintingPicture.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kCoverRadius = 0.5f;
constexpr float kMaskAlphaCutoff = 0.4f;
constexpr float kBlinkAlpha = 0.3f;
constexpr float kBlinkHalfPeriod = 0.5f;
constexpr int kMainSpriteObjectLayer = 6;

Vec3 TouchWorldPoint(const engine::Camera* cam) {
    if (!cam) return {};
    const Vec3 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    return {p.x, p.y, 0};
}

void SetObjectActive(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

ScreenInGamePaintingPicture* PaintingScreen() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->GetScreen<ScreenInGamePaintingPicture>() : nullptr;
}

}  // namespace

std::pair<Vec3, Vec3> PaintAreaWorldBounds() {
    if (auto area = PaintController::PaintAreaInWorld()) return *area;
    // Without the layout's markers a collapsed rectangle would pin the pen to the origin;
    // unbounded keeps the layer paintable.
    return {Vec3{-1e6f, -1e6f, 0}, Vec3{1e6f, 1e6f, 0}};
}

SpriteRendererContent* SpriteRendererContent::SetSprite(engine::SpriteRenderer* mainSprite) {
    _mainSprite = mainSprite;
    return this;
}
SpriteRendererContent* SpriteRendererContent::SetMask(engine::SpriteMask* mask) {
    _mask = mask;
    return this;
}
SpriteRendererContent* SpriteRendererContent::SetPattern(engine::SpriteRenderer* pattern) {
    _pattern = pattern;
    return this;
}
SpriteRendererContent* SpriteRendererContent::SetColor(engine::Color color) {
    _color = color;
    return this;
}
SpriteRendererContent* SpriteRendererContent::SetPolygonControl(PolygonControl* polygonControl) {
    _polygonControl = polygonControl;
    return this;
}
SpriteRendererContent* SpriteRendererContent::SetTemplate(engine::SpriteRenderer* templateSprite) {
    _template = templateSprite;
    return this;
}
SpriteRendererContent* SpriteRendererContent::OnCompletedContent(
    std::function<void()> onCompleted) {
    _onCompleted = std::move(onCompleted);
    return this;
}

void SpriteRendererContent::Initialized() {
    PolygonControl* pc = _polygonControl.Get();
    if (!pc) {
        engine::Log::Error("SpriteRendererContent: layer " + gameObject()->name() +
                           " has no coverage outline and cannot be painted");
    } else {
        pc->GenCollider(pc->parentPolygonCollider.Get());
        pc->SetActive(false);
        pc->SetMinDistance(kCoverRadius);
    }
    SetObjectActive(engine::ExpectAlive(_mainSprite, "SpriteRendererContent._mainSprite"), false);
    SetObjectActive(engine::ExpectAlive(_mask, "SpriteRendererContent._mask"), false);
    SetObjectActive(engine::ExpectAlive(_pattern, "SpriteRendererContent._pattern"), false);
    // layers built from content have no template sprite
    SetObjectActive(_template.Get(), false);

    // the first set-up has no move point yet
    if (engine::Transform* old = _movePoint.Get()) engine::Destroy(old->gameObject());
    engine::GameObject* mp = engine::GameObject::Create("MovePoint", transform());
    mp->transform()->set_localPosition({0, 0, 0});
    _movePoint = mp->transform();

    _speedPen = DataConfig::speedPaint;
    _camera = engine::Camera::main();
    if (CameraManager* cameras = CameraManager::Instance()) _uiCamera = cameras->_cameraUi;
    // The hatch's tile size is baked into the pattern sprite when the template is built;
    // _tiling is kept as the authored value.
    if (auto* main = engine::ExpectAlive(_mainSprite, "SpriteRendererContent._mainSprite"))
        main->gameObject()->set_layer(kMainSpriteObjectLayer);
    if (auto* mask = engine::ExpectAlive(_mask, "SpriteRendererContent._mask"))
        mask->alphaCutoff = kMaskAlphaCutoff;
}

void SpriteRendererContent::SetPen(PenControl* pen, std::function<void()> onMoveDone) {
    _penControl = pen;
    if (pen) pen->SetColorPen(_color);
    engine::Transform* t = pen ? pen->transform() : nullptr;
    _pen = t;
    engine::Transform* mp = engine::ExpectAlive(_movePoint, "SpriteRendererContent._movePoint");
    if (mp) {
        // a layer without an outline was reported once in Initialized
        if (PolygonControl* pc = _polygonControl.Get())
            mp->set_position(pc->GetPositionOfIndexPolygonCollider(0));
        endPoint = mp->position();
    }
    if (!t || !mp) {
        if (onMoveDone) onMoveDone();
        return;
    }
    // A glide still running from the previous layer would end somewhere else.
    engine::Tweens::Kill(t);
    t->SetParent(mp, true);
    engine::Tweens::DOLocalMove(t, {0, 0, 0}, _duration)->OnComplete([onMoveDone] {
        if (onMoveDone) onMoveDone();
    });
}

void SpriteRendererContent::StartStep() {
    SetObjectActive(engine::ExpectAlive(_mask, "SpriteRendererContent._mask"), true);
    SetObjectActive(engine::ExpectAlive(_pattern, "SpriteRendererContent._pattern"), true);
    SetObjectActive(engine::ExpectAlive(_mainSprite, "SpriteRendererContent._mainSprite"), true);
    // a layer without an outline was reported once in Initialized
    if (PolygonControl* pc = _polygonControl.Get()) pc->SetActive(true);
    StopBlink();
    if (engine::SpriteRenderer* pattern =
            engine::ExpectAlive(_pattern, "SpriteRendererContent._pattern")) {
        engine::Color c = pattern->color();
        c.a = 1.f;
        pattern->set_color(c);
        blink_ = engine::Tweens::ToOn<float, engine::SpriteRenderer>(
                     pattern, [](engine::SpriteRenderer* p) { return p->color().a; },
                     [](engine::SpriteRenderer* p, float a) {
                         engine::Color col = p->color();
                         col.a = a;
                         p->set_color(col);
                     },
                     kBlinkAlpha, kBlinkHalfPeriod)
                     ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    StartRoutine(ZoomFit(nullptr));
    if (PenControl* pen = engine::ExpectAlive(_penControl, "SpriteRendererContent._penControl"))
        pen->SetColorPen(_color);
}

engine::Routine SpriteRendererContent::ZoomFit(std::function<void()> onCompleted) {
    _isDrawOn = false;
    engine::SpriteRenderer* main =
        engine::ExpectAlive(_mainSprite, "SpriteRendererContent._mainSprite");
    engine::Camera* cam = _camera.Get() ? _camera.Get() : engine::Camera::main();
    if (main && cam) {
        const engine::Rect b = main->bounds();
        // An orthographic camera looks straight down the z axis: no field-of-view offset.
        const Vec3 p{b.Center().x, b.Center().y, -10.f};
        const float size = FramingSize(b.width, b.height, cam->pixelWidth(), cam->pixelHeight());
        // without a camera manager there is no interface camera to follow
        if (engine::Camera* ui = _uiCamera.Get()) {
            ui->transform()->set_position(p);
            ui->orthographicSize = size;
        }
        engine::Tweens::Kill(cam->transform());
        engine::Tweens::DOMove(cam->transform(), p, _duration)->SetEase(engine::Ease::Linear);
        engine::Ref<SpriteRendererContent> self(this);
        engine::Tweens::ToOn<float, engine::Camera>(
            cam, [](engine::Camera* c) { return c->orthographicSize; },
            [](engine::Camera* c, float s) { c->orthographicSize = s; }, size, _duration)
            ->SetEase(engine::Ease::Linear)
            ->OnComplete([self, onCompleted] {
                if (onCompleted) onCompleted();
                // the layer may be gone when the zoom ends
                SpriteRendererContent* s = self.Get();
                if (!s) return;
                s->TakePaintArea();
                s->_isDrawOn = true;
            });
    } else {
        TakePaintArea();
        _isDrawOn = true;
        if (onCompleted) onCompleted();
    }
    co_await engine::EndOfFrame{};
}

void SpriteRendererContent::TakePaintArea() {
    auto [min, max] = PaintAreaWorldBounds();
    // As for the colouring regions: a layer reaching past the area the markers bound must
    // still be reachable everywhere, or it could never be finished.
    // a layer without an outline was reported once in Initialized
    const PolygonControl* pc = _polygonControl.Get();
    const engine::Collider2D* outline = pc ? pc->parentPolygonCollider.Get() : nullptr;
    if (outline && min.x <= max.x && min.y <= max.y) {
        const engine::Rect b = outline->bounds();
        min = {std::min(min.x, b.x), std::min(min.y, b.y), 0};
        max = {std::max(max.x, b.x + b.width), std::max(max.y, b.y + b.height), 0};
    }
    SetMinMaxPositionPen(min, max);
}

void SpriteRendererContent::OnMouseButtonDown() {
    if (!_isDrawOn) return;
    if (PenControl* pen = engine::ExpectAlive(_penControl, "SpriteRendererContent._penControl"))
        pen->StartMove(true);
    // As on the colouring regions: under a mouse the tip sits right under the pointer; a
    // finger would hide it, so the pen keeps the distance it had from the finger.
    _offsetMouseDown = {};
    if (engine::Input::pointerKind() != engine::PointerKind::Mouse)
        if (engine::Transform* mp =
                engine::ExpectAlive(_movePoint, "SpriteRendererContent._movePoint"))
            _offsetMouseDown = mp->position().xy() - TouchWorldPoint(_camera.Get()).xy();
    _isEnableMoving = std::get<0>(CheckRayCastHitCollider());
}

std::tuple<bool, bool, Vec3> SpriteRendererContent::CheckRayCastHitCollider() {
    const Vec3 touch = TouchWorldPoint(_camera.Get());
    if (!engine::Physics2D::OverlapPoint(touch.xy())) return {false, false, Vec3{}};
    // a layer without an outline was reported once in Initialized
    PolygonControl* pc = _polygonControl.Get();
    const bool penOverLayer = pc && pc->CoverUnderPen(PenPosition().xy());
    return {true, penOverLayer, Vec3{touch.x, touch.y, 0}};
}

void SpriteRendererContent::Update() {
    if (!_isEnableMoving || !_isDrawOn) return;
    _data = CheckRayCastHitCollider();
    // The pen follows the pointer's world point even where the pointer leaves the picture:
    // the zero point the hit test reports there would throw the pen towards the origin.
    // Strokes still stop while the pointer is off the picture (the hold step reads _data).
    const Vec3 hit = TouchWorldPoint(_camera.Get());
    float x = _offsetMouseDown.x + hit.x;
    float y = _offsetMouseDown.y + hit.y;
    // Maximum first, then minimum: an inverted rectangle ends on its minimum.
    if (x > _maxPositionPaint.x) x = _maxPositionPaint.x;
    if (_minPositionPaint.x > x) x = _minPositionPaint.x;
    if (y > _maxPositionPaint.y) y = _maxPositionPaint.y;
    if (_minPositionPaint.y > y) y = _minPositionPaint.y;
    _targetPoint = {x, y};
    if (engine::Transform* mp = engine::ExpectAlive(_movePoint, "SpriteRendererContent._movePoint"))
        mp->set_position(
            Vec3::Lerp(mp->position(), Vec3{x, y, 0}, engine::mathf::Clamp01(_speedPen)));
}

void SpriteRendererContent::OnMouseButtonHold() {
    if (!_isDrawOn) return;
    if (engine::Time::time() < _targetTime) return;
    _targetTime = engine::Time::time() + _renderRate;
    if (!std::get<0>(_data)) return;
    UpdateBrushPaint(PenPosition());
    if (!_isCompletedPaint) CheckCompletePaint();
}

void SpriteRendererContent::OnMouseButtonUp() {
    if (!_isDrawOn) return;
    if (PenControl* pen = engine::ExpectAlive(_penControl, "SpriteRendererContent._penControl"))
        pen->EndMove();
    _isEnableMoving = false;
}

void SpriteRendererContent::UpdateBrushPaint(Vec3 position) {
    engine::SpriteMask* mask = engine::ExpectAlive(_mask, "SpriteRendererContent._mask");
    engine::Transform* t = PoolManager::Instance()->SpawnObject(PoolType::PointColor);
    PointColor* segment = t ? t->GetComponent<PointColor>() : nullptr;
    if (!segment) return;
    t->set_localScale({0.35f, 0.35f, 0.35f});
    t->SetParent(mask ? mask->transform() : transform(), false);
    segment->SetColor(_color);
    t->set_position(position);
    segment->SetSortingLayer(_sortingLayer);
    if (auto* l = engine::ExpectAlive(segment->line, "PointColor.line")) l->clipMask = mask;
    engine::Tweens::DOScale(t, 0.45f, 1.f);
    segment->SetPoints(endPoint, position);
    endPoint = position;
}

void SpriteRendererContent::CheckCompletePaint() {
    // a layer without an outline was reported once in Initialized
    PolygonControl* pc = _polygonControl.Get();
    if (!pc) return;
    _isCompletedPaint = pc->CountPercent() > 0.8f;
    if (_isCompletedPaint) SetActiveConfirmPaint();
}

void SpriteRendererContent::SetActiveConfirmPaint() {
    StopBlink();
    SetObjectActive(engine::ExpectAlive(_pattern, "SpriteRendererContent._pattern"), false);
    ScreenInGamePaintingPicture* screen = PaintingScreen();
    if (!screen) return;
    engine::Ref<SpriteRendererContent> self(this);
    screen->SubscribeAction(ScreenInGamePaintingPicture::ActionType::DoneStep, [self] {
        // the layer may be gone when the button is pressed
        if (SpriteRendererContent* s = self.Get()) s->OnCompletePaint();
    });
    screen->SetActiveDoneStepButton(true);
}

void SpriteRendererContent::OnCompletePaint() {
    // a layer without an outline was reported once in Initialized
    if (PolygonControl* pc = _polygonControl.Get()) pc->SetActive(false);
    SetObjectActive(engine::ExpectAlive(_mask, "SpriteRendererContent._mask"), false);
    // layers built from content have no template sprite
    SetObjectActive(_template.Get(), true);
    if (_onCompleted) _onCompleted();
}

void SpriteRendererContent::SetActive(bool isActive) {
    if (engine::SpriteRenderer* main =
            engine::ExpectAlive(_mainSprite, "SpriteRendererContent._mainSprite")) {
        main->set_color(isActive ? _color : engine::Color::White());
        main->gameObject()->SetActive(isActive);
    }
    SetObjectActive(engine::ExpectAlive(_mask, "SpriteRendererContent._mask"), !isActive);
    SetObjectActive(engine::ExpectAlive(_pattern, "SpriteRendererContent._pattern"), !isActive);
    if (isActive) StopBlink();
}

void SpriteRendererContent::SetActiveTemplate() {
    // layers built from content have no template sprite
    SetObjectActive(_template.Get(), true);
}

Vec3 SpriteRendererContent::GetDefaultPosition() const {
    // a layer without an outline was reported once in Initialized
    const PolygonControl* pc = _polygonControl.Get();
    return pc ? pc->GetPositionOfIndexPolygonCollider(0) : Vec3{};
}

Vec3 SpriteRendererContent::GetPosition(Vec3 pos) const {
    return {std::clamp(pos.x, std::min(_minPositionPaint.x, _maxPositionPaint.x),
                       std::max(_minPositionPaint.x, _maxPositionPaint.x)),
            std::clamp(pos.y, std::min(_minPositionPaint.y, _maxPositionPaint.y),
                       std::max(_minPositionPaint.y, _maxPositionPaint.y)),
            0};
}

void SpriteRendererContent::SetMinMaxPositionPen(Vec3 minWorldPosition, Vec3 maxWorldPosition) {
    _minPositionPaint = minWorldPosition;
    _maxPositionPaint = maxWorldPosition;
}

Vec3 SpriteRendererContent::CalculateCenterOfPoints(const std::vector<engine::Transform*>& points) {
    Vec3 sum{};
    int n = 0;
    for (engine::Transform* t : points) {
        if (!t) continue;
        sum = sum + t->position();
        ++n;
    }
    return n ? sum * (1.f / float(n)) : Vec3{};
}

Vec3 SpriteRendererContent::CalculateSize(const std::vector<engine::Transform*>& points) {
    Vec3 size{};
    for (engine::Transform* t : points) {
        auto* sr = t ? t->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!sr) continue;
        const engine::Rect b = sr->bounds();
        size = GetMaxSize(size, Vec3{b.width, b.height, 0});
    }
    return size;
}

Vec3 SpriteRendererContent::GetMaxSize(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

int SpriteRendererContent::StrokeCount() const {
    const engine::SpriteMask* mask = engine::ExpectAlive(_mask, "SpriteRendererContent._mask");
    if (!mask) return 0;
    int n = 0;
    for (engine::Transform* child : mask->transform()->children())
        if (child->GetComponent<PointColor>()) ++n;
    return n;
}

Vec3 SpriteRendererContent::PenPosition() const {
    // before a pen is handed over the move point stands for it
    if (engine::Transform* p = _pen.Get()) return p->position();
    if (engine::Transform* mp = _movePoint.Get()) return mp->position();
    return {};
}

void SpriteRendererContent::StopBlink() {
    if (blink_) blink_->Kill();
    blink_.reset();
    if (engine::SpriteRenderer* pattern =
            engine::ExpectAlive(_pattern, "SpriteRendererContent._pattern")) {
        engine::Color c = pattern->color();
        c.a = 1.f;
        pattern->set_color(c);
    }
}

void SpriteRendererContent::OnDestroy() {
    if (blink_) blink_->Kill();
    blink_.reset();
}

void SpriteRendererContent::ReturnStrokes() {
    engine::SpriteMask* mask = engine::ExpectAlive(_mask, "SpriteRendererContent._mask");
    if (!mask) return;
    std::vector<engine::Ref<PoolElement>> strokes;
    for (engine::Transform* child : mask->transform()->children())
        if (auto* e = child->GetComponent<PoolElement>()) strokes.emplace_back(e);
    for (auto& s : strokes)
        // a stroke may be despawned by an earlier one's handler
        if (PoolElement* e = s.Get()) e->DespawnSelf();
}

}  // namespace game
