#pragma once
// Congratulation pictures shown by the level-completion emojis.
#include <string>
#include <vector>

#include "game/_Game/Scripts/Data/GameAsset.h"

namespace game {

class CongratsAsset : public GameAsset {
  public:
    std::vector<engine::SpritePtr> sprites;
    std::vector<std::string> paths;  // one per sprite, same order

    // An entry chosen uniformly at random (engine::Random). Needs a non-empty list: an
    // empty one is a content fault, logged, and answered with null.
    engine::SpritePtr GetRandom() const;
};

}  // namespace game
