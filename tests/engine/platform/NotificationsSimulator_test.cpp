/*
 * Exercises the notification scheduler against real files in a temporary folder. A test schedules
 * through one simulator, lets Update or the destructor write notifications.json, and often opens a
 * second simulator on the same folder to stand for a restart. Time comes from the fixture's now
 * member, so due dates are reached by changing a number. Other tests write the file by hand to
 * check damaged input and the stored format.
 */
#include "engine/platform/NotificationsSimulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kNow = 1715351400;  // 2024-05-10 14:30:00 UTC

// Gives each test a folder of its own and a clock it controls. Simulators are locals of the test
// body, so they are destroyed, and have done their last write, before TearDown removes the folder.
class NotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              (std::string("platform-noti-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since a leftover file would be
        // loaded as an existing schedule.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Reads the member on each call, so changing now also moves time for simulators that
        // already exist.
        config.nowUtc = [this] { return now; };
    }
    void TearDown() override { fs::remove_all(dir); }
    // Leaves the id unset, so Schedule assigns one.
    static ScheduledNotification At(int64_t t, const std::string& text) {
        ScheduledNotification n;
        n.title = "Color Fun";
        n.text = text;
        n.fireTimeUtc = t;
        n.channelId = "daily";
        n.smallIcon = "icon_small";
        n.largeIcon = "icon_large";
        return n;
    }

    fs::path dir;
    int64_t now = kNow;
    NotificationsSimulatorConfig config;
};

TEST_F(NotificationsTest, ScheduleSurvivesARestartAndListsEarliestFirst) {
    {
        NotificationsSimulator a(dir.string(), config);
        a.CreateChannel({"daily", "Daily", "Daily reminders", NotificationImportance::High});
        int later = a.Schedule(At(kNow + 2 * 86400, "Come back!"));
        // 6.5 hours are 23400 seconds, which takes 14:30 to 21:00 on the same day. The sum is a
        // double but a whole number small enough to be exact, so converting it to int64_t loses
        // nothing.
        int sooner = a.Schedule(At(kNow + 6.5 * 3600, "Your picture waits"));
        EXPECT_NE(later, sooner);
        a.Update();  // end of frame: written
        EXPECT_TRUE(fs::exists(dir / "notifications.json"));
    }
    NotificationsSimulator b(dir.string(), config);
    auto list = b.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, "Your picture waits");
    EXPECT_EQ(list[0].fireTimeUtc, kNow + 6.5 * 3600);
    EXPECT_EQ(list[0].channelId, "daily");
    EXPECT_EQ(list[0].smallIcon, "icon_small");
    EXPECT_EQ(list[0].largeIcon, "icon_large");
    ASSERT_EQ(b.Channels().size(), 1u);
    EXPECT_EQ(b.Channels()[0].importance, NotificationImportance::High);
    // The list is ordered by fire time and not by id: #2 was scheduled second but fires first.
    EXPECT_EQ(b.ListText(),
              "2 scheduled notifications\n"
              "  #2  2024-05-10 21:00 UTC  [daily]  Color Fun: Your picture waits  (icons: "
              "icon_small, icon_large)\n"
              "  #1  2024-05-12 14:30 UTC  [daily]  Color Fun: Come back!  (icons: icon_small, "
              "icon_large)\n");
    // New ids never reuse old ones, even after a restart.
    EXPECT_EQ(b.Schedule(At(kNow + 3600, "x")), 3);
}

// Each scope ends one simulator before the next opens the folder, so the next one reads what the
// last one wrote.
TEST_F(NotificationsTest, CancelAllIsPersistedToo) {
    {
        NotificationsSimulator a(dir.string(), config);
        a.Schedule(At(kNow + 3600, "a"));
        a.Schedule(At(kNow + 7200, "b"));
    }  // destruction writes
    {
        NotificationsSimulator b(dir.string(), config);
        ASSERT_EQ(b.List().size(), 2u);
        b.CancelAll();
    }
    NotificationsSimulator c(dir.string(), config);
    EXPECT_TRUE(c.List().empty());
    EXPECT_EQ(c.ListText(), "0 scheduled notifications\n");
}

