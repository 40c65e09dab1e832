#pragma once
// The album pictures, in album order.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/GameUnlockMethod.h"

namespace game {

struct PaintingPictureContent {
    int Id = 0;  // stored in the profile
    bool IsUnlocked = false;
    GameUnlockMethod UnlockMethod = GameUnlockMethod::Ads;
    engine::Prefab Level;  // the playable picture; `Level.name` is set even before registration

    std::string path;                   // the album SVG (one group per layer)
    std::vector<std::string> layerIds;  // group ids in painting order, as found in the file
    engine::SpritePtr spritePreview;    // the finished picture, for the album grid
};

class PaintingPictureAsset : public GameAsset {
  public:
    std::vector<PaintingPictureContent> Contents;

    // The first picture with that id; nullptr when unknown.
    const PaintingPictureContent* FindById(int id) const;
};

}  // namespace game
