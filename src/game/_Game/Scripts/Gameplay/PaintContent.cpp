/*
 * Turns pointer input into strokes for a single region. SetPen puts the move point at the
 * outline's centre, and StartGame then takes that point as the start of the first segment, so the
 * two must run in that order. While a press is active, Update refreshes the hit test and moves the
 * move point; OnMouseButtonHold reads that stored result and lays segments from endPoint to the
 * pen. Enough coverage leads to the confirm button, whose callback hands control back to the
 * controller. Clear and Undo both return the pooled strokes and reset the count, but leave the
 * region enabled and disabled respectively.
 */
#include "game/_Game/Scripts/Gameplay/PaintContent.h"

#include <algorithm>
#include <vector>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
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
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelResume.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// The z from the camera is dropped so that pointer, pen and limits share the plane z = 0. Without
// a main camera the result is the origin.
Vec3 TouchWorldPoint() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    Vec3 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    return {p.x, p.y, 0};
}

}  // namespace

void PaintContent::OnInit(PaintController* controller) {
    paintController = controller;
    speedPen = DataConfig::speedPaint;
    if (auto* m = engine::ExpectAlive(mask, "PaintContent.mask")) m->gameObject()->SetActive(false);

    engine::GameObject* mp = engine::GameObject::Create("MovePoint", transform());
    mp->transform()->set_localPosition({0, 0, 0});
    movePoint = mp->transform();

    if (PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl")) {
        // The pieces are generated first, then the outline is switched off until StartGame, so a
        // region that has not been opened takes no strokes.
        pc->GenCollider(pc->parentPolygonCollider.Get());
        pc->SetActive(false);
    }
}

void PaintContent::SetPen(PenControl* penControl) {
    engine::Transform* t = penControl ? penControl->transform() : nullptr;
    pen = t;
    engine::Transform* mp = engine::ExpectAlive(movePoint, "PaintContent.movePoint");
    PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl");
    if (!mp || !pc) return;
    // Placed even without a pen: painting then follows the move point itself.
    mp->set_position(pc->GetCenterPosition());
    if (!t) return;
    // A pick quicker than the pen's glide to its rest (HidePen) would otherwise be overridden
    // by that glide, and the pen would park outside the region it is meant to paint.
    engine::Tweens::Kill(t);
    t->SetParent(mp, true);
    // Local zero is the move point itself, so once the glide ends the pen is carried along by
    // whatever moves its parent.
    engine::Tweens::DOLocalMove(t, {0, 0, 0}, 0.4f);
}

