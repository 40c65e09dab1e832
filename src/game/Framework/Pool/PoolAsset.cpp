/*
 * Turns the catalogue's JSON into pool rows and finds the template for a pool type among them.
 * FromJson reads row by row: a row that lacks a usable type or template name is reported and left
 * out, while the rest still load. GetPoolElement then searches the finished list from the front,
 * so of two rows with the same type the earlier one wins.
 */
#include "game/Framework/Pool/PoolAsset.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

engine::Prefab PoolAsset::GetPoolElement(PoolType poolType) const {
    try {
        for (const PoolData& row : poolDataList)
            if (row.poolType == poolType) return row.prefab;
    } catch (const std::exception&) {
        // Same answer as a missing row: the caller spawns nothing.
    }
    engine::Log::Error("Missing Prefab of " + ToString(poolType) + "!!!");
    return {};
}

std::shared_ptr<PoolAsset> PoolAsset::FromJson(const nlohmann::ordered_json& pools,
                                               std::vector<std::string>* problems) {
    namespace jr = json_read;
    auto asset = std::make_shared<PoolAsset>();
    // Without a problems list the texts are dropped, but the same rows are still skipped.
    auto problem = [problems](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };
    // Points into pools rather than copying, so it is valid only while pools lives; it stays null
    // when the list is missing or is not an array.
    const nlohmann::ordered_json* list = nullptr;
    if (pools.is_object()) {
        auto it = pools.find("poolDataList");
        if (it != pools.end() && it->is_array()) list = &*it;
    }
    if (!list) {
        problem("pools.poolDataList is missing or not a list");
        return asset;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& row = (*list)[i];
        const std::string where = "pools.poolDataList[" + std::to_string(i) + "]";
        std::string typeName, prefabName;
        int value = -1;
        jr::Member(row, "poolType", typeName);
        const bool hasValue = jr::Member(row, "value", value);
        std::optional<PoolType> type = PoolTypeFromString(typeName);
        // The number is only a fallback for a name that is not known; a known name wins even when
        // the number disagrees, and the row is kept with a problem noted.
        if (!type && hasValue) type = PoolTypeFromValue(value);
        if (!type) {
            problem(where + ": unknown poolType \"" + typeName + "\"");
            continue;
        }
        if (hasValue && static_cast<int>(*type) != value)
            problem(where + ": value " + std::to_string(value) + " does not match " +
                    ToString(*type) + " (" + std::to_string(static_cast<int>(*type)) +
                    "); the name is used");
        if (!jr::Member(row, "prefab", prefabName) || prefabName.empty()) {
            problem(where + ": names no prefab");
            continue;
        }
        PoolData data;
        data.poolType = *type;
        // The content validator reads the catalogue without an engine.
        const bool registered = engine::Engine::Exists() && engine::Templates::Has(prefabName);
        // A template not registered yet still gets a Prefab that carries its name with an empty
        // second part, so the row is kept and can be resolved by name later.
        data.prefab =
            registered ? engine::Templates::Get(prefabName) : engine::Prefab{prefabName, {}};
        // The results of these reads are ignored because the fields are optional: a row without
        // them is still added.
        jr::Member(row, "sprite", data.sprite);
        jr::Member(row, "timeLife", data.timeLife);
        jr::Member(row, "texts", data.texts);
        asset->poolDataList.push_back(std::move(data));
    }
    return asset;
}

}  // namespace game
