/*
 * Picks a congratulation sprite by drawing an index below the list's size; the emptiness test
 * comes first because an empty list has no valid index.
 */
#include "game/_Game/Scripts/Data/CongratsAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

engine::SpritePtr CongratsAsset::GetRandom() const {
    if (sprites.empty()) {
        engine::Log::Error(
            "CongratsAsset has no sprites: add some to \"congrats\" in the catalogue");
        return nullptr;
    }
    return sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
}

}  // namespace game
