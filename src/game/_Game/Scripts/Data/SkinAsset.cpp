/*
 * Looks pens up by id with one linear scan that both lookups share.
 */
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace game {

engine::SpritePtr SkinAsset::GetConceptByPenId(int penID) const {
    const SkinContent* skin = FindById(penID);
    return skin ? skin->penAsset.progress : nullptr;
}

const SkinContent* SkinAsset::FindById(int penID) const {
    for (const SkinContent& s : skinContents) {
        // Points into skinContents itself, so growing that vector can leave it dangling.
        if (s.id == penID) return &s;
    }
    return nullptr;
}

}  // namespace game
