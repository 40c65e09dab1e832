/*
 * Turns the running scene into screen points an automatic player can tap or drag to, and steers
 * one finger so that the pen covers an outline piece by piece. The conversions between canvas,
 * world and screen return nullopt when the canvas or camera they need is missing, and the callers
 * pass that on instead of acting. Hit tests on the interface and the physics world then decide
 * whether a point is usable. Rubbing builds on both: a successful PressAt records where finger and
 * pen started, and Step moves on from that record until it asks for a lift, after which PressAt is
 * needed again.
 */
#include "scenes/AutoplayScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/UI/PopupBase.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"

namespace scenes::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {

// Null on either side counts as not inside, so a raycast that hits nothing never matches a button.
bool IsInside(const engine::GameObject* hit, const engine::GameObject* owner) {
    return hit && owner && hit->transform()->IsChildOf(owner->transform());
}

}  // namespace

std::optional<Vec2> ScreenPointOf(const engine::RectTransform* rect) {
    if (!rect) return std::nullopt;
    engine::Canvas* canvas = engine::Canvas::RootOf(rect);
    if (!canvas) return std::nullopt;
    Vec2 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even of a rotated
    // element: (10,10) and (50,30) give (30,20).
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    return canvas->CanvasToScreen(centre);
}

std::optional<Vec2> WorldToScreen(Vec3 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const Vec3 s = cam->WorldToScreenPoint(world);
    return Vec2{s.x, s.y};
}

std::optional<Vec3> ScreenToWorld(Vec2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return Vec3{w.x, w.y, 0};
}

bool OnScreen(Vec2 s, float margin) {
    return s.x >= margin && s.y >= margin && s.x <= engine::Screen::width() - margin &&
           s.y <= engine::Screen::height() - margin;
}

std::optional<Vec2> TapPointOf(const engine::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable())
        return std::nullopt;
    // Still popping in (or sliding a scale tween): a player waits for it to settle.
    if (std::abs(button->transform()->localScale().x) < 0.9f) return std::nullopt;
    // The cast gives null for a button on a plain Transform; ScreenPointOf turns that into
    // nullopt, and so does this function.
    auto* rect = dynamic_cast<const engine::RectTransform*>(button->transform());
    std::optional<Vec2> at = ScreenPointOf(rect);
    if (!at || !OnScreen(*at)) return std::nullopt;
    if (!IsInside(engine::EventSystem::RaycastAt(*at), button->gameObject())) return std::nullopt;
    return at;
}

bool IsShowing(const game::PopupBase* popup) {
    if (!popup) return false;
    const engine::CanvasGroup* group = popup->CanvasGroup();
    // Without a canvas group there is no fade to look at, so being active is enough.
    if (!group) return popup->gameObject()->activeInHierarchy();
    return popup->gameObject()->activeInHierarchy() && group->alpha > 0.01f &&
           group->blocksRaycasts;
}

namespace {
// The cheap test (a physics query) before the interface hit test, which walks every canvas.
bool LandsOnLevel(const engine::Camera& cam, Vec2 screen) {
    if (!OnScreen(screen)) return false;
    const Vec3 world = cam.ScreenToWorldPoint({screen.x, screen.y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    if (!hit ||
        !(hit->GetComponent<game::Level>() || hit->GetComponent<game::PaintingPictureLevel>()))
        return false;
    return engine::EventSystem::RaycastAt(screen) == nullptr;
}
}  // namespace

bool PressLandsOnLevel(Vec2 screen) {
    engine::Camera* cam = engine::Camera::main();
    return cam && LandsOnLevel(*cam, screen);
}

bool OverAnyCollider(Vec2 screen) {
    if (!OnScreen(screen)) return false;
    std::optional<Vec3> world = ScreenToWorld(screen);
    return world && engine::Physics2D::OverlapPoint(world->xy()) != nullptr;
}

std::optional<Vec2> FindPressPoint(Vec2 near) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    if (LandsOnLevel(*cam, near)) return near;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Both loops start at 1, which keeps the points off the screen's edges: 26 x 47 = 1222
    // candidates, 40 pixels apart each way on a 1080 x 1920 screen.
    constexpr int kColumns = 27, kRows = 48;
    // Nearest first: the first grid point that lands is the answer.
    std::vector<std::pair<float, Vec2>> grid;
    grid.reserve(kColumns * kRows);
    for (int gy = 1; gy < kRows; ++gy)
        for (int gx = 1; gx < kColumns; ++gx) {
            const Vec2 p{w * gx / kColumns, h * gy / kRows};
            grid.emplace_back(Vec2::Distance(p, near), p);
        }
    std::sort(grid.begin(), grid.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, p] : grid)
        if (LandsOnLevel(*cam, p)) return p;
    return std::nullopt;
}

