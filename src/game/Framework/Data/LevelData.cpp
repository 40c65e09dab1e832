/*
 * Converts one mode's progress to and from a JSON object; the member names must match in both
 * functions.
 */
#include "game/Framework/Data/LevelData.h"

#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const LevelData& v) {
    j = nlohmann::ordered_json::object();
    j["indexLevel"] = v.indexLevel;
    j["currentLevel"] = v.currentLevel;
    // Stored as a number, so renumbering ModeType would change what existing records mean.
    j["modeType"] = static_cast<int>(v.modeType);
    j["ClearedLevel"] = v.ClearedLevel;
    j["UnlockedLevel"] = v.UnlockedLevel;
}

void from_json(const nlohmann::ordered_json& j, LevelData& v) {
    json_read::Member(j, "indexLevel", v.indexLevel);
    json_read::Member(j, "currentLevel", v.currentLevel);
    json_read::Member(j, "modeType", v.modeType);
    json_read::Member(j, "ClearedLevel", v.ClearedLevel);
    json_read::Member(j, "UnlockedLevel", v.UnlockedLevel);
}

}  // namespace game
