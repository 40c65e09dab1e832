/*
 * Plays a remote configuration service from a local JSON file, with scripted delays, failures and
 * throttling. A fetch reads the file into fetched_, activation moves that set into active_, and
 * the getters look in active_ first and then in defaults_; fetched values are therefore invisible
 * until activated. Requests post their work to a shared callback queue, and results go back
 * through its Emit under the configured delivery setting. info_ records the state of the latest
 * fetch and the end of a throttling window.
 */
#include "engine/platform/RemoteConfigSimulator.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/FileSystem.h"
#include "engine/core/LimitedJson.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The served file is a flat object of a few dozen keys; deeper nesting is not a config.
constexpr JsonLimits kRemoteConfigJsonLimits{1u << 20, 32};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole string must be consumed, so "12abc" and "12 " are refused while " 12" passes, as
    // strtod skips leading space. The finite test drops "nan", "inf" and overflow such as "1e999".
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

int64_t TruncateToLong(double v) {
    if (!std::isfinite(v)) return 0;
    // Just under 2^63 (about 9.223e18), because casting a double outside the int64_t range is
    // undefined. So -2.7 gives -2 and 1e19 gives 9200000000000000000.
    constexpr double kMax = 9.2e18;
    return static_cast<int64_t>(std::clamp(std::trunc(v), -kMax, kMax));
}
}  // namespace

