#pragma once
// One reminder slot of a day: the hour (local wall clock) and the kind scheduled at it.
#include "game/services/notifications/NotiType.h"

namespace game {

struct NotiDataConfig {
    int time = 0;
    NotiType type = NotiType::NONE;

    NotiDataConfig() = default;
    NotiDataConfig(NotiType t, int hour) : time(hour), type(t) {}
};

// The month and year of a schedule; kept for the configuration, the scheduler does not use it.
struct ScheduleNotificationProfile {
    int month = 0;
    int year = 0;
    ScheduleNotificationProfile(int m, int y) : month(m), year(y) {}
};

}  // namespace game