// An id set by the caller is kept and returned. Scheduling id 7 again overwrites the text and adds
// no second entry.
TEST_F(NotificationsTest, SchedulingAnExistingIdReplacesIt) {
    NotificationsSimulator a(dir.string(), config);
    ScheduledNotification n = At(kNow + 3600, "old");
    n.id = 7;
    a.Schedule(n);
    n.text = "new";
    EXPECT_EQ(a.Schedule(n), 7);
    ASSERT_EQ(a.List().size(), 1u);
    EXPECT_EQ(a.List()[0].text, "new");
    a.Cancel(7);
    EXPECT_TRUE(a.List().empty());
}

TEST_F(NotificationsTest, DueNotificationsAreShownAndCanBeRemoved) {
    LogCapture logs;
    NotificationsSimulator a(dir.string(), config);
    a.Schedule(At(kNow + 60, "soon"));
    a.Update();
    EXPECT_TRUE(a.Displayed().empty());
    // One second past the fire time of kNow + 60, so the next Update moves the notification from
    // the schedule to the displayed list.
    now += 61;
    a.Update();
    EXPECT_TRUE(a.List().empty());
    ASSERT_EQ(a.Displayed().size(), 1u);
    EXPECT_TRUE(logs.Contains("Notification shown: Color Fun: soon"));
    a.RemoveAllDisplayed();
    EXPECT_TRUE(a.Displayed().empty());
}

TEST_F(NotificationsTest, DamagedFileIsReportedAndGivesAnEmptySchedule) {
    // Three kinds of damage: text that does not parse, a root that is not an object, and a member
    // of the wrong type.
    for (const char* damaged : {"{not json", "[]", R"({"scheduled": 5})"}) {
        SCOPED_TRACE(damaged);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the simulator opens the file.
        std::ofstream(dir / "notifications.json") << damaged;
        LogCapture logs;
        NotificationsSimulator a(dir.string(), config);
        EXPECT_TRUE(a.List().empty());
        bool reported = false;
        for (const auto& e : logs.Entries())
            reported |= e.level == LogLevel::Error &&
                        e.text.find("notifications.json is damaged") != std::string::npos;
        EXPECT_TRUE(reported);
    }
}

// Of three entries, the one with a text id is dropped, while the one with a numeric title stays
// with that field empty. So two are kept and one is reported as skipped.
TEST_F(NotificationsTest, DamagedEntriesAreSkippedAndTheRestIsKept) {
    std::ofstream(dir / "notifications.json") << R"({"version":1,"next_id":"x","scheduled":[
        {"id":1,"title":"ok","text":"t","fire_time_utc":1715374800,"channel":"daily"},
        {"id":"two","fire_time_utc":1},
        {"id":3,"title":5,"fire_time_utc":1715378400}]})";
    LogCapture logs;
    NotificationsSimulator a(dir.string(), config);
    ASSERT_EQ(a.List().size(), 2u);
    EXPECT_EQ(a.List()[1].title, "") << "a mistyped field reads as empty";
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Notifications: skipped 1 damaged entries of " +
                                                     (dir / "notifications.json").string()));
    // The stored next_id is unusable text, yet the new id is still one above the highest kept id:
    // 3 + 1 = 4.
    EXPECT_EQ(a.Schedule(At(kNow + 60, "n")), 4);
}

// Reads the file with a plain JSON parser instead of a second simulator, so a change of key names
// or value forms fails here even if the simulator could still read its own output.
TEST_F(NotificationsTest, StoredFileIsTheDocumentedFormat) {
    {
        NotificationsSimulator a(dir.string(), config);
        a.CreateChannel({"daily", "Daily", "Reminders", NotificationImportance::Default});
        ScheduledNotification n = At(1715374800, "t");
        n.badgeNumber = 2;
        a.Schedule(n);
    }
    std::ifstream in(dir / "notifications.json");
    auto doc = nlohmann::ordered_json::parse(in);
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["channels"][0]["importance"], "default");
    const auto& s = doc["scheduled"][0];
    EXPECT_EQ(s["fire_time_utc"], 1715374800);
    // The same moment as fire_time_utc, written out as readable UTC text.
    EXPECT_EQ(s["fire_time"], "2024-05-10T21:00:00Z");
    EXPECT_EQ(s["badge"], 2);
}

}  // namespace
}  // namespace engine
