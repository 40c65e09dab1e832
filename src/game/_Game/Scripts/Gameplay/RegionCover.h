#pragma once
// RegionCover: regions overlap by design (a later one lies on top of an earlier one), but a
// region's sprite shows only from its turn on. Until then its cover, a plain white copy of
// its shape drawn above every region's colour and strokes and below the line art, hides what
// lies under it, as the finished picture does: a cloud still to colour shows no rainbow
// through its bumps.
//
// A cover shows while an earlier region is in play (its sprites, its highlight or its strokes
// are showing) and its own region is not; so nothing is covered while tracing, and nothing
// once every region has its colour. Checked each LateUpdate, after the phases moved on.
// Lifetime: a component of the level; its covers are objects of the level's tree.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Level;

class RegionCover : public engine::Component {
  public:
    // Covers sit above the strokes being painted and every region's sprites, below the line.
    static constexpr int kFirstOrder = 60;
    static constexpr int kLastOrder = 99;

    engine::Ref<Level> level;
    std::vector<engine::Ref<engine::SpriteRenderer>> covers;  // one per region, region order

    static int OrderOf(int region) {
        return region + kFirstOrder < kLastOrder ? region + kFirstOrder : kLastOrder;
    }
    void LateUpdate() override;
};

}  // namespace game
