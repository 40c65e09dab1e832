/*
 * Converts reminder kinds to and from their text names by searching one table in both directions.
 */
#include "game/services/notifications/NotiType.h"

#include <array>
#include <utility>

namespace game {
namespace {
// The size must match the rows: a spare element would hold a null name, which NotiTypeFromString
// would then compare with a string.
constexpr std::array<std::pair<NotiType, const char*>, 12> kNames{{
    {NotiType::NONE, "NONE"},
    {NotiType::DAILY_12_AM, "DAILY_12_AM"},
    {NotiType::DAILY_9_PM, "DAILY_9_PM"},
    {NotiType::DAILY_RW_AVAILABLE_12, "DAILY_RW_AVAILABLE_12"},
    {NotiType::DAILY_RW_AVAILABLE_9, "DAILY_RW_AVAILABLE_9"},
    {NotiType::OFFLINE_3_DAY, "OFFLINE_3_DAY"},
    {NotiType::STAGE_REQUIRE_12, "STAGE_REQUIRE_12"},
    {NotiType::STAGE_REQUIRE_9, "STAGE_REQUIRE_9"},
    {NotiType::WEEKEND_11AM, "WEEKEND_11AM"},
    {NotiType::WEEKEND_15PM, "WEEKEND_15PM"},
    {NotiType::WEEKEND_19PM, "WEEKEND_19PM"},
    {NotiType::WEEKEND_22PM, "WEEKEND_22PM"},
}};
}  // namespace

std::string ToString(NotiType type) {
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    // A value outside the table is written as its number, so 42 gives "42", which
    // NotiTypeFromString does not read back.
    return std::to_string(static_cast<int>(type));
}

std::optional<NotiType> NotiTypeFromString(const std::string& name) {
    for (const auto& [value, n] : kNames)
        if (name == n) return value;
    return std::nullopt;
}

}  // namespace game
