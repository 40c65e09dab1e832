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
    // The playable picture template, named after its file ("album/01.svg"); the factory is
    // picked up when it is registered under that name before the catalogue loads.
    engine::Prefab Level;

    std::string name;                   // display name
    std::string path;                   // the album SVG (one group per layer, then "outline")
    std::vector<std::string> layerIds;  // layer group ids in painting order, read from the file
    std::string file;                   // `path` resolved against the asset folder
};

class PaintingPictureAsset : public GameAsset {
  public:
    std::vector<PaintingPictureContent> Contents;

    // The first picture with that id; nullptr when unknown.
    const PaintingPictureContent* FindById(int id) const;
};

}  // namespace game