std::string_view PlatformServicesStatusName(PlatformServicesStatus status) {
    switch (status) {
        case PlatformServicesStatus::Available:
            return "Available";
        case PlatformServicesStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case PlatformServicesStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case PlatformServicesStatus::UnavailableMissing:
            return "UnavailableMissing";
        case PlatformServicesStatus::UnavailablePermission:
            return "UnavailablePermission";
        case PlatformServicesStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case PlatformServicesStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case PlatformServicesStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

RemoteConfigSimulator::RemoteConfigSimulator(RemoteConfigSimulatorConfig config)
    : config_(std::move(config)) {}

int64_t RemoteConfigSimulator::NowMillis() const {
    if (config_.nowMillis) return config_.nowMillis();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void RemoteConfigSimulator::CheckPlatformServices(
    std::function<void(PlatformServicesStatus)> onDone) {
    // The status is settled at the call, not at delivery. With unavailableChecks at 2, calls 1 and
    // 2 report UnavailableOther and call 3 onwards reports servicesStatus.
    int n = ++checks_;
    PlatformServicesStatus status = n <= config_.unavailableChecks
                                        ? PlatformServicesStatus::UnavailableOther
                                        : config_.servicesStatus;
    queue_.Post(config_.checkDelaySeconds, [this, onDone, status] {
        if (onDone) queue_.Emit([onDone, status] { onDone(status); }, config_.delivery);
    });
}

void RemoteConfigSimulator::SetDefaults(const RemoteDefaults& defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults)
        defaults_[key] = std::visit([](const auto& v) { return Json(v); }, value);
}

// An empty map and nullopt mean different things. A missing file gives an empty map, which
// RunFetch counts as success, and activating it lets the defaults show through; a damaged file
// gives nullopt, which fails the fetch and leaves the earlier values in place.
std::optional<std::map<std::string, RemoteConfigSimulator::Json>> RemoteConfigSimulator::ReadFile()
    const {
    std::map<std::string, Json> values;
    const std::string& path = config_.filePath;
    if (path.empty() || !FileSystem::Exists(path)) {
        Log::Info("Remote config: no file " + (path.empty() ? std::string("(none given)") : path) +
                  "; serving the defaults");
        return values;
    }
    std::string why;
    auto text = ReadLimitedJsonText(path, kRemoteConfigJsonLimits, &why);
    std::optional<Json> doc;
    if (text) doc = ParseLimitedJson<Json>(*text, kRemoteConfigJsonLimits, &why);
    if (doc && !doc->is_object()) why = "is not a JSON object";
    if (!doc || !doc->is_object()) {
        Log::Error("Remote config: " + path + " " + why + "; keeping the values in force");
        return std::nullopt;
    }
    for (auto& [key, value] : doc->items()) {
        if (value.is_number() || value.is_boolean() || value.is_string()) {
            values[key] = value;
        } else {
            Log::Warning("Remote config: " + path + ": key \"" + key +
                         "\" is not a number, boolean or string; skipped");
        }
    }
    return values;
}

void RemoteConfigSimulator::RunFetch(bool activate,
                                     std::function<void(FetchTaskResult, bool)> onDone) {
    info_.lastFetchStatus = RemoteFetchStatus::Pending;
    queue_.Post(config_.fetchDelaySeconds, [this, activate, onDone] {
        FetchTaskResult result = FetchTaskResult::Completed;
        int64_t now = NowMillis();
        if (info_.throttledEndTimeMillis > now ||
            config_.fetchOutcome == RemoteConfigSimulatorConfig::FetchOutcome::Throttled) {
            // A new window starts only if none is running, so retries do not extend it. With
            // throttleSeconds at 60 and now at 1,000,000 the end is 1,060,000; a fetch at
            // 1,030,000 fails and leaves that end, even if the scripted outcome has changed by
            // then.
            if (info_.throttledEndTimeMillis <= now)
                info_.throttledEndTimeMillis =
                    now + static_cast<int64_t>(config_.throttleSeconds * 1000);
            info_.lastFetchStatus = RemoteFetchStatus::Failure;
            info_.lastFailureReason = RemoteFetchFailureReason::Throttled;
            result = FetchTaskResult::Failed;
        } else if (config_.fetchOutcome == RemoteConfigSimulatorConfig::FetchOutcome::Error) {
            info_.lastFetchStatus = RemoteFetchStatus::Failure;
            info_.lastFailureReason = RemoteFetchFailureReason::Error;
            result = FetchTaskResult::Failed;
        } else if (auto values = ReadFile()) {
            fetched_ = std::move(*values);
            info_.lastFetchStatus = RemoteFetchStatus::Success;
            info_.lastFailureReason = RemoteFetchFailureReason::None;
            info_.fetchTimeMillis = now;
            // Only success sets this, so a failed fetch does not make Fetch answer from the cache.
            // It uses the queue's clock, not NowMillis, and Fetch compares it with the same clock.
            lastFetchRealtime_ = SimCallbackQueue::Now();
        } else {
            info_.lastFetchStatus = RemoteFetchStatus::Failure;
            info_.lastFailureReason = RemoteFetchFailureReason::Error;
            result = FetchTaskResult::Failed;
        }
        // Activation belongs to the fetch, not to its callback: it happens even when the
        // callback is scripted never to arrive.
        bool activated = activate && result == FetchTaskResult::Completed && ActivateNow();
        if (onDone)
            queue_.Emit([onDone, result, activated] { onDone(result, activated); },
                        config_.delivery);
    });
}

void RemoteConfigSimulator::Fetch(double cacheExpirationSeconds,
                                  std::function<void(FetchTaskResult)> onDone) {
    // A negative time counts as no fetch so far, and an expiration of zero or less forces one.
    // After a success at 100 with an expiration of 60, a call at 130 is cached and one at 160
    // reads the file again.
    bool cached = lastFetchRealtime_ >= 0 && cacheExpirationSeconds > 0 &&
                  SimCallbackQueue::Now() - lastFetchRealtime_ < cacheExpirationSeconds;
    if (cached) {
        queue_.Post(0.0, [this, onDone] {
            if (onDone)
                queue_.Emit([onDone] { onDone(FetchTaskResult::Completed); }, config_.delivery);
        });
        return;
    }
    RunFetch(false, [onDone](FetchTaskResult result, bool) {
        if (onDone) onDone(result);
    });
}

bool RemoteConfigSimulator::ActivateNow() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    // Moving out of an optional's content leaves it engaged; without the reset a second activation
    // would succeed with a moved-from map.
    fetched_.reset();
    return true;
}

void RemoteConfigSimulator::Activate(std::function<void(bool activated)> onDone) {
    queue_.Post(config_.activateDelaySeconds, [this, onDone] {
        bool activated = ActivateNow();
        if (onDone) queue_.Emit([onDone, activated] { onDone(activated); }, config_.delivery);
    });
}

// Does not consult the cache as Fetch does. A failed fetch reports false, and values waiting from
// an earlier one then stay unactivated.
void RemoteConfigSimulator::FetchAndActivate(std::function<void(bool activated)> onDone) {
    RunFetch(true, [onDone](FetchTaskResult, bool activated) {
        if (onDone) onDone(activated);
    });
}

const RemoteConfigSimulator::Json* RemoteConfigSimulator::Find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

double RemoteConfigSimulator::GetDouble(const std::string& key) const {
    const Json* v = Find(key);
    if (!v) return 0.0;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1.0 : 0.0;
    if (v->is_string()) return ParseNumber(v->get<std::string>()).value_or(0.0);
    return 0.0;
}

int64_t RemoteConfigSimulator::GetLong(const std::string& key) const {
    const Json* v = Find(key);
    if (!v) return 0;
    // Read directly because a double holds all integers exactly only up to 2^53: 9007199254740993
    // would come back as 9007199254740992.
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : static_cast<int64_t>(u);
    }
    // Other types share GetDouble's rules: "12.9" gives 12, true gives 1 and text that is no
    // number gives 0.
    return TruncateToLong(GetDouble(key));
}

std::string RemoteConfigSimulator::GetString(const std::string& key) const {
    const Json* v = Find(key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    // dump would put quotes round a string, hence the case above; other values come out as JSON
    // text, such as true or 1.5.
    return v->dump();
}

bool RemoteConfigSimulator::GetBool(const std::string& key) const {
    const Json* v = Find(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0.0;
    if (v->is_string()) {
        std::string s = Lower(v->get<std::string>());
        // Other text is false, so the string "2" is false although the number 2 is true.
        return s == "true" || s == "1" || s == "yes" || s == "on";
    }
    return false;
}

}  // namespace engine
