/*
 * Searches Contents in order, so the first entry wins when an Id occurs twice.
 */
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"

namespace game {

const PaintingPictureContent* PaintingPictureAsset::FindById(int id) const {
    for (const PaintingPictureContent& c : Contents) {
        if (c.Id == id) return &c;
    }
    return nullptr;
}

}  // namespace game
