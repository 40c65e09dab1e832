#pragma once
// What the self-playing driver can see and touch: screen positions of interface elements and
// of world points, whether a tap would land on a given button (the event system's own hit
// test decides, so a covered, faded or disabled button is not "there"), and where on the
// screen a press lands on the level's picture.
//
// Screen points are pixels with the origin at the bottom-left, like engine::Input. Every
// function reads the running scene only; none of them changes it. Main thread only.
#include <optional>
#include <set>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {
class PolygonControl;
class PopupBase;
}  // namespace game

namespace scenes::autoplay {

// The centre of an interface element on the screen; nullopt without a root canvas.
std::optional<engine::Vec2> ScreenPointOf(const engine::RectTransform* rect);
// A world point through the main camera; nullopt without one.
std::optional<engine::Vec2> WorldToScreen(engine::Vec3 world);
std::optional<engine::Vec3> ScreenToWorld(engine::Vec2 screen);
bool OnScreen(engine::Vec2 screen, float margin = 2.f);

// Where to tap `button` so that the event system clicks it: its centre, when the button is
// interactable, shown at (nearly) full size, on screen, and the topmost raycastable element
// there belongs to it. nullopt otherwise.
std::optional<engine::Vec2> TapPointOf(const engine::Button* button);

// A popup registered with the UI manager is up: its canvas group is visible and takes touches.
bool IsShowing(const game::PopupBase* popup);

// Whether a press at `screen` starts a stroke or a rub: no interface element blocks it and
// the first 2D collider under it belongs to the level (a drawing level or an album picture).
bool PressLandsOnLevel(engine::Vec2 screen);
// Whether the finger at `screen` is still over any collider (rubbing follows it only then).
bool OverAnyCollider(engine::Vec2 screen);

// The uncovered coverage piece of `pc` whose bounds centre is nearest to `pen`, leaving out
// the indices in `skipped`; -1 when there is none.
int NearestPiece(const game::PolygonControl& pc, engine::Vec3 pen, const std::set<int>& skipped);
// Whether piece `i` of `pc` is covered (or does not exist).
bool PieceCovered(const game::PolygonControl& pc, int i);

// One finger rubbing the pen over the uncovered pieces of a coverage outline, nearest first.
// Not held: PressAt gives where to press (the point nearest the pen where a press lands on
// the level). Held: Step gives where to move the finger next so that the pen heads for the
// nearest uncovered piece, 0.15 world units per frame; under a mouse the pen's tip sits under
// the finger, with a finger (`touch`) it keeps the distance it had at the press. A piece not
// reached within 2 s, or one that would take the finger off the picture, is given up on.
struct Rubbing {
    enum class Next { Move, Lift, Wait };

    engine::Vec3 pressWorld{}, penAtPress{}, fingerWorld{};
    int targetPiece = -1;
    float targetSince = 0;
    float nextSearchAt = 0;
    std::set<int> skipped;

    void Reset() {
        targetPiece = -1;
        skipped.clear();
    }
    std::optional<engine::Vec2> PressAt(engine::Vec3 pen, float now);
    Next Step(const game::PolygonControl& pc, engine::Vec3 pen, bool touch, float now,
              engine::Vec2& moveTo);
};

// The screen point closest to `near` (screen pixels) where a press lands on the level,
// searched on a grid over the screen; nullopt when the level is nowhere to be pressed.
std::optional<engine::Vec2> FindPressPoint(engine::Vec2 near);

}  // namespace scenes::autoplay
