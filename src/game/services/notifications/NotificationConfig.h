#pragma once
// The notification configuration of the catalogue ("notifications" section, docs/CONTENT.md):
// one row per kind with its channel and icons, the fallback channel id and the message texts.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/notifications/NotiType.h"

namespace game {

struct NotiData {
    std::string channelID, channelName, channelDes;
    bool canShowBadge = false, canBypassDnd = false, enableLights = false, enableVibration = false;
    std::vector<int64_t> virationPattern;
    int explicitID = 0;
    std::string title, content, group, smallIconName, largeIconName;
    NotiType notiType = NotiType::NONE;
};

class NotificationConfig {
  public:
    std::vector<NotiData> dataList;
    // Message texts, one picked at random per notification.
    std::vector<std::string> contents;
    // The channel of a row that names none.
    std::string channelId = "default_channel";

    // The first row of `type`, or nullptr.
    const NotiData* FindByType(NotiType type) const;

    // A row with an unknown kind is logged and skipped; missing fields keep their defaults.
    static NotificationConfig FromJson(const nlohmann::ordered_json& section);
};

}  // namespace game
