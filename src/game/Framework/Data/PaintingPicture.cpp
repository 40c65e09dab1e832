/*
 * Converts one picture's painting progress to and from a JSON object.
 */
#include "game/Framework/Data/PaintingPicture.h"

#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const PaintingPicture& v) {
    // Drops whatever j held; the ordered object then keeps its members in the order assigned
    // below.
    j = nlohmann::ordered_json::object();
    j["Id"] = v.Id;
    j["IsDone"] = v.IsDone;
    j["LastIndex"] = v.LastIndex;
}

void from_json(const nlohmann::ordered_json& j, PaintingPicture& v) {
    json_read::Member(j, "Id", v.Id);
    json_read::Member(j, "IsDone", v.IsDone);
    json_read::Member(j, "LastIndex", v.LastIndex);
}

}  // namespace game
