/*
 * Writes and reads the help switches as a JSON object. The key strings in the two functions must
 * stay the same, or a stored switch is no longer found.
 */
#include "game/Framework/Data/AccessibilitySave.h"

#include "game/Framework/Data/StoredFormat.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const AccessibilitySave& v) {
    // Starts from an empty object, so nothing j held before is stored.
    j = nlohmann::ordered_json::object();
    WriteMember(j, "isLeftHanded", v.isLeftHanded);
    WriteMember(j, "isColorSymbols", v.isColorSymbols);
    WriteMember(j, "isZoom", v.isZoom);
}

void from_json(const nlohmann::ordered_json& j, AccessibilitySave& v) {
    ReadMember(j, "isLeftHanded", v.isLeftHanded);
    ReadMember(j, "isColorSymbols", v.isColorSymbols);
    ReadMember(j, "isZoom", v.isZoom);
}

}  // namespace game
