#pragma once
// One picture of the collection: a level of a mode. Stored as {"modeType":24,"index":3}.
#include <nlohmann/json.hpp>

#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

struct CollectionItem {
    ModeType modeType = ModeType::RAINTBOW;
    int index = 0;

    CollectionItem() = default;
    CollectionItem(ModeType mode, int idx) : modeType(mode), index(idx) {}
    bool operator==(const CollectionItem&) const = default;
};

void to_json(nlohmann::ordered_json& j, const CollectionItem& v);
void from_json(const nlohmann::ordered_json& j, CollectionItem& v);

}  // namespace game
