/*
 * Lays out a curve's dotted guide and draws the line along it as the pointer is held. OnInit
 * measures the curve and builds the guide; OnMouseButtonDown starts the stroke, and UpdatePosition
 * advances it until Complete runs. Progress lives in distanceTravelled and previousPosition, which
 * have to change together, as each new segment starts where the last one ended. DrawTo and
 * ShowTraced move the same state without the completion call, and ClearPath puts it back to the
 * start.
 */
#include "game/_Game/Scripts/Gameplay/PathContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/_Game/Scripts/Data/DataConfig.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"

namespace game {

namespace {
// Float sums of per-frame steps fall a few ulps short of the exact length; within this the
// stroke counts as complete, so holding exactly L / speed seconds completes it.
constexpr float kCompletionSlack = 1e-4f;
}  // namespace

// `percent` is a fraction of the curve from 0 to 1, and the result is in the path object's local
// space.
engine::Vec3 PathContent::CurvePosition(float percent) const {
    return engine::Vec3(splinePath.PositionAt(percent));
}

// The length has to be measured before GenPoints, which derives the number of dots from it. A
// movePoint that already exists is reused, and any earlier speedPath is replaced by the configured
// one.
void PathContent::OnInit(DrawController* drawController) {
    _drawController = drawController;
    prop = engine::LineProperties{};
    previousPosition = CurvePosition(0);
    splinePathLength = splinePath.Length();
    if (!movePoint) {
        engine::GameObject* mp = engine::GameObject::Create("MovePoint", transform());
        movePoint = mp->transform();
    }
    movePoint->set_localPosition(previousPosition);
    speedPath = DataConfig::speedPath;
    GenPoints();
    ShowPath(false);
}

// Places the dots and markers and gathers the world bounds in the same pass. The bounds are worked
// out even when there is no pool or container to show the guide with.
void PathContent::GenPoints() {
    PoolManager* pool = PoolManager::Instance();
    engine::Transform* container = engine::ExpectAlive(tfContainer, "PathContent.tfContainer");
    engine::Transform* self = transform();
    // Starting the bounds at the first curve point gives a path without dots a box of zero size
    // there.
    const engine::Vec3 start = self->TransformPoint(CurvePosition(0));
    float minX = start.x, maxX = start.x, minY = start.y, maxY = start.y;

    // Rounding up keeps a dot for the last partial gap: a length of 1.0 gives 4 dots, at 0, 0.3,
    // 0.6 and 0.9.
    const int n = static_cast<int>(std::ceil(splinePathLength / kDotSpacing));
    for (int i = 0; i < n; ++i) {
        const float percent = splinePath.PercentAfter(0, i * kDotSpacing);
        const engine::Vec3 local = CurvePosition(percent);
        const engine::Vec3 world = self->TransformPoint(local);
        if (pool && container)
            if (engine::Transform* dot = pool->SpawnObject(PoolType::Point, world, 0, container))
                dot->set_localPosition(local);
        minX = std::min(minX, world.x);
        maxX = std::max(maxX, world.x);
        minY = std::min(minY, world.y);
        maxY = std::max(maxY, world.y);
    }
    _data.minX = minX;
    _data.maxX = maxX;
    _data.minY = minY;
    _data.maxY = maxY;
    _data.Size = {std::fabs(maxX - minX), std::fabs(maxY - minY), 0};
    _data.Center = {(maxX + minX) * 0.5f, (maxY + minY) * 0.5f, 0};

    if (pool && container) {
        const engine::Vec3 s = CurvePosition(0), e = CurvePosition(1);
        if (engine::Transform* sp =
                pool->SpawnObject(PoolType::StartPoint, self->TransformPoint(s), 0, container)) {
            sp->set_localPosition(s);
            // Scales are set explicitly because the marker tweens change them and a pooled object
            // may be reused. The start marker begins visible, the end marker hidden until the
            // first press.
            sp->set_localScale({1, 1, 1});
            startPoint = sp;
        }
        if (engine::Transform* ep =
                pool->SpawnObject(PoolType::EndPoint, self->TransformPoint(e), 0, container)) {
            ep->set_localPosition(e);
            ep->set_localScale({0, 0, 0});
            endPoint = ep;
        }
    }
}

void PathContent::ShowPath(bool isEnable) {
    if (tfContainer) tfContainer->gameObject()->SetActive(isEnable);
}

void PathContent::SetPen(PenControl* pen) {
    if (!pen || !movePoint) return;
    engine::Transform* t = pen->transform();
    // The pen keeps its place on screen when it changes parent, so the tween below has a distance
    // to glide.
    t->SetParent(movePoint.Get(), true);
    engine::Tweens::DOLocalMove(t, {0, 0, 0}, 0.2f);
}

void PathContent::OnMouseButtonDown() {
    // Later presses on the same stroke do not replay the marker tweens; ClearPath lifts this
    // again.
    if (isShowing) return;
    if (engine::Transform* sp = engine::ExpectAlive(startPoint, "PathContent.startPoint"))
        engine::Tweens::DOScale(sp, 0.f, 0.2f);
    engine::Ref<engine::Transform> ep = endPoint;
    if (ep) {
        // The end marker starts to grow shortly before the start marker has finished shrinking,
        // and is fully out 0.35 s after the press.
        engine::Tweens::DelayedCall(
            0.15f,
            [ep] {
                // the path may be gone (level left) when the delay ends
                if (engine::Transform* t = ep.Get())
                    engine::Tweens::DOScale(t, 1.f, 0.2f)->SetEase(engine::Ease::OutBack);
            },
            true)
            ->SetTarget(ep->Id());
    }
    isShowing = true;
}

void PathContent::UpdatePosition() {
    if (isCompletedPath) return;
    distanceTravelled += engine::Time::deltaTime() * speedPath;
    float percent = splinePath.PercentAfter(0, distanceTravelled);
    // Snapping to exactly 1 makes the last segment reach the curve's end and triggers Complete
    // below. For a length of 2, a distance of 1.99995 already counts as the end.
    if (distanceTravelled >= splinePathLength - kCompletionSlack) percent = 1.f;
    const engine::Vec3 pos = CurvePosition(percent);
    if (engine::LineRenderer* line =
            engine::ExpectAlive(lineRenderer2, "PathContent.lineRenderer2")) {
        prop.start = previousPosition;
        prop.end = pos;
        prop.radius = radius;
        line->AddLine(prop, true, true);
        line->Apply();
    }
    previousPosition = pos;
    if (movePoint) movePoint->set_localPosition(pos);
    if (percent >= 1.f) Complete();
}

// The state is set and the guide hidden before the action runs, so the action finds this path
// finished. The effects come last, and without a pool they are skipped although completion has
// been reported.
void PathContent::Complete() {
    if (DrawController* dc = engine::ExpectAlive(_drawController, "PathContent._drawController"))
        dc->PlaySoundCompleted();
    isCompletedPath = true;
    ShowPath(false);
    // The action may switch the tracing controller to the next path; copy it first.
    if (auto next = action) next();

    const engine::Vec3 at =
        endPoint ? endPoint->position() : transform()->TransformPoint(CurvePosition(1));
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    if (PoolElement* fx = pool->SpawnPoolElement(PoolType::FxEndPoint, at, 0, nullptr)) {
        // The burst goes back to the pool after its particle system's duration, or after 1 s if it
        // has none.
        float duration = 1.f;
        if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>()) {
            ps->Play();
            duration = ps->duration;
        }
        fx->DespawnSelf(duration);
    }
    pool->SpawnObject(PoolType::TextEffect, at, 0, nullptr);
}

