/*
 * Plans the reminders for the rest of the current month in one go. Begin reads the local date and
 * hour into the current fields, compares them with the month and year kept in the preference
 * store, and starts a new plan only when a later month is reached. ScheduleNotification then walks
 * the remaining days, setting dateValue for each; FireTime reads that field, so it must be set
 * before a day's reminders are sent. Fire times are worked out on the local wall clock and handed
 * to the platform service as UTC seconds.
 */
#include "game/services/notifications/NotificationManager.h"

#include <cstdlib>
#include <exception>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"

namespace game {
namespace {
using namespace std::chrono;

engine::INotifications* Service() {
    return engine::Platform::Exists() ? &engine::Platform::Get().notifications() : nullptr;
}

const char* DayName(date::weekday wd) {
    static const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
    return kNames[wd.c_encoding()];
}
}  // namespace

const std::vector<NotiDataConfig>& NotificationManager::WeekendSlots() {
    static const std::vector<NotiDataConfig> kSlots{{NotiType::WEEKEND_11AM, 11},
                                                    {NotiType::WEEKEND_15PM, 15},
                                                    {NotiType::WEEKEND_19PM, 19},
                                                    {NotiType::WEEKEND_22PM, 22}};
    return kSlots;
}

// Tries the TZ variable, then the system's zone, then UTC. locate_zone throws for an unknown name,
// and the inner catch lets the search go on to the system's zone. A null result means that not
// even UTC could be looked up, and callers then treat local time as UTC.
const date::time_zone* NotificationManager::DeviceZone() {
    try {
        if (const char* tz = std::getenv("TZ"); tz && *tz) {
            // A leading colon is dropped: ":Europe/Paris" is looked up as "Europe/Paris".
            const char* name = *tz == ':' ? tz + 1 : tz;
            try {
                return date::locate_zone(name);
            } catch (const std::exception&) {
                engine::Log::Warning(std::string("NotificationManager: TZ \"") + tz +
                                     "\" is not a known zone; using the system's");
            }
        }
        return date::current_zone();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("NotificationManager: no time zone (") + e.what() +
                           "); reminders use UTC");
        try {
            return date::locate_zone("Etc/UTC");
        } catch (const std::exception&) {
            return nullptr;
        }
    }
}

system_clock::time_point NotificationManager::Now() const {
    return clock.now ? clock.now() : system_clock::now();
}

const date::time_zone* NotificationManager::Zone() const {
    if (clock.zone) return clock.zone;
    // Looked up once per process, so a zone change while the game runs is not noticed here; a zone
    // set in clock takes precedence.
    static const date::time_zone* device = DeviceZone();
    return device;
}

void NotificationManager::Start() {
    // A second manager leaves before Begin, so it neither touches the stored month nor schedules
    // reminders of its own.
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    Begin();
}

void NotificationManager::Begin() {
    const date::time_zone* zone = Zone();
    const auto now = floor<seconds>(Now());
    // Without a zone the UTC count is read as local time, matching what FireTime does in reverse.
    const auto local = zone ? zone->to_local(now) : date::local_seconds{now.time_since_epoch()};
    const auto day = floor<date::days>(local);
    const date::year_month_day today{day};
    currentDay = static_cast<int>(static_cast<unsigned>(today.day()));
    currentMonth = static_cast<int>(static_cast<unsigned>(today.month()));
    currentYear = static_cast<int>(today.year());
    // The whole hours since local midnight, rounded down: 11:59 gives 11.
    currentHour_ = static_cast<int>(floor<hours>(local - day).count());

    engine::INotifications* service = Service();
    if (!isInited && service && data) {
        for (const NotiData& row : data->dataList)
            service->CreateChannel({row.channelID, row.channelName, row.channelDes});
        isInited = true;
    }
    auto& store = GamePrefs::Store();
    monthNoti = store.GetInt("monthNoti", 0);
    yearNoti = store.GetInt("YeahNoti", 0);
    // Two zeros mean that nothing was stored yet. The year is compared before the month, so stored
    // month 12 and current month 1 of the next year count as new; a clock set back to an earlier
    // month does not.
    const bool newMonth = (monthNoti == 0 && yearNoti == 0) || currentYear > yearNoti ||
                          (currentYear == yearNoti && currentMonth > monthNoti);
    if (newMonth) ScheduleNotification();
    if (service && service->WasOpenedFromNotification()) service->RemoveAllDisplayed();
}

