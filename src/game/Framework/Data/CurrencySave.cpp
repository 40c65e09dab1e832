/*
 * Converts the wallet's amounts to and from JSON as a plain list, in which an amount's position
 * alone tells its currency.
 */
#include "game/Framework/Data/CurrencySave.h"

#include "game/Framework/Data/StoredFormat.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const CurrencySave& v) {
    j = nlohmann::ordered_json::object();
    WriteMember(j, "dataList", v.dataList);
}

void from_json(const nlohmann::ordered_json& j, CurrencySave& v) {
    ReadMember(j, "dataList", v.dataList);
}

}  // namespace game
