#pragma once
// Payload of the "DataCurrency" block: one amount per CurrencyType, indexed by the type's
// numeric value. Stored as {"dataList":[...]}.
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct CurrencySave {
    std::vector<int> dataList;
};

void to_json(nlohmann::ordered_json& j, const CurrencySave& v);
void from_json(const nlohmann::ordered_json& j, CurrencySave& v);

}  // namespace game
