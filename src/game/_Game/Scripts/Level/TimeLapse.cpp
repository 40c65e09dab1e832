/*
 * Replays a recorded level by turning its events into steps with a cost and spending a growing
 * time budget on them. Begin checks the recording against a freshly spawned level and fills the
 * step list. Advance turns the clock into a budget and hands the steps that fit to Apply, while a
 * stroke that does not fit yet is drawn in part. The cost pass in Begin and the later apply pass
 * each count strokes and regions for themselves, so a change to how one moves its counters must be
 * made in the other too. After End, Advance does nothing until the next Begin.
 */
#include "game/_Game/Scripts/Level/TimeLapse.h"

#include <algorithm>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelResume.h"

namespace game {

namespace {
// Film seconds of the steps that are not drawn over time, before scaling.
constexpr float kPickCost = 0.1f;
// Costs are weights rather than screen time, because the whole film is scaled to one length: with
// a speed_ of 2, a confirm takes 0.3 / 2 = 0.15 seconds on screen.
constexpr float kConfirmCost = 0.3f;
constexpr float kUndoCost = 0.2f;

std::string Name(ModeType mode, int number) {
    return ToString(mode) + " " + std::to_string(number);
}
}  // namespace

bool TimeLapse::Begin(ModeType mode, int number, const std::string& content,
                      const std::string& lapse, engine::Vec3 origin) {
    // A replay still in place goes first, so it is gone even when the new recording then turns out
    // to be unusable.
    End();
    const auto events = LevelRecording::Parse(lapse);
    if (!events) {
        engine::Log::Error("TimeLapse: the recording of " + Name(mode, number) + " does not parse");
        return false;
    }
    const LevelController* levels = LevelController::Instance();
    const LevelContent* entry = levels ? levels->GetLevelContent(number, mode) : nullptr;
    PoolManager* pools = PoolManager::Instance();
    engine::Transform* spawned =
        entry && pools ? pools->SpawnObject(entry->level, origin, 0.f, transform()) : nullptr;
    Level* l = spawned ? spawned->gameObject()->GetComponent<Level>() : nullptr;
    if (!l) {
        engine::Log::Error("TimeLapse: no level " + Name(mode, number) + " to replay");
        // level_ is not set yet, so End would not find this object; it has to be destroyed here.
        if (spawned) engine::Destroy(spawned->gameObject());
        return false;
    }
    level_ = l;
    origin_ = origin;
    l->currentMode = mode;
    l->indexLevel = number;
    DrawController* d = engine::ExpectAlive(l->draw, "Level.draw");
    PaintController* p = engine::ExpectAlive(l->paint, "Level.paint");
    if (d) {
        // The level pointer is set before OnInit, and the stroke and region counts further down
        // are read only after the controllers have been initialised.
        d->level = l;
        d->OnInit();
        if (PenControl* pen = engine::ExpectAlive(d->pen, "DrawController.pen"))
            pen->gameObject()->SetActive(false);
    }
    if (p) p->OnInit(l);
    if (BlueprintController* b = engine::ExpectAlive(l->blueprint, "Level.blueprint")) {
        b->level = l;
        b->OnInit();
    }
    const int strokeCount = d ? static_cast<int>(d->pathContents.size()) : 0;
    const int regionCount = p ? static_cast<int>(p->paintContents.size()) : 0;
    const std::string fingerprint = LevelResume::ContentFingerprint(*l);
    // Both tests must pass before a step is built: the cost loop below uses the running stroke and
    // region numbers as list indices without checking them again.
    if (fingerprint != content || !LevelRecording::Replay(*events, strokeCount, regionCount)) {
        engine::Log::Error("TimeLapse: the recording of " + Name(mode, number) +
                           " does not fit the level (" + content + ", the level is " + fingerprint +
                           ")");
        End();
        return false;
    }

    steps_.clear();
    float total = 0;
    int stroke = 0, region = 0;
    for (const LapseEvent& e : *events) {
        Step s{e, 0.f};
        switch (e.kind) {
            case LapseEvent::Stroke:
                // A stroke costs its length over its own speed: length 6 at speed 3 costs 2
                // seconds. The floor of 0.1 keeps a zero speed from dividing by zero.
                if (const PathContent* path = engine::ExpectAlive(
                        d->pathContents[stroke], "DrawController.pathContents entry"))
                    s.cost = path->splinePathLength / std::max(path->speedPath, 0.1f);
                ++stroke;
                break;
            case LapseEvent::Point:
                if (const PaintContent* r = engine::ExpectAlive(
                        p->paintContents[region], "PaintController.paintContents entry"))
                    s.cost = r->renderRate;
                break;
            case LapseEvent::Colour:
                s.cost = kPickCost;
                break;
            case LapseEvent::Confirm:
                s.cost = kConfirmCost;
                ++region;
                break;
            case LapseEvent::UndoStroke:
                s.cost = kUndoCost;
                // An undo names the stroke to go back to. After strokes 0, 1 and 2 the counter is
                // 3; an undo with n = 2 sets it to 2, so the next stroke is costed from path 2
                // again.
                stroke = e.n;
                break;
            case LapseEvent::UndoRegion:
                s.cost = kUndoCost;
                region = e.n;
                break;
            // A move costs nothing, so it is applied in the same Advance as the step before it.
            case LapseEvent::Move:
                break;
        }
        total += s.cost;
        steps_.push_back(s);
    }
    // The steps get the time between lead and hold, 8 - 0.25 - 1.2 = 6.55 seconds. A total cost of
    // 13.1 gives a speed of 2. When no step has a cost, 1 avoids a speed of zero.
    speed_ = total > 0 ? total / (kSeconds - kLead - kHold) : 1.f;
    next_ = 0;
    done_ = 0;
    clock_ = 0;
    strokes_ = region_ = 0;
    return true;
}

void TimeLapse::Update() {
    if (autoPlay && level_) Advance(engine::Time::deltaTime());
}

void TimeLapse::Advance(float seconds) {
    if (!level_) return;
    clock_ += seconds;
    // From 6.8 seconds on, the steps left are applied whatever the budget says, so a rounding
    // error in the sums cannot keep the last one out of the finished picture.
    const bool all = clock_ >= kSeconds - kHold;
    const float budget = std::max(0.f, clock_ - kLead) * speed_;
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        // The step stays in the list until its full cost fits. With done_ at 2, a stroke of cost 4
        // and a budget of 3, a quarter of the stroke is drawn now and more on the next call. Other
        // kinds wait and then happen at once.
        if (!all && done_ + s.cost > budget) {
            if (s.event.kind == LapseEvent::Stroke && s.cost > 0)
                DrawStroke(strokes_, (budget - done_) / s.cost);
            return;
        }
        Apply(s);
        done_ += s.cost;
        ++next_;
    }
}

