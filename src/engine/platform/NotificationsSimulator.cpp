/*
 * Simulates local notifications on the desktop with three in-memory lists: channels, scheduled
 * entries and displayed ones. The constructor loads them from a JSON file, calls that change a
 * list set a shared dirty flag, and Update moves due entries from scheduled to displayed and then
 * writes the file if the flag is set. The destructor saves once more. The scheduled list stays
 * ordered by fire time and then id, which lets Update look only at its front and lets Schedule
 * insert by binary search.
 */
#include "engine/platform/NotificationsSimulator.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/LimitedJson.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;
constexpr size_t kMaxFileBytes = 4u << 20;

// These words are stored in the file, so ImportanceFrom must recognise them; renaming one here
// alone would turn saved channels into default ones.
const char* ImportanceName(NotificationImportance i) {
    switch (i) {
        case NotificationImportance::None:
            return "none";
        case NotificationImportance::Min:
            return "min";
        case NotificationImportance::Low:
            return "low";
        case NotificationImportance::Default:
            return "default";
        case NotificationImportance::High:
            return "high";
    }
    return "default";
}

NotificationImportance ImportanceFrom(const std::string& s) {
    if (s == "none") return NotificationImportance::None;
    if (s == "min") return NotificationImportance::Min;
    if (s == "low") return NotificationImportance::Low;
    if (s == "high") return NotificationImportance::High;
    return NotificationImportance::Default;
}

// `t` (seconds since the epoch) as UTC through strftime's `format`.
std::string FormatGmt(int64_t t, const char* format) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string Iso(int64_t t) {
    return FormatGmt(t, "%Y-%m-%dT%H:%M:%SZ");
}

Json ToJson(const ScheduledNotification& n) {
    Json j;
    j["id"] = n.id;
    j["title"] = n.title;
    j["text"] = n.text;
    j["fire_time_utc"] = n.fireTimeUtc;
    j["fire_time"] = Iso(n.fireTimeUtc);
    j["channel"] = n.channelId;
    j["small_icon"] = n.smallIcon;
    j["large_icon"] = n.largeIcon;
    if (n.badgeNumber) j["badge"] = *n.badgeNumber;
    if (!n.data.empty()) j["data"] = n.data;
    return j;
}

std::string StrOr(const Json& j, const char* key, const std::string& fallback);
// Strict about the fields that matter (id, fire time), lenient about the rest.
bool FromJson(const Json& j, ScheduledNotification& n) {
    if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() ||
        !j.contains("fire_time_utc") || !j["fire_time_utc"].is_number_integer())
        return false;
    auto str = [&](const char* key) { return StrOr(j, key, ""); };
    n.id = j["id"].get<int>();
    n.fireTimeUtc = j["fire_time_utc"].get<int64_t>();
    n.title = str("title");
    n.text = str("text");
    n.channelId = str("channel");
    n.smallIcon = str("small_icon");
    n.largeIcon = str("large_icon");
    n.data = str("data");
    if (auto it = j.find("badge"); it != j.end() && it->is_number_integer())
        n.badgeNumber = it->get<int>();
    // Zero and negative ids are refused because Schedule reads them as a request to pick an id.
    // The fields are already filled by now, so a caller must drop n when this returns false.
    return n.id > 0;
}

// Json::value throws on a type mismatch; a damaged file must not.
std::string StrOr(const Json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}
int IntOr(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// The one ordering for scheduled_: Load sorts with it and Schedule searches with it. Ties on time
// go to the smaller id, so (100, id 2) comes before (100, id 5) whatever the order of insertion.
bool Earlier(const ScheduledNotification& a, const ScheduledNotification& b) {
    return a.fireTimeUtc != b.fireTimeUtc ? a.fireTimeUtc < b.fireTimeUtc : a.id < b.id;
}
}  // namespace

