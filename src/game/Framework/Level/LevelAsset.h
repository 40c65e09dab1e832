#pragma once
// The level catalogue of one mode. Not a GameAsset: the level controller keeps one per mode.
// Built by ContentCatalogue; read-only afterwards.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class LevelDefinition;

struct LevelContent {
    engine::Prefab level;            // the playable level; `level.name` is set before registration
    std::string description;         // the level's name, shown on the in-game screen
    engine::SpritePtr spriteReview;  // finished picture (collection)
    engine::SpritePtr spriteSketch;  // outline picture (level selection, not yet cleared)
    AudioClipPtr sound;              // played when the level is completed

    // What the level template is built from: the parsed SVG (geometry, colours, palettes).
    std::shared_ptr<const LevelDefinition> definition;
    std::string svgPath;
    std::string soundPath;
};

class LevelAsset {
  public:
    ModeType modeType = ModeType::RAINTBOW;
    std::vector<LevelContent> levelsList;

    // Entry `levelIndex` when it is below the count, otherwise entry 0 (so a level number
    // equal to the count selects entry 0). A negative index also selects entry 0. An empty
    // list is a content fault: logged, answered with a shared empty entry.
    const LevelContent& GetLevel(int levelIndex) const;
    int GetCount() const { return static_cast<int>(levelsList.size()); }
};

}  // namespace game
