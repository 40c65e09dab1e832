#pragma once
// Desktop local notifications. The schedule lives in "<dataDir>/notifications.json",
// written atomically (engine::FileSystem::WriteFileAtomic) at the end of every frame in
// which it changed (Update) and on destruction, so a new instance — the next run of the
// game, or `--list-notifications` — finds it. A notification whose fire time has passed is
// "shown": it moves to Displayed() with a log line. A missing file is an empty schedule; a
// damaged one is reported by an error line and replaced on the next change.
//
// File format (version 1):
//   {"version":1,"next_id":3,
//    "channels":[{"id":"daily","name":"Daily","description":"...","importance":"default"}],
//    "scheduled":[{"id":1,"title":"...","text":"...","fire_time_utc":1715374800,
//                  "fire_time":"2024-05-10T21:00:00Z","channel":"daily",
//                  "small_icon":"icon_0","large_icon":"icon_1"}],
//    "displayed":[...same shape...]}
// ("badge" and "data" are present only when set; "fire_time" is for people and ignored on reading.)
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/INotifications.h"

namespace engine {

struct NotificationsSimulatorConfig {
    // Seconds since the Unix epoch; empty uses the system clock.
    std::function<int64_t()> nowUtc;
    bool openedFromNotification = false;  // what WasOpenedFromNotification reports
};

class NotificationsSimulator : public INotifications {
  public:
    // An empty `dataDir` keeps the schedule in memory only.
    explicit NotificationsSimulator(const std::string& dataDir,
                                    NotificationsSimulatorConfig config = {});
    ~NotificationsSimulator() override;

    void Update() override;
    void CreateChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> Channels() const override { return channels_; }
    int Schedule(const ScheduledNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> List() const override;
    bool WasOpenedFromNotification() const override { return config_.openedFromNotification; }
    void RemoveAllDisplayed() override;

    NotificationsSimulatorConfig& config() { return config_; }
    const std::vector<ScheduledNotification>& Displayed() const { return displayed_; }
    // Writes the schedule now if it changed. False (with an error line) when it could not.
    [[nodiscard]] bool Save();
    const std::string& path() const { return path_; }

    // The schedule for people, one notification per line, earliest first, times in UTC:
    //   "3 scheduled notifications"
    //   "  #1  2024-05-10 21:00 UTC  [daily]  Title: Text  (icons: icon_0, icon_1)"
    std::string ListText() const;
    // "2024-05-10 21:00 UTC"
    static std::string FormatUtc(int64_t epochSeconds);

  private:
    void Load();
    int64_t Now() const;

    std::string path_;
    NotificationsSimulatorConfig config_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    std::vector<ScheduledNotification> displayed_;
    int nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace engine
