/*
 * Finds a mode's entry by linear search; the pointer refers into ListModes, so changing that list
 * may invalidate it.
 */
#include "game/_Game/Scripts/Data/ModeAsset.h"

namespace game {

const ModeContent* ModeAsset::GetModeContentByMode(ModeType modeType) const {
    for (const ModeContent& m : ListModes) {
        if (m.modeType == modeType) return &m;
    }
    return nullptr;
}

}  // namespace game
