#pragma once
// The pen catalogue, in shop order.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/GameUnlockMethod.h"

namespace game {

// Pictures of one pen.
struct PenAsset {
    // `concept` is a C++20 keyword, hence the trailing underscore.
    engine::SpritePtr concept_;  // shown on the pen's shop item
    engine::SpritePtr progress;  // shown while the pen is being earned
    std::string conceptPath;
    std::string progressPath;
};

struct SkinContent {
    bool isUnlocked = false;  // unlocked from the start (copied into the profile at first run)
    GameUnlockMethod unlockMethod = GameUnlockMethod::Ads;
    int id = 0;  // stored in the profile
    PenAsset penAsset;
    // The on-screen pen template. The catalogue names it after the skin file ("pens/pen_00.svg")
    // and picks up the factory if it is registered under that name already.
    engine::Prefab pen;
    std::string name;                // shown in the shop; not used by the unlock rules
    std::string penPath;             // the skin SVG (groups body, tint, outline); "" for Native
    engine::Vec2 tip;                // writing tip in the skin's pixels (y down, as in the file)
    engine::Vec2 pivot{0.5f, 0.5f};  // the tip as a sprite pivot, from the bottom-left
    float pixelsPerUnit = 100.f;
};

class SkinAsset : public GameAsset {
  public:
    std::vector<SkinContent> skinContents;

    // The `progress` sprite (not `concept_`) of the first pen with that id; null when unknown.
    engine::SpritePtr GetConceptByPenId(int penID) const;
    // The first pen with that id; nullptr when unknown.
    const SkinContent* FindById(int penID) const;
};

}  // namespace game