void PaintContent::StartGame() {
    if (auto* m = engine::ExpectAlive(mask, "PaintContent.mask")) m->gameObject()->SetActive(true);
    if (auto* mp = engine::ExpectAlive(movePoint, "PaintContent.movePoint"))
        endPoint = mp->position();
    if (PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl"))
        pc->SetActive(true);
}

void PaintContent::OnMouseButtonDown() {
    offsetMouseDown = PressOffset(engine::Input::pointerKind());
    // A press that hits no collider leaves the move point still for the whole drag, because Update
    // returns early while this is false.
    isEnableMoving = std::get<0>(CheckRaycastHitCollider());
}

Vec2 PaintContent::PressOffset(engine::PointerKind kind) const {
    // A mouse hides nothing, so the tip goes right under it; a finger would cover the tip,
    // so the pen keeps the distance it had from the finger at the press.
    engine::Transform* mp = engine::ExpectAlive(movePoint, "PaintContent.movePoint");
    // For a finger at (3, 1) and a move point at (1, 2) the offset is (-2, 1). Update adds it to
    // the pointer, so the pen does not jump at the press.
    return mp ? PressOffsetFor(kind, mp->position().xy(), TouchWorldPoint().xy()) : Vec2{};
}

std::tuple<bool, bool, Vec3> PaintContent::CheckRaycastHitCollider() {
    const Vec3 touch = TouchWorldPoint();
    // Leaving here on a miss also skips CoverUnderPen, so no piece is covered while the pointer is
    // off every collider.
    if (!engine::Physics2D::OverlapPoint(touch.xy())) return {false, false, Vec3{}};

    PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl");
    const bool penOverRegion = pc && pc->CoverUnderPen(PenPosition().xy());
    return {true, penOverRegion, Vec3{touch.x, touch.y, 0}};
}

void PaintContent::Update() {
    if (!isEnableMoving) return;
    data = CheckRaycastHitCollider();
    // The pen follows the pointer wherever it is; only laying strokes needs the pointer over
    // the picture. (Following the hit point would send the pen to the origin whenever the
    // pointer left every collider, since a miss reports a zero point.)
    const Vec3 pointer = TouchWorldPoint();
    float x = offsetMouseDown.x + pointer.x;
    float y = offsetMouseDown.y + pointer.y;
    // Maximum first, then minimum: an inverted rectangle ends on its minimum.
    if (x > maxPositionPaint.x) x = maxPositionPaint.x;
    // With a minimum of 4 and a maximum of 1, an x of 2 first becomes 1 and then 4.
    if (minPositionPaint.x > x) x = minPositionPaint.x;
    if (y > maxPositionPaint.y) y = maxPositionPaint.y;
    if (minPositionPaint.y > y) y = minPositionPaint.y;
    targetPoint = {x, y, 0};
    // speedPen is the fraction of the remaining distance covered per call: 1 lands on the target
    // at once, while 0.5 with 8 units to go leaves 4, then 2, then 1. The clamp prevents
    // overshoot.
    if (engine::Transform* mp = engine::ExpectAlive(movePoint, "PaintContent.movePoint"))
        mp->set_position(Vec3::Lerp(mp->position(), targetPoint, engine::mathf::Clamp01(speedPen)));
}

void PaintContent::OnMouseButtonHold() {
    if (engine::Time::time() < targetTime) return;
    // The next slot is booked before the hit test is read, so a call with the pointer off the
    // picture uses up its interval too.
    targetTime = engine::Time::time() + renderRate;
    if (!std::get<0>(data)) return;
    UpdateBrushPaint(PenPosition());
    // The flag stops the check after the first success, so the button is not offered again on each
    // later segment. Clear and Undo lower it.
    if (!isCompletedPaint) CheckCompletePaint();
}

void PaintContent::UpdateBrushPaint(Vec3 position) {
    const Vec3 d = position - endPoint;
    // The squared length is compared, so moves shorter than about 0.00001 units are skipped.
    // endPoint stays put meanwhile, which lets very slow movement add up until it is long enough
    // to draw.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) return;
    engine::Transform* parent = engine::ExpectAlive(mask, "PaintContent.mask");
    engine::Transform* t = PoolManager::Instance()->SpawnObject(PoolType::PointColor);
    PointColor* segment = t ? t->GetComponent<PointColor>() : nullptr;
    // endPoint is not advanced on this exit, so the next segment that does spawn bridges the gap.
    if (!segment) return;
    t->set_localScale({0.7f, 0.7f, 0.7f});
    t->SetParent(parent, false);
    segment->SetColor(currentColor);
    // The world position is set after parenting, since parenting without keeping the world
    // placement would shift the segment.
    t->set_position(position);
    segment->SetSortingLayer(sortingLayer);
    if (auto* l = engine::ExpectAlive(segment->line, "PointColor.line")) l->clipMask = Mask();
    engine::Tweens::DOScale(t, 0.9f, 1.f);
    if (PaintController* c = engine::ExpectAlive(paintController, "PaintContent.paintController"))
        if (Level* l = engine::ExpectAlive(c->level, "PaintController.level"))
            LevelResume::PaintSegment(*l, endPoint, position);
    segment->SetPoints(endPoint, position);
    // This must come last: the resume record and the segment both need the old endPoint as their
    // start.
    endPoint = position;
}

void PaintContent::CheckCompletePaint() {
    PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl");
    if (!pc) return;
    // The comparison is strict: a share of exactly 0.8 does not complete the region, 0.81 does.
    isCompletedPaint = pc->CountPercent() > 0.8f;
    if (isCompletedPaint) SetActiveConfirmPaint();
}

void PaintContent::SetActiveConfirmPaint() {
    if (auto* c = engine::ExpectAlive(paintController, "PaintContent.paintController"))
        c->SetActiveHightlight(false);
    auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>();
    if (!screen) return;
    engine::Ref<PaintContent> self(this);
    screen->SetActiveButtonConfirmPaint([self] {
        // the region may be gone when the confirm button is pressed
        if (PaintContent* p = self.Get()) p->OnCompletePaint();
    });
}

void PaintContent::OnCompletePaint() {
    if (PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl"))
        pc->SetActive(false);
    // The strokes are children of the mask, so they vanish with it but stay attached until Undo or
    // Clear returns them to the pool.
    if (auto* m = engine::ExpectAlive(mask, "PaintContent.mask")) m->gameObject()->SetActive(false);
    if (auto* c = engine::ExpectAlive(paintController, "PaintContent.paintController"))
        c->NextStep();
}

float PaintContent::FramingSize(float w, float h, int pixelWidth, int pixelHeight) {
    const float aspect = pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.f;
    // On a 1000 x 2000 view the aspect is 0.5. An area of 10 x 4 is wider than 4 * 0.5 = 2, so h
    // becomes 10 / 1000 * 2000 = 20 and the result is 12. An area of 4 x 20 keeps its height and
    // also gives 12.
    if (w > h * aspect && pixelWidth > 0) h = w / float(pixelWidth) * float(pixelHeight);
    return h * 0.5f + 2.f;
}

void PaintContent::ZoomIn() {
    engine::SpriteMask* m = Mask();
    engine::Camera* cam = engine::Camera::main();
    if (!m || !m->sprite || !cam) return;
    const engine::Rect b = m->sprite->LocalBounds();
    const Vec3 p = m->transform()->position();
    const float size = FramingSize(b.width, b.height, cam->pixelWidth(), cam->pixelHeight());
    CameraManager* cameras = CameraManager::Instance();
    cameras->SetOrthographicSizeTwoCam(size, 1.f, nullptr);
    cameras->SetPositionTwoCam({p.x, p.y, -10.f}, 1.f, nullptr);
}

void PaintContent::DespawnStrokes() {
    engine::Transform* m = engine::ExpectAlive(mask, "PaintContent.mask");
    if (!m) return;
    // Copy: giving a stroke back re-parents it, which edits the child list.
    std::vector<engine::Ref<PoolElement>> strokes;
    for (engine::Transform* child : m->children())
        if (auto* e = child->GetComponent<PoolElement>()) strokes.emplace_back(e);
    for (auto& s : strokes)
        // a stroke may be despawned by an earlier one's handler
        if (PoolElement* e = s.Get()) e->DespawnSelf();
}

void PaintContent::Clear() {
    DespawnStrokes();
    if (auto* m = engine::ExpectAlive(mask, "PaintContent.mask")) m->gameObject()->SetActive(true);
    if (PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl")) {
        // Covered pieces have to be enabled again along with the count reset, otherwise they could
        // not be rubbed a second time.
        pc->SetActiveAllChildPolygon(true);
        pc->SetActive(true);
        pc->ResetCurrentCount();
    }
    isCompletedPaint = false;
}

void PaintContent::Undo() {
    DespawnStrokes();
    // Unlike Clear, this leaves mask and outline off, as after OnInit. StartGame switches them on
    // once a colour is picked.
    if (auto* m = engine::ExpectAlive(mask, "PaintContent.mask")) m->gameObject()->SetActive(false);
    if (PolygonControl* pc = engine::ExpectAlive(polygonControl, "PaintContent.polygonControl")) {
        pc->SetActiveAllChildPolygon(true);
        pc->SetActive(false);
        pc->ResetCurrentCount();
    }
    isCompletedPaint = false;
    ZoomIn();
}

void PaintContent::SetMinMaxPositionPen(Vec3 minWorldPosition, Vec3 maxWorldPosition) {
    minPositionPaint = minWorldPosition;
    maxPositionPaint = maxWorldPosition;
}

Vec3 PaintContent::GetPosition(Vec3 pos) const {
    // std::clamp requires its lower bound not to exceed the upper one, so the limits are sorted
    // first. With limits 3 and -1, an x of 5 gives 3 here and an x of 0 stays 0, whereas Update
    // would move that 0 to 3.
    return {std::clamp(pos.x, std::min(minPositionPaint.x, maxPositionPaint.x),
                       std::max(minPositionPaint.x, maxPositionPaint.x)),
            std::clamp(pos.y, std::min(minPositionPaint.y, maxPositionPaint.y),
                       std::max(minPositionPaint.y, maxPositionPaint.y)),
            0};
}

engine::SpriteMask* PaintContent::Mask() const {
    engine::Transform* m = engine::ExpectAlive(mask, "PaintContent.mask");
    return m ? m->GetComponent<engine::SpriteMask>() : nullptr;
}

Vec3 PaintContent::PenPosition() const {
    // before a pen is handed over the move point stands for it
    if (engine::Transform* p = pen.Get()) return p->position();
    if (engine::Transform* mp = movePoint.Get()) return mp->position();
    return {};
}

}  // namespace game