NotificationsSimulator::NotificationsSimulator(const std::string& dataDir,
                                               NotificationsSimulatorConfig config)
    : path_(dataDir.empty() ? std::string{} : dataDir + "/notifications.json"),
      config_(std::move(config)) {
    Load();
}

NotificationsSimulator::~NotificationsSimulator() {
    // Save also returns true when nothing changed or there is no path, so the error appears only
    // when unsaved changes could not be written.
    if (!Save()) Log::Error("Notifications: the schedule of this run is lost");
}

int64_t NotificationsSimulator::Now() const {
    if (config_.nowUtc) return config_.nowUtc();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string NotificationsSimulator::FormatUtc(int64_t epochSeconds) {
    return FormatGmt(epochSeconds, "%Y-%m-%d %H:%M UTC");
}

void NotificationsSimulator::Load() {
    if (path_.empty() || !FileSystem::Exists(path_)) return;
    Json doc = ReadLimitedJsonFile<Json>(path_, {kMaxFileBytes, 16}).value_or(Json(nullptr));
    if (!doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array()) {
        Log::Error("Notifications: " + path_ +
                   " is damaged; starting with an empty schedule (the file is replaced on the "
                   "next change)");
        return;
    }
    int skipped = 0;
    auto readList = [&](const char* key, std::vector<ScheduledNotification>& out) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return;
        for (const auto& e : *it) {
            ScheduledNotification n;
            if (FromJson(e, n))
                out.push_back(std::move(n));
            else
                ++skipped;
        }
    };
    readList("scheduled", scheduled_);
    readList("displayed", displayed_);
    if (auto it = doc.find("channels"); it != doc.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) {
                ++skipped;
                continue;
            }
            NotificationChannel ch;
            ch.id = c["id"].get<std::string>();
            ch.name = StrOr(c, "name", "");
            ch.description = StrOr(c, "description", "");
            ch.importance = ImportanceFrom(StrOr(c, "importance", "default"));
            channels_.push_back(std::move(ch));
        }
    }
    if (skipped > 0)
        Log::Warning("Notifications: skipped " + std::to_string(skipped) + " damaged entries of " +
                     path_);
    int maxId = 0;
    for (const auto& n : scheduled_) maxId = std::max(maxId, n.id);
    for (const auto& n : displayed_) maxId = std::max(maxId, n.id);
    // Takes the larger of the stored counter and the highest id in use plus one. With next_id 3
    // and ids 1 and 7 it gives 8; with next_id 9 it stays 9, so ids of cancelled entries are not
    // handed out again. Displayed entries count too.
    nextId_ = std::max(IntOr(doc, "next_id", 1), maxId + 1);
    // The file may list entries in another order, and Update stops at the first one that is not
    // due.
    std::sort(scheduled_.begin(), scheduled_.end(), Earlier);
}

bool NotificationsSimulator::Save() {
    if (!dirty_ || path_.empty()) return true;
    Json doc;
    doc["version"] = 1;
    doc["next_id"] = nextId_;
    Json channels = Json::array();
    for (const auto& c : channels_)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", ImportanceName(c.importance)}});
    doc["channels"] = std::move(channels);
    Json scheduled = Json::array();
    for (const auto& n : scheduled_) scheduled.push_back(ToJson(n));
    doc["scheduled"] = std::move(scheduled);
    Json displayed = Json::array();
    for (const auto& n : displayed_) displayed.push_back(ToJson(n));
    doc["displayed"] = std::move(displayed);
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the default would throw;
    // Save also runs in the destructor, where an escaping exception would end the program.
    std::string bytes = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty() && !FileSystem::Exists(parent.string()) &&
        !FileSystem::CreateDirectories(parent.string()))
        return false;
    if (!FileSystem::WriteFileAtomic(path_, bytes.data(), bytes.size())) {
        Log::Error("Notifications: cannot save the schedule to " + path_);
        return false;
    }
    // Cleared only here, after the write: a failure leaves the flag set, so the next Update or the
    // destructor writes again.
    dirty_ = false;
    return true;
}

