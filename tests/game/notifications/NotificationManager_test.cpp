// The monthly reminder schedule over the dates that matter, with the clock and the zone
// injected: for each start the schedule holds exactly the slots of the hour table for the rest
// of the local month, each at its local wall-clock hour (also across daylight-saving changes),
// all in the future and none twice; a second start in the same month changes nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/NotificationsSimulator.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/services/notifications/NotificationManager.h"
#include "game/support/GameTestSupport.h"

namespace {
using namespace date;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::system_clock;

struct Start {
    const char* zone;
    local_seconds wall;  // the device's wall clock at the start
};

class Reminders : public gametest::EngineTest {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        StartEngine();
        auto config = std::make_shared<game::NotificationConfig>();
        for (auto type : {game::NotiType::DAILY_12_AM, game::NotiType::DAILY_9_PM,
                          game::NotiType::WEEKEND_11AM, game::NotiType::WEEKEND_15PM,
                          game::NotiType::WEEKEND_19PM, game::NotiType::WEEKEND_22PM}) {
            game::NotiData row;
            row.notiType = type;
            row.channelID = type >= game::NotiType::WEEKEND_11AM ? "weekend" : "daily";
            row.channelName = row.channelID;
            row.smallIconName = "small";
            config->dataList.push_back(row);
        }
        manager = engine::GameObject::Create("NotificationManager")
                      ->AddComponent<game::NotificationManager>();
        manager->data = config;
        manager->contents = {"Come and colour"};
        manager->appDisplayName = "Doodle Colours";
    }

    // One start of the game at `s`.
    void StartAt(const Start& s) {
        zone = locate_zone(s.zone);
        const sys_seconds now = zone->to_sys(s.wall, choose::earliest);
        manager->clock.now = [now] { return system_clock::time_point{now}; };
        manager->clock.zone = zone;
        manager->Begin();
        startedAt = now;
    }

    std::vector<engine::ScheduledNotification> Schedule() {
        return platform().notifications().List();
    }

    // The slots the hour table gives for the rest of the month of `s`, as local times.
    static std::vector<local_seconds> Expected(const Start& s) {
        const local_days today = floor<days>(s.wall);
        const int hour = static_cast<int>(floor<hours>(s.wall - today).count());
        const year_month_day ymd{today};
        const local_days last = local_days{ymd.year() / ymd.month() / date::last};
        std::vector<local_seconds> out;
        for (local_days d = today; d <= last; d += days{1}) {
            const weekday wd{d};
            const bool weekend = wd == Saturday || wd == Sunday;
            const std::vector<int> slots =
                weekend ? std::vector<int>{11, 15, 19, 22} : std::vector<int>{12, 21};
            for (int h : slots) {
                if (d == today) {
                    // Weekdays: noon while H <= 11, 21:00 while H <= 20; weekends: each slot
                    // after the current hour.
                    const bool ahead = weekend ? h > hour : (h == 12 ? hour <= 11 : hour <= 20);
                    if (!ahead) continue;
                }
                out.push_back(d + hours{h});
            }
        }
        return out;
    }

    void ExpectMonthScheduled(const Start& s) {
        const auto list = Schedule();
        const auto expected = Expected(s);
        ASSERT_EQ(list.size(), expected.size());
        std::set<int64_t> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const sys_seconds at{seconds{list[i].fireTimeUtc}};
            EXPECT_EQ(zone->to_local(at), expected[i])
                << "slot " << i << " fires at " << format("%F %T", zone->to_local(at));
            EXPECT_GT(at, startedAt) << "slot " << i << " is in the past";
            EXPECT_TRUE(seen.insert(list[i].fireTimeUtc).second) << "slot " << i << " twice";
            EXPECT_EQ(list[i].title, "Doodle Colours");
            EXPECT_EQ(list[i].text, "Come and colour");
        }
        const year_month_day ymd{floor<days>(s.wall)};
        EXPECT_EQ(game::GamePrefs::Store().GetInt("monthNoti"),
                  static_cast<int>(static_cast<unsigned>(ymd.month())));
        EXPECT_EQ(game::GamePrefs::Store().GetInt("YeahNoti"), static_cast<int>(ymd.year()));
    }

    game::NotificationManager* manager = nullptr;
    const time_zone* zone = nullptr;
    sys_seconds startedAt{};
};

