#pragma once
// The kinds of reminder notification. Only the weekday (12:00, 21:00) and weekend (11:00,
// 15:00, 19:00, 22:00) kinds are scheduled; the others exist for configuration rows.
#include <optional>
#include <string>

namespace game {

enum class NotiType : int {
    NONE = 0,
    DAILY_12_AM = 1,
    DAILY_9_PM = 2,
    DAILY_RW_AVAILABLE_12 = 3,
    DAILY_RW_AVAILABLE_9 = 4,
    OFFLINE_3_DAY = 5,
    STAGE_REQUIRE_12 = 6,
    STAGE_REQUIRE_9 = 7,
    WEEKEND_11AM = 8,
    WEEKEND_15PM = 9,
    WEEKEND_19PM = 10,
    WEEKEND_22PM = 11,
};

std::string ToString(NotiType type);
std::optional<NotiType> NotiTypeFromString(const std::string& name);

}  // namespace game