void PathContent::ClearPath() {
    ShowPath(false);
    if (engine::LineRenderer* line =
            engine::ExpectAlive(lineRenderer2, "PathContent.lineRenderer2"))
        line->Clear();
    distanceTravelled = 0;
    // Without this the next stroke's first segment would run from the old pen position to the
    // start of the curve.
    previousPosition = CurvePosition(0);
    if (movePoint) movePoint->set_localPosition(previousPosition);
    if (engine::Transform* sp = engine::ExpectAlive(startPoint, "PathContent.startPoint")) {
        // A tween still running would overwrite the scale set next, so it is killed first; the
        // same goes for the end marker.
        engine::Tweens::Kill(sp);
        sp->set_localScale({1, 1, 1});
    }
    if (engine::Transform* ep = engine::ExpectAlive(endPoint, "PathContent.endPoint")) {
        engine::Tweens::Kill(ep);
        ep->set_localScale({0, 0, 0});
    }
    isCompletedPath = false;
    isShowing = false;
}

// Continues from distanceTravelled, so a distance already passed adds nothing, and one beyond the
// curve is cut to its length.
void PathContent::DrawTo(float distance) {
    distance = std::min(distance, splinePathLength);
    // Segments of one held frame at 60 frames per second, as tracing lays them.
    const float step = std::max(speedPath / 60.f, 1e-3f);
    engine::LineRenderer* line = engine::ExpectAlive(lineRenderer2, "PathContent.lineRenderer2");
    bool added = false;
    while (distanceTravelled < distance && !isCompletedPath) {
        distanceTravelled = std::min(distanceTravelled + step, distance);
        const bool end = distanceTravelled >= splinePathLength - kCompletionSlack;
        const engine::Vec3 pos =
            CurvePosition(end ? 1.f : splinePath.PercentAfter(0, distanceTravelled));
        if (line) {
            prop.start = previousPosition;
            prop.end = pos;
            prop.radius = radius;
            line->AddLine(prop, true, true);
            added = true;
        }
        previousPosition = pos;
        if (end) {
            // Marks the stroke as begun too, so a later press does not start the marker tweens on
            // a finished path.
            isShowing = true;
            isCompletedPath = true;
        }
    }
    // Applied once for the whole batch, where UpdatePosition applies after its single segment.
    if (added) line->Apply();
    if (movePoint) movePoint->set_localPosition(previousPosition);
}

void PathContent::ShowTraced() {
    // Clearing first makes the line start from an empty one instead of adding to a partial stroke.
    // It also resets the markers to their starting scales, which is why they are swapped after
    // DrawTo.
    ClearPath();
    DrawTo(splinePathLength);
    if (engine::Transform* sp = engine::ExpectAlive(startPoint, "PathContent.startPoint"))
        sp->set_localScale({0, 0, 0});
    if (engine::Transform* ep = engine::ExpectAlive(endPoint, "PathContent.endPoint"))
        ep->set_localScale({1, 1, 1});
}

void PathContent::Clear() {
    engine::Transform* container = engine::ExpectAlive(tfContainer, "PathContent.tfContainer");
    if (!container) return;
    // Works on a copy of the list, since giving a child back or destroying it can change the
    // container's children during the loop.
    std::vector<engine::Transform*> children(container->children().begin(),
                                             container->children().end());
    PoolManager* pool = PoolManager::Instance();
    for (engine::Transform* child : children) {
        // Objects that are not pooled are destroyed, and so are pooled ones when there is no pool
        // manager to take them.
        if (child->GetComponent<PoolElement>() && pool)
            pool->DespawnObject(child);
        else
            engine::Destroy(child->gameObject());
    }
    // The markers may now serve another path, so this one must not keep scaling them.
    startPoint.Reset();
    endPoint.Reset();
}

}  // namespace game