local_seconds At(year_month_day d, int h, int m = 0) {
    return local_days{d} + hours{h} + minutes{m};
}

TEST_F(Reminders, FirstStartSchedulesTheRestOfTheLocalMonthByTheHourTable) {
    const Start cases[] = {
        // Wednesday the 10th at 14:30 of a 30-day month: today only 21:00.
        {"Europe/Berlin", At(2024_y / April / 10, 14, 30)},
        {"Europe/Berlin", At(2024_y / April / 30, 23, 0)},         // last day, 23:00: nothing
        {"Europe/Berlin", At(2024_y / July / 1, 0, 0)},            // the 1st at 00:00, 31 days
        {"America/New_York", At(2024_y / February / 27, 9, 15)},   // leap February
        {"America/New_York", At(2023_y / February / 25, 10, 59)},  // 28 days, a Saturday
        {"Europe/Berlin", At(2024_y / March / 28, 8, 0)},        // spring change on Sunday the 31st
        {"Europe/Berlin", At(2024_y / October / 26, 12, 0)},     // autumn change on the 27th
        {"America/New_York", At(2024_y / March / 9, 19, 30)},    // spring change on the 10th
        {"America/New_York", At(2024_y / November / 2, 21, 0)},  // autumn change on the 3rd
        {"America/New_York", At(2024_y / November / 3, 1, 30)},  // during the repeated hour
        {"Pacific/Apia", At(2024_y / April / 1, 1, 0)},          // still 31 March in UTC
    };
    for (const Start& s : cases) {
        SCOPED_TRACE(std::string(s.zone) + " " + format("%F %R", s.wall));
        game::GamePrefs::Store().DeleteAll();
        platform().notifications().CancelAll();
        StartAt(s);
        ExpectMonthScheduled(s);
    }
}

TEST_F(Reminders, OnlyTheFirstStartOfAMonthSchedulesAndANewMonthOrYearReplacesTheOldOnes) {
    const Start first{"Europe/Berlin", At(2024_y / December / 10, 14, 30)};
    StartAt(first);
    const auto scheduled = Schedule();
    ASSERT_FALSE(scheduled.empty());

    StartAt({"Europe/Berlin", At(2024_y / December / 20, 9, 0)});
    EXPECT_EQ(Schedule(), scheduled) << "a second start in the month leaves the schedule";

    const Start nextYear{"Europe/Berlin", At(2025_y / January / 2, 18, 0)};
    StartAt(nextYear);
    ExpectMonthScheduled(nextYear);
    const Start nextMonth{"Europe/Berlin", At(2025_y / February / 1, 10, 0)};
    StartAt(nextMonth);
    ExpectMonthScheduled(nextMonth);
}

TEST_F(Reminders, ChannelsComeFromTheRowsAndAStartFromANotificationClearsTheShownOnes) {
    auto* sim = platform().Find<engine::NotificationsSimulator>();
    ASSERT_NE(sim, nullptr);
    sim->config().openedFromNotification = true;
    sim->config().nowUtc = [] { return int64_t{1717000000}; };
    engine::ScheduledNotification past;
    past.fireTimeUtc = 1;
    sim->Schedule(past);
    sim->Update();  // due: now shown
    ASSERT_EQ(sim->Displayed().size(), 1u);
    StartAt({"Europe/Berlin", At(2024_y / April / 10, 14, 30)});
    EXPECT_TRUE(sim->Displayed().empty());
    std::set<std::string> channels;
    for (const auto& c : sim->Channels()) channels.insert(c.id);
    EXPECT_EQ(channels, (std::set<std::string>{"daily", "weekend"}));
    const auto list = Schedule();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().channelId, "daily");
    EXPECT_EQ(list.front().data, "DAILY_9_PM");
    const std::string text = game::NotificationManager::ScheduleText(list, zone);
    EXPECT_NE(
        text.find("2024-04-10 Wed 21:00  DAILY_9_PM  [daily]  Doodle Colours: Come and colour"),
        std::string::npos)
        << text;
}

}  // namespace