void NotificationsSimulator::Update() {
    int64_t now = Now();
    // With entries at 100, 200 and 300 and a clock at 200, the first two move: an entry due at
    // this very second counts as due, and the rest of the ordered list needs no look.
    while (!scheduled_.empty() && scheduled_.front().fireTimeUtc <= now) {
        ScheduledNotification n = std::move(scheduled_.front());
        scheduled_.erase(scheduled_.begin());
        Log::Info("Notification shown: " + n.title + ": " + n.text);
        displayed_.push_back(std::move(n));
        dirty_ = true;
    }
    if (dirty_) (void)Save();  // a failure is logged; the next change tries again
}

// A known id has its channel replaced in place. An identical channel returns before the flag is
// set, so registering the same channels at each start causes no write.
void NotificationsSimulator::CreateChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Warning("Notifications: a channel needs an id; not created");
        return;
    }
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != channels_.end()) {
        if (*it == channel) return;
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
    dirty_ = true;
}

int NotificationsSimulator::Schedule(const ScheduledNotification& notification) {
    ScheduledNotification n = notification;
    // An id of zero or less asks for the next free one. An explicit id pushes the counter past it:
    // id 10 with nextId_ at 3 moves the counter to 11, which the next automatic id then gets.
    if (n.id <= 0) n.id = nextId_;
    nextId_ = std::max(nextId_, n.id + 1);
    if (std::none_of(channels_.begin(), channels_.end(),
                     [&](const NotificationChannel& c) { return c.id == n.channelId; }))
        Log::Warning("Notifications: channel \"" + n.channelId + "\" of notification " +
                     std::to_string(n.id) + " has not been created");
    // Scheduling an id again replaces its pending entry. This has to come before the search, as
    // erasing would invalidate pos. A fire time in the past is accepted and shown by the next
    // Update.
    std::erase_if(scheduled_, [&](const ScheduledNotification& s) { return s.id == n.id; });
    auto pos = std::upper_bound(scheduled_.begin(), scheduled_.end(), n, Earlier);
    scheduled_.insert(pos, n);
    dirty_ = true;
    return n.id;
}

// erase_if returns how many entries went, so an unknown id, or one already displayed, leaves the
// flag alone and causes no write.
void NotificationsSimulator::Cancel(int id) {
    if (std::erase_if(scheduled_, [id](const ScheduledNotification& s) { return s.id == id; }))
        dirty_ = true;
}

void NotificationsSimulator::CancelAll() {
    if (scheduled_.empty()) return;
    Log::Info("Notifications: cancelled " + std::to_string(scheduled_.size()) +
              " scheduled notifications");
    scheduled_.clear();
    dirty_ = true;
}

std::vector<ScheduledNotification> NotificationsSimulator::List() const {
    return scheduled_;
}

void NotificationsSimulator::RemoveAllDisplayed() {
    if (displayed_.empty()) return;
    displayed_.clear();
    dirty_ = true;
}

std::string NotificationsSimulator::ListText() const {
    std::string out =
        std::to_string(scheduled_.size()) +
        (scheduled_.size() == 1 ? " scheduled notification\n" : " scheduled notifications\n");
    for (const auto& n : scheduled_) {
        out += "  #" + std::to_string(n.id) + "  " + FormatUtc(n.fireTimeUtc) + "  [" +
               n.channelId + "]  " + n.title + ": " + n.text;
        // One icon is enough to print the pair: with only icon_0 as the small icon the text is
        // "(icons: icon_0, )".
        if (!n.smallIcon.empty() || !n.largeIcon.empty())
            out += "  (icons: " + n.smallIcon + ", " + n.largeIcon + ")";
        if (n.badgeNumber) out += "  badge " + std::to_string(*n.badgeNumber);
        out += "\n";
    }
    return out;
}

}  // namespace engine