void NotificationManager::ScheduleNotification() {
    // Clears the earlier plan first, so the days planned below do not get their reminders twice.
    if (engine::INotifications* service = Service()) service->CancelAll();
    const int hour = currentHour_;
    const date::year_month_day first{date::year{currentYear}, date::month(currentMonth),
                                     date::day{1}};
    const int daysInMonth = static_cast<int>(static_cast<unsigned>(
        date::year_month_day_last{first.year(), date::month_day_last{first.month()}}.day()));
    monthNoti = currentMonth;
    yearNoti = currentYear;
    ScheduleNotiSaveData();
    for (int d = currentDay; d <= daysInMonth; ++d) {
        dateValue = {first.year(), first.month(), date::day(static_cast<unsigned>(d))};
        const bool weekend = CheckWeekend(dateValue);
        if (weekend)
            engine::Log::Error(std::string("===date: ") +
                               DayName(date::weekday{date::sys_days{dateValue}}));
        // On later days the current hour does not matter, so the full set for the day is planned.
        if (d != currentDay) {
            if (weekend)
                SetUpNotiWeekend(WeekendSlots(), false);
            else
                SetUpNoti12amAnd9pm(NotiType::DAILY_12_AM, NotiType::DAILY_9_PM, false);
            continue;
        }
        if (!weekend) {
            // Today gets only what is still ahead: at 11:59 the hour is 11 and both reminders are
            // planned, at 12:00 only the evening one, and from 21:00 none.
            if (hour <= 11)
                SetUpNoti12amAnd9pm(NotiType::DAILY_12_AM, NotiType::DAILY_9_PM, false);
            else if (hour <= 20)
                SetUpNoti12amAnd9pm(NotiType::NONE, NotiType::DAILY_9_PM, false);
            continue;
        }
        // The weekend slots still ahead today.
        std::vector<NotiDataConfig> ahead;
        // The comparison is strict because the hour is rounded down: at 15:10 the hour is 15, so
        // the 15:00 slot is dropped and 19 and 22 remain.
        for (const NotiDataConfig& slot : WeekendSlots())
            if (slot.time > hour) ahead.push_back(slot);
        SetUpNotiWeekend(ahead, false);
    }
}

bool NotificationManager::CheckWeekend(const date::year_month_day& date) {
    const date::weekday wd{date::sys_days{date}};
    return wd == date::Saturday || wd == date::Sunday;
}

sys_seconds NotificationManager::FireTime(int hourTarget, bool isNexMonth) const {
    date::year_month_day day = dateValue;
    if (isNexMonth) {
        day += date::months{1};
        // 31 January plus one month is 31 February, which is not a valid date, so the last day of
        // February is used.
        if (!day.ok())
            day = date::year_month_day_last{day.year(), date::month_day_last{day.month()}};
    }
    const date::local_seconds wall = date::local_days{day} + hours{hourTarget};
    const date::time_zone* zone = Zone();
    if (!zone) return sys_seconds{wall.time_since_epoch()};
    // A wall-clock hour skipped by a change forward fires at the change; an hour that
    // happens twice fires the first time.
    return zone->to_sys(wall, date::choose::earliest);
}

void NotificationManager::SetUpNoti12amAnd9pm(NotiType type12, NotiType type9, bool isNexMonth) {
    // NONE here means that the first reminder is left out; the second is sent in any case.
    if (type12 != NotiType::NONE) SendNotification(type12, FireTime(target12am, isNexMonth));
    SendNotification(type9, FireTime(target9pm, isNexMonth));
}

void NotificationManager::SetUpNotiWeekend(const std::vector<NotiDataConfig>& listData,
                                           bool isNexMonth) {
    for (const NotiDataConfig& slot : listData)
        SendNotification(slot.type, FireTime(slot.time, isNexMonth));
}

void NotificationManager::SendNotification(NotiType notiType, sys_seconds fireTime) {
    try {
        const NotiData* row = data ? data->FindByType(notiType) : nullptr;
        // A kind without a configuration row is not scheduled, since the row supplies the channel
        // and icons.
        if (!row) return;
        std::string body;
        if (!contents.empty())
            body = contents[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(contents.size())))];
        SendNotification(appDisplayName, body, fireTime, std::nullopt, false, row->channelID,
                         row->smallIconName, row->largeIconName, ToString(notiType));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("NotificationManager: scheduling failed: ") + e.what());
    }
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           sys_seconds deliveryTime, std::optional<int> badgeNumber,
                                           bool /*reschedule*/, const std::string& channel,
                                           const std::string& smallIcon,
                                           const std::string& largeIcon, const std::string& extra) {
    engine::INotifications* service = Service();
    if (!service) return;
    engine::ScheduledNotification n;
    n.title = title;
    n.text = body;
    n.channelId = channel.empty() ? channelId : channel;
    // The count is in whole seconds since the Unix epoch, the unit ScheduleText reads back.
    n.fireTimeUtc = deliveryTime.time_since_epoch().count();
    n.badgeNumber = badgeNumber;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.data = extra;
    service->Schedule(n);
}

void NotificationManager::ScheduleNotiSaveData() {
    auto& store = GamePrefs::Store();
    store.SetInt("monthNoti", monthNoti);
    // Begin reads the same spelling. Changing it in one place alone would make the year read as 0
    // there, and the month would be planned afresh at each start.
    store.SetInt("YeahNoti", yearNoti);
    (void)store.Save();  // a failed commit logs itself and stays pending
}

void NotificationManager::CancelPendingNotificationItem(int itemToCancel) {
    if (engine::INotifications* service = Service()) service->Cancel(itemToCancel);
}

std::string NotificationManager::ScheduleText(
    const std::vector<engine::ScheduledNotification>& list, const date::time_zone* zone) {
    std::ostringstream out;
    out << list.size() << " scheduled notification" << (list.size() == 1 ? "" : "s") << " ("
        << (zone ? zone->name() : std::string("UTC")) << ")\n";
    for (const auto& n : list) {
        const sys_seconds at{seconds{n.fireTimeUtc}};
        const date::local_seconds local =
            zone ? zone->to_local(at) : date::local_seconds{at.time_since_epoch()};
        out << "  " << date::format("%F %a %H:%M", local) << "  " << (n.data.empty() ? "-" : n.data)
            << "  [" << n.channelId << "]  " << n.title << ": " << n.text << "\n";
    }
    return out.str();
}

}  // namespace game