// Fraction is a share of the curve's length, clamped to 0..1. An index outside the list or a
// missing level draws nothing.
void TimeLapse::DrawStroke(int stroke, float fraction) {
    DrawController* d = level_ ? level_->draw.Get() : nullptr;
    if (!d || stroke < 0 || stroke >= static_cast<int>(d->pathContents.size())) return;
    if (PathContent* path =
            engine::ExpectAlive(d->pathContents[stroke], "DrawController.pathContents entry"))
        path->DrawTo(std::clamp(fraction, 0.f, 1.f) * path->splinePathLength);
}

void TimeLapse::Apply(const Step& s) {
    Level* l = level_.Get();
    DrawController* d = engine::ExpectAlive(l->draw, "Level.draw");
    PaintController* p = engine::ExpectAlive(l->paint, "Level.paint");
    // Once the last region is confirmed, region_ equals the list size and there is no current
    // region; the cases below that paint or confirm then do nothing.
    PaintContent* region =
        p && region_ < static_cast<int>(p->paintContents.size())
            ? engine::ExpectAlive(p->paintContents[region_], "PaintController.paintContents entry")
            : nullptr;
    // Recorded points are relative to the level's origin: x = 1.5 replayed at an origin of 80
    // lands at 81.5.
    const engine::Vec3 at{origin_.x + s.event.at.x, origin_.y + s.event.at.y, 0};
    switch (s.event.kind) {
        case LapseEvent::Stroke:
            // Advance may have drawn only part of this stroke, or none of it after a long frame,
            // so it is completed here before its blueprint part is switched on.
            DrawStroke(strokes_, 1.f);
            l->SetEnableBlueprint(strokes_, true);
            ++strokes_;
            break;
        case LapseEvent::Colour:
            if (!region) break;
            // The event holds an index into this region's palette. The colour is kept in colour_
            // because the confirm event that follows needs it for the blueprint.
            colour_ = p->levelColor[region_].colors[s.event.n];
            region->currentColor = colour_;
            if (auto* m = engine::ExpectAlive(region->mask, "PaintContent.mask"))
                m->gameObject()->SetActive(true);
            break;
        case LapseEvent::Move:
            // Only moves the region's end point; no paint is laid until the next point event.
            if (region) region->endPoint = at;
            break;
        case LapseEvent::Point:
            if (region) region->UpdateBrushPaint(at);
            break;
        case LapseEvent::Confirm:
            if (!region) break;
            if (auto* m = engine::ExpectAlive(region->mask, "PaintContent.mask"))
                m->gameObject()->SetActive(false);
            l->SetColorBlueprint(region_, colour_);
            ++region_;
            break;
        case LapseEvent::UndoStroke:
            if (s.event.n < strokes_ && d)
                if (PathContent* path = engine::ExpectAlive(d->pathContents[s.event.n],
                                                            "DrawController.pathContents entry")) {
                    path->ClearPath();
                    l->SetEnableBlueprint(s.event.n, false);
                }
            // The minimum keeps an undo from ever moving the counter forward.
            strokes_ = std::min(strokes_, s.event.n);
            break;
        case LapseEvent::UndoRegion:
            // The region to undo is the one named by the event, not the current one looked up
            // above, so region_ is changed first and the lookup is made again.
            region_ = s.event.n;
            if (PaintContent* undone = engine::ExpectAlive(p->paintContents[region_],
                                                           "PaintController.paintContents entry")) {
                undone->Clear();
                if (auto* m = engine::ExpectAlive(undone->mask, "PaintContent.mask"))
                    m->gameObject()->SetActive(false);
                if (PolygonControl* pc =
                        engine::ExpectAlive(undone->polygonControl, "PaintContent.polygonControl"))
                    pc->SetActive(false);
            }
            // Takes back what confirming did to the blueprint, so the region is blank when its
            // next colour event comes.
            l->SetColorBlueprint(region_, engine::Color::White());
            l->DisableTemplateColor(region_);
            break;
    }
}

