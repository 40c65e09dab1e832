#pragma once
// Progress of one mode, as stored inside the "DataLevel" payload. Member order is the stored
// JSON order; do not reorder.
#include <vector>

#include <nlohmann/json.hpp>

#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

struct LevelData {
    int indexLevel = 0;    // 1 for the first level, +1 per completed advance; shown as the number
    int currentLevel = 0;  // the level number to load next (selects an entry of the level list)
    ModeType modeType = ModeType::RAINTBOW;
    std::vector<int> ClearedLevel;   // duplicates may occur
    std::vector<int> UnlockedLevel;  // duplicates may occur

    LevelData() = default;
    // A fresh record: nothing cleared, level 1 unlocked.
    LevelData(ModeType mode, int index, int current)
        : indexLevel(index), currentLevel(current), modeType(mode), UnlockedLevel{1} {}
};

void to_json(nlohmann::ordered_json& j, const LevelData& v);
// Missing members keep their defaults, unknown members are ignored, mistyped ones too.
void from_json(const nlohmann::ordered_json& j, LevelData& v);

}  // namespace game
