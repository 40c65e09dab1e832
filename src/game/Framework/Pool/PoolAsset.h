#pragma once
// The pool catalogue: which object template belongs to each PoolType. Read-only once built;
// shared through shared_ptr (DataManager::GetAsset<PoolAsset>() or PoolManager::poolAsset).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"
#include "game/Framework/Pool/PoolData.h"
#include "game/_Game/Scripts/Data/GameAsset.h"

namespace game {

class PoolAsset : public GameAsset {
  public:
    std::vector<PoolData> poolDataList;

    // The template of the first row for `poolType`. No row: the error
    // "Missing Prefab of <PoolType name>!!!" and an empty Prefab.
    engine::Prefab GetPoolElement(PoolType poolType) const;

    // Built from the catalogue's "pools" object ({"poolDataList": [{poolType, value, prefab,
    // sprite, timeLife?, texts?}]}). A row whose type is unknown (by name, else by value) or
    // that names no template is skipped and described in `problems` (if given); rows keep
    // their order, duplicates included. Never throws.
    static std::shared_ptr<PoolAsset> FromJson(const nlohmann::ordered_json& pools,
                                               std::vector<std::string>* problems = nullptr);
};

}  // namespace game
