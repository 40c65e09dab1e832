#pragma once
// NotificationManager: schedules the monthly reminders. On the first start in a new month
// (by "monthNoti"/"YeahNoti" in the preference store) it cancels everything scheduled before
// and schedules the rest of the month: two reminders per weekday (12:00, 21:00) and four per
// Saturday and Sunday (11:00, 15:00, 19:00, 22:00), today only the slots still ahead by the
// hour table. Each reminder takes its channel and icons from the configuration row of its
// kind, the application's display name as title and a random message text. Started from a
// notification, it removes the notifications still shown.
//
// Times are local wall-clock times in the device's time zone: each slot is a civil date and
// hour turned into an instant through the zone's rules (date/tz), so a day that crosses a
// daylight-saving change still fires at the hour on the clock. The clock and the zone are
// injected (tests); by default the system clock and the device zone (TZ, else the system's).
//
// Lifetime: a component of the loading scene that survives scene loads; `instance` is the
// live one (a second destroys its own object). Main thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <date/date.h>
#include <date/tz.h>

#include "engine/core/Component.h"
#include "engine/platform/INotifications.h"
#include "game/services/notifications/NotiDataConfig.h"
#include "game/services/notifications/NotificationConfig.h"

namespace game {

struct NotificationClock {
    // Empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> now;
    // Null: the device's zone.
    const date::time_zone* zone = nullptr;
};

class NotificationManager : public engine::Component {
  public:
    std::shared_ptr<const NotificationConfig> data;
    std::vector<std::string> contents;
    bool isInited = false;
    std::string channelId = "default_channel";
    int monthNoti = 0, yearNoti = 0;
    int target12am = 12;
    int target9pm = 21;
    int currentDay = 0, currentMonth = 0, currentYear = 0;
    date::year_month_day dateValue{};
    // The notification title.
    std::string appDisplayName;
    NotificationClock clock;

    static inline engine::Ref<NotificationManager> instance;

    // The four weekend slots, in order.
    static const std::vector<NotiDataConfig>& WeekendSlots();

    void Start() override;
    // One start of the game: today's date, the channels, the month check and scheduling,
    // the clean-up after a start from a notification. Start calls it once.
    void Begin();
    void ScheduleNotification();
    void SendNotification(NotiType notiType, std::chrono::sys_seconds fireTime);
    // `data` travels with the notification (the kind, for people reading the schedule).
    void SendNotification(const std::string& title, const std::string& body,
                          std::chrono::sys_seconds deliveryTime, std::optional<int> badgeNumber,
                          bool reschedule, const std::string& channelId,
                          const std::string& smallIcon, const std::string& largeIcon,
                          const std::string& data = "");
    static bool CheckWeekend(const date::year_month_day& date);
    // `hourTarget`:00 local on the day in dateValue (a month later with isNexMonth).
    std::chrono::sys_seconds FireTime(int hourTarget, bool isNexMonth) const;
    void SetUpNoti12amAnd9pm(NotiType type12, NotiType type9, bool isNexMonth);
    void SetUpNotiWeekend(const std::vector<NotiDataConfig>& listData, bool isNexMonth);
    void ScheduleNotiSaveData();
    void CancelPendingNotificationItem(int itemToCancel);

    // The zone of the device: TZ when it names a known zone, else the system's; UTC when
    // neither can be read.
    static const date::time_zone* DeviceZone();
    // The schedule for people, earliest first, in local time of `zone`:
    //   "3 scheduled notifications (Europe/Berlin)"
    //   "  2024-05-10 Fri 21:00  DAILY_9_PM  [daily_reminder]  Doodle Colours: <text>"
    static std::string ScheduleText(const std::vector<engine::ScheduledNotification>& list,
                                    const date::time_zone* zone);

  private:
    std::chrono::system_clock::time_point Now() const;
    const date::time_zone* Zone() const;
    int currentHour_ = 0;
};

}  // namespace game
