#pragma once
// Currencies of the wallet; the numeric value indexes CurrencySave::dataList.
#include <cstdint>

namespace game {

enum class CurrencyType : uint8_t {
    Gold = 0,
};

}  // namespace game
