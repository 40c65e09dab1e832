/*
 * Converts the language choice to and from a JSON object with one member, whose name must match in
 * both functions.
 */
#include "game/Framework/Data/LanguageSave.h"

#include "game/Framework/Data/StoredFormat.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const LanguageSave& v) {
    j = nlohmann::ordered_json::object();
    WriteMember(j, "language", v.language);
}

void from_json(const nlohmann::ordered_json& j, LanguageSave& v) {
    ReadMember(j, "language", v.language);
}

}  // namespace game
