/*
 * Looks up a mode's level by number, falling back to a valid entry instead of failing.
 */
#include "game/Framework/Level/LevelAsset.h"

#include "engine/core/Log.h"

namespace game {

const LevelContent& LevelAsset::GetLevel(int levelIndex) const {
    if (levelsList.empty()) {
        // Static, so the returned reference stays valid after the call.
        static const LevelContent kNone;
        engine::Log::Error("LevelAsset " + ToString(modeType) +
                           " has no levels: add level files for it to the catalogue");
        return kNone;
    }
    if (levelIndex < 0 || levelIndex >= GetCount()) return levelsList[0];
    return levelsList[static_cast<size_t>(levelIndex)];
}

}  // namespace game
