/*
 * Turns the JSON section into typed rows, tolerating gaps and mistakes in the data. FromJson takes
 * the shared values first, then builds each row from defaults and overwrites what the JSON
 * supplies through Read. Only a row whose kind is recognised reaches dataList, where FindByType
 * can look it up.
 */
#include "game/services/notifications/NotificationConfig.h"

#include "engine/core/Log.h"

namespace game {
namespace {
using Json = nlohmann::ordered_json;

template <class T>
void Read(const Json& row, const char* key, T& out) {
    auto it = row.find(key);
    if (it == row.end()) return;
    try {
        // get throws before the assignment happens, so a value of the wrong type leaves the
        // default in out.
        out = it->template get<T>();
    } catch (const Json::exception&) {
        engine::Log::Warning(std::string("notifications: \"") + key + "\" has the wrong type");
    }
}
}  // namespace

// The pointer refers into dataList, so adding or removing rows can invalidate it. With duplicate
// kinds the earlier row hides the later ones.
const NotiData* NotificationConfig::FindByType(NotiType type) const {
    for (const NotiData& row : dataList)
        if (row.notiType == type) return &row;
    return nullptr;
}

NotificationConfig NotificationConfig::FromJson(const Json& section) {
    NotificationConfig config;
    if (!section.is_object()) return config;
    Read(section, "channelId", config.channelId);
    Read(section, "contents", config.contents);
    auto rows = section.find("dataList");
    if (rows == section.end() || !rows->is_array()) return config;
    for (const Json& row : *rows) {
        if (!row.is_object()) continue;
        NotiData d;
        std::string type;
        Read(row, "notiType", type);
        auto kind = NotiTypeFromString(type);
        // A missing notiType leaves the string empty, which matches no name, so such a row is
        // dropped here as well.
        if (!kind) {
            engine::Log::Error("notifications: a row has an unknown notiType \"" + type + "\"");
            continue;
        }
        d.notiType = *kind;
        Read(row, "channelID", d.channelID);
        Read(row, "channelName", d.channelName);
        Read(row, "channelDes", d.channelDes);
        Read(row, "canShowBadge", d.canShowBadge);
        Read(row, "canBypassDnd", d.canBypassDnd);
        Read(row, "enableLights", d.enableLights);
        Read(row, "enableVibration", d.enableVibration);
        Read(row, "virationPattern", d.virationPattern);
        Read(row, "explicitID", d.explicitID);
        Read(row, "title", d.title);
        Read(row, "content", d.content);
        Read(row, "group", d.group);
        Read(row, "smallIconName", d.smallIconName);
        Read(row, "largeIconName", d.largeIconName);
        config.dataList.push_back(std::move(d));
    }
    return config;
}

}  // namespace game
