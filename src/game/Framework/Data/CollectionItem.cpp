/*
 * Converts one collection entry to and from JSON.
 */
#include "game/Framework/Data/CollectionItem.h"

#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const CollectionItem& v) {
    j = nlohmann::ordered_json::object();
    // The mode is stored as its number, so renumbering ModeType would make stored entries point to
    // other modes.
    j["modeType"] = static_cast<int>(v.modeType);
    j["index"] = v.index;
}

void from_json(const nlohmann::ordered_json& j, CollectionItem& v) {
    json_read::Member(j, "modeType", v.modeType);
    json_read::Member(j, "index", v.index);
}

}  // namespace game