engine::Camera* TimeLapse::MakeCamera(int pixels) {
    engine::GameObject* go = engine::GameObject::Create("TimeLapseCamera", transform());
    // Uses the origin stored by Begin, so Begin has to come first for the camera to face the
    // stage.
    go->transform()->set_position({origin_.x, origin_.y, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    if (CameraManager* cameras = CameraManager::Instance())
        if (engine::Camera* capture =
                engine::ExpectAlive(cameras->_levelCamera, "CameraManager._levelCamera")) {
            camera->orthographicSize = capture->orthographicSize;
            camera->backgroundColor = capture->backgroundColor;
            camera->cullingMask = capture->cullingMask;
        }
    camera->targetTexture = std::make_shared<engine::RenderTexture>(pixels, pixels);
    go->SetActive(false);
    return camera;
}

// Can be called repeatedly: once level_ is reset, a second call finds nothing to destroy. The
// clock is left as it stands, so Done keeps its answer.
void TimeLapse::End() {
    // the copy may already be gone with its scene when the replay ends
    if (Level* l = level_.Get()) {
        l->Clear();
        l->gameObject()->SetActive(false);
        engine::Destroy(l->gameObject());
    }
    level_.Reset();
    steps_.clear();
}

void TimeLapse::OnDestroy() {
    // Going through End lets the level run its own Clear even when this object is destroyed in the
    // middle of a replay.
    End();
}

}  // namespace game
