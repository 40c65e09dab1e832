#pragma once
// The pooled kinds that the catalogue maps to object templates. The values are fixed (the
// catalogue writes them beside the names); never renumber.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class PoolType : int32_t {
    Piece = 0,
    Block = 50,
    MoneyBlock = 51,
    GoldCollect = 100,
    FireWork = 101,
    CutWoodFx = 102,
    SortWoodFx = 103,
    Point = 104,
    StartPoint = 105,
    EndPoint = 106,
    PointColor = 107,
    FxEndPoint = 108,
    TextEffect = 109,
};

// "Point" for PoolType::Point; the number as text for a value outside the enum.
std::string ToString(PoolType type);
// Exact, case-sensitive name match; nullopt for an unknown name.
std::optional<PoolType> PoolTypeFromString(std::string_view name);
// The enum value with that number; nullopt when there is none.
std::optional<PoolType> PoolTypeFromValue(int value);

}  // namespace game
