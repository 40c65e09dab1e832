#pragma once
// Payload of the "DataLevel" block: at most one record per mode.
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Framework/Data/LevelData.h"

namespace game {

struct LevelSave {
    std::vector<LevelData> levelDatas;
};

void to_json(nlohmann::ordered_json& j, const LevelSave& v);
void from_json(const nlohmann::ordered_json& j, LevelSave& v);

}  // namespace game
