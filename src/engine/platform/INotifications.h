#pragma once
// Local notifications: channels, and notifications scheduled for a UTC time that the
// device shows even when the game is not running. Scheduled notifications survive
// restarts of the game; scheduling an id that is already pending replaces it.
// Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IPlatformService.h"

namespace engine {

enum class NotificationImportance { None, Min, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool operator==(const NotificationChannel&) const = default;
};

struct ScheduledNotification {
    int id = 0;  // 0 when scheduling: the service assigns one
    std::string title;
    std::string text;
    int64_t fireTimeUtc = 0;  // seconds since the Unix epoch
    std::string channelId;
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int> badgeNumber;
    // Free text the game attaches and reads back (the kind of reminder); not shown.
    std::string data;
    bool operator==(const ScheduledNotification&) const = default;
};

class INotifications : public IPlatformService {
  public:
    // Creating a channel that exists updates its name, description and importance.
    virtual void CreateChannel(const NotificationChannel& channel) = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
    // Returns the notification's id.
    virtual int Schedule(const ScheduledNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // Pending notifications, earliest first.
    virtual std::vector<ScheduledNotification> List() const = 0;
    // Whether this run of the game was started by tapping a notification.
    virtual bool WasOpenedFromNotification() const = 0;
    // Removes the notifications currently shown on the device.
    virtual void RemoveAllDisplayed() = 0;
};

}  // namespace engine
