/*
 * Keeps a table of integer settings in step with three sources: built-in defaults, the preference
 * store and the remote service. InitializeFirebase loads the stored values, offers them to the
 * service as defaults and starts a fetch; FetchComplete then activates what arrived, and
 * RefrectProperties copies it into the fields and back into the store. Loading, saving and reading
 * all walk the same key table. OnFetchDone, when set, is called once a fetch has ended, whether or
 * not new values came.
 */
#include "game/services/common/RemoteConfigControl.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"

namespace game {

namespace {
// The settings in the order the fetch applies them.
constexpr std::pair<const char*, int RemoteConfigControl::*> kSettings[] = {
    {"appOpenAds", &RemoteConfigControl::appOpenAds},
    {"time_load_startapp", &RemoteConfigControl::time_load_startapp},
    {"ads_interval_android", &RemoteConfigControl::ads_interval_android},
    {"collap_on_off", &RemoteConfigControl::collap_on_off},
    {"collap_capping", &RemoteConfigControl::collap_capping},
    {"mrec_on_off", &RemoteConfigControl::mrec_on_off},
    {"native_ad_on_off", &RemoteConfigControl::native_ad_on_off},
};
// Matched to kSettings by position, so both lists must change together: index 2, the value 25, is
// the default of ads_interval_android. The values repeat the field initialisers in the class.
constexpr int kDefaults[] = {1, 8, 25, 1, 25, 1, 1};

// A remote number as a 32-bit integer, truncated toward zero; out-of-range and non-finite
// values clamp rather than wrap.
int ToInt32(double v) {
    // NaN is taken out first: it fails every comparison below, and casting it to int is undefined.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    // The bounds are tested before the cast because casting a double outside the int range is
    // undefined. 8.9 gives 8, -2.5 gives -2 and 3000000000 gives 2147483647.
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int>(v);
}
}  // namespace

void RemoteConfigControl::Awake() {
    instance = this;
}

void RemoteConfigControl::LoadData() {
    auto& prefs = GamePrefs::Store();
    for (size_t i = 0; i < std::size(kSettings); ++i)
        this->*kSettings[i].second = prefs.GetInt(kSettings[i].first, kDefaults[i]);
}

void RemoteConfigControl::SaveData() {
    auto& prefs = GamePrefs::Store();
    for (const auto& [key, field] : kSettings) prefs.SetInt(key, this->*field);
}

void RemoteConfigControl::InitializeFirebase() {
    // Must come before the defaults are built, since they are copied from the fields LoadData
    // fills.
    LoadData();
    if (engine::Platform::Exists()) {
        engine::RemoteDefaults defaults;
        for (const auto& [key, field] : kSettings)
            defaults.emplace_back(key, static_cast<int64_t>(this->*field));
        engine::Platform::Get().remoteConfig().SetDefaults(defaults);
    }
    engine::Log::Info("RemoteConfig configured and ready!");
    isFirebaseInitialized = true;
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    // Without a platform there is no fetch, and OnFetchDone is not called.
    if (!engine::Platform::Exists()) return;
    engine::Ref<RemoteConfigControl> self(this);
    auto& platform = engine::Platform::Get();
    platform.remoteConfig().Fetch(0, [self, &platform](engine::FetchTaskResult result) {
        platform.dispatcher().Enqueue([self, result] {
            // the component may be gone before the platform's reply is delivered
            if (RemoteConfigControl* rc = self.Get()) rc->FetchComplete(result);
        });
    });
}

// The task result only chooses a log line; the branch that follows is decided by the service's own
// lastFetchStatus. With Success, OnFetchDone waits for the activation; in the other cases it is
// called at the end with the fields unchanged.
void RemoteConfigControl::FetchComplete(engine::FetchTaskResult fetchTask) {
    switch (fetchTask) {
        case engine::FetchTaskResult::Cancelled:
            engine::Log::Info("Fetch canceled.");
            break;
        case engine::FetchTaskResult::Failed:
            engine::Log::Info("Fetch encountered an error.");
            break;
        case engine::FetchTaskResult::Completed:
            engine::Log::Info("Fetch completed successfully!");
            break;
    }
    if (engine::Platform::Exists()) {
        auto& remote = engine::Platform::Get().remoteConfig();
        const engine::RemoteConfigInfo info = remote.GetInfo();
        switch (info.lastFetchStatus) {
            case engine::RemoteFetchStatus::Success: {
                engine::Log::Info("Remote data loaded and ready (last fetch time " +
                                  std::to_string(info.fetchTimeMillis) + ").");
                // The fetched values are read once the activation has made them current.
                engine::Ref<RemoteConfigControl> self(this);
                auto& platform = engine::Platform::Get();
                remote.Activate([self, &platform](bool) {
                    platform.dispatcher().Enqueue([self] {
                        // the component may be gone before the platform's reply is delivered
                        if (RemoteConfigControl* rc = self.Get()) {
                            // The fields are refreshed first, so that OnFetchDone already sees the
                            // new values.
                            rc->RefrectProperties();
                            if (rc->OnFetchDone) rc->OnFetchDone();
                        }
                    });
                });
                // Leaving here keeps the call at the end from announcing completion before the
                // activation, and a second time after it.
                return;
            }
            case engine::RemoteFetchStatus::Failure:
                if (info.lastFailureReason == engine::RemoteFetchFailureReason::Throttled)
                    engine::Log::Info("Fetch throttled until " +
                                      std::to_string(info.throttledEndTimeMillis));
                else if (info.lastFailureReason == engine::RemoteFetchFailureReason::Error)
                    engine::Log::Info("Fetch failed for unknown reason");
                break;
            case engine::RemoteFetchStatus::Pending:
                engine::Log::Info("Latest Fetch call still pending.");
                break;
            case engine::RemoteFetchStatus::NoFetchYet:
                break;
        }
    }
    if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::RefrectProperties() {
    if (!engine::Platform::Exists()) return;
    auto& remote = engine::Platform::Get().remoteConfig();
    for (const auto& [key, field] : kSettings) this->*field = ToInt32(remote.GetDouble(key));
    SaveData();
    isDataFetched = true;
}

}  // namespace game
