/*
 * Converts the list of per-mode level records to and from a JSON object with one member.
 */
#include "game/Framework/Data/LevelSave.h"

#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const LevelSave& v) {
    j = nlohmann::ordered_json::object();
    // Starting from an array makes an empty list store as [] rather than null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelData& d : v.levelDatas) list.push_back(d);
    j["levelDatas"] = std::move(list);
}

void from_json(const nlohmann::ordered_json& j, LevelSave& v) {
    json_read::Member(j, "levelDatas", v.levelDatas);
}

}  // namespace game