int NearestPiece(const game::PolygonControl& pc, Vec3 pen, const std::set<int>& skipped) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(pc.polygonColliders.size()); ++i) {
        const engine::PolygonCollider2D* c = pc.polygonColliders[i].Get();
        if (!c || !c->gameObject()->activeInHierarchy() || skipped.count(i)) continue;
        const float d = Vec2::Distance(c->bounds().Center(), pen.xy());
        // The strict comparison keeps the lower index when two pieces are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// An index outside the list, such as the -1 that NearestPiece returns for none, counts as covered.
bool PieceCovered(const game::PolygonControl& pc, int i) {
    const engine::PolygonCollider2D* c =
        i >= 0 && i < int(pc.polygonColliders.size()) ? pc.polygonColliders[i].Get() : nullptr;
    return !c || !c->gameObject()->activeInHierarchy();
}

std::optional<Vec2> Rubbing::PressAt(Vec3 pen, float now) {
    std::optional<Vec2> penOnScreen = WorldToScreen(pen);
    if (!penOnScreen || now < nextSearchAt) return std::nullopt;
    std::optional<Vec2> at = FindPressPoint(*penOnScreen);
    if (!at) {
        // A failed search has tested the whole grid, so the next one waits a quarter of a second
        // instead of running every frame.
        nextSearchAt = now + 0.25f;
        return std::nullopt;
    }
    std::optional<Vec3> world = ScreenToWorld(*at);
    if (!world) return std::nullopt;
    pressWorld = fingerWorld = *world;
    penAtPress = pen;
    return at;
}

Rubbing::Next Rubbing::Step(const game::PolygonControl& pc, Vec3 pen, bool touch, float now,
                            Vec2& moveTo) {
    // A new target is chosen when there is none, when the current one got covered, or after 2 s.
    // At 60 frames a second that is 120 steps, or 18 world units of travel.
    if (targetPiece < 0 || PieceCovered(pc, targetPiece) || now - targetSince > 2.f) {
        // Only a piece given up on needs remembering; NearestPiece already passes over covered
        // ones.
        if (targetPiece >= 0 && !PieceCovered(pc, targetPiece)) skipped.insert(targetPiece);
        targetPiece = NearestPiece(pc, pen, skipped);
        targetSince = now;
        if (targetPiece < 0) {
            // Every reachable piece is covered yet no confirm came: try the rest again.
            skipped.clear();
            return Next::Wait;
        }
    }
    const engine::PolygonCollider2D* piece = pc.polygonColliders[targetPiece].Get();
    // Inside the piece (it is convex): its box centre can lie off the picture, in a bend.
    Vec2 goal{};
    // The mean of the outline's points, in the piece's local space until the next line takes it to
    // world space.
    for (const Vec2& p : piece->points()) goal += p / static_cast<float>(piece->points().size());
    goal = piece->transform()->TransformPoint({goal.x, goal.y, 0}).xy();
    // With touch, the finger must aim short of the goal by the pen's lead. Pressed at (1,2) with
    // the pen at (1,3), the offset is (0,1), so a goal of (4,5) sends the finger to (4,4).
    const Vec3 offset = touch ? penAtPress - pressWorld : Vec3{};
    const Vec3 wanted = Vec3{goal.x, goal.y, 0} - offset;
    const Vec3 d = wanted - fingerWorld;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    constexpr float kStep = 0.15f;  // world units per frame: a brisk rub
    // A finger 0.6 units away moves a quarter of the way, 0.15 units. Taking the target itself
    // once it is within one step prevents overshoot and a division by zero.
    const Vec3 next = len <= kStep ? wanted : fingerWorld + d * (kStep / len);
    std::optional<Vec2> screen = WorldToScreen(next);
    std::optional<Vec2> destination = WorldToScreen(wanted);
    if (!screen || !destination || !OverAnyCollider(*destination)) {
        // The finger would end off the picture, where the pen lays nothing: lift it and press
        // again from where the pen is now. (Crossing a gap on the way is fine: the pen keeps
        // following, it only pauses painting.)
        skipped.insert(targetPiece);
        // Clearing the target makes the next Step choose another piece; moveTo and fingerWorld
        // stay as they were.
        targetPiece = -1;
        return Next::Lift;
    }
    // This is the position asked for, not one read back from the input, so the caller has to move
    // the finger to moveTo after each Move or the two drift apart.
    fingerWorld = next;
    moveTo = *screen;
    return Next::Move;
}

}  // namespace scenes::autoplay
