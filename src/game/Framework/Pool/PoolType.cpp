/*
 * Converts pool kinds to and from their names and numbers by scanning one shared table.
 */
#include "game/Framework/Pool/PoolType.h"

#include <array>
#include <utility>

namespace game {
namespace {
// The size must match the rows: a missing row would leave a value-initialized pair, Piece with an
// empty name, and an empty string would then read as Piece.
constexpr std::array<std::pair<PoolType, std::string_view>, 13> kNames = {{
    {PoolType::Piece, "Piece"},
    {PoolType::Block, "Block"},
    {PoolType::MoneyBlock, "MoneyBlock"},
    {PoolType::GoldCollect, "GoldCollect"},
    {PoolType::FireWork, "FireWork"},
    {PoolType::CutWoodFx, "CutWoodFx"},
    {PoolType::SortWoodFx, "SortWoodFx"},
    {PoolType::Point, "Point"},
    {PoolType::StartPoint, "StartPoint"},
    {PoolType::EndPoint, "EndPoint"},
    {PoolType::PointColor, "PointColor"},
    {PoolType::FxEndPoint, "FxEndPoint"},
    {PoolType::TextEffect, "TextEffect"},
}};
}  // namespace

std::string ToString(PoolType type) {
    for (const auto& [t, name] : kNames)
        if (t == type) return std::string(name);
    // For example 7 gives "7", which PoolTypeFromString does not read back.
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<PoolType> PoolTypeFromString(std::string_view name) {
    for (const auto& [t, n] : kNames)
        if (n == name) return t;
    return std::nullopt;
}

std::optional<PoolType> PoolTypeFromValue(int value) {
    // Numbers in the gaps are refused: 51 gives MoneyBlock, 52 gives nullopt.
    for (const auto& [t, n] : kNames)
        if (static_cast<int>(t) == value) return t;
    return std::nullopt;
}

}  // namespace game
