#pragma once
// RemoteConfigControl: the seven integer settings that steer ads and the start-up screen,
// with their built-in defaults, cached in the preference store under their own names.
//
// Readers reach the live component through RemoteConfigControl::instance at the moment they
// need a value. Values move: built-in defaults -> the values cached by the previous run's
// fetch (LoadData; the game's loading scene calls it as it builds the component, so that the
// loading screen already uses them) -> the values of this run's fetch, applied when it
// completes and cached for the next run. A failed or throttled fetch keeps the values in force.
// The remote service is the platform's IRemoteConfig; its completions are queued to the main
// thread before they touch these fields.
//
// Lifetime: a scene component; the last one created is `instance` (a weak handle, empty once
// destroyed). It does not mark itself to survive scene loads: the scene that builds it decides.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/IRemoteConfig.h"

namespace game {

class RemoteConfigControl : public engine::Component {
  public:
    static inline engine::Ref<RemoteConfigControl> instance;

    std::function<void()> OnFetchDone;
    bool isDataFetched = false;

    int appOpenAds = 1;
    int time_load_startapp = 8;
    int ads_interval_android = 25;
    int collap_on_off = 1;
    int collap_capping = 25;
    int mrec_on_off = 1;
    int native_ad_on_off = 1;

    bool isStart = true;
    bool isFirebaseInitialized = false;

    void Awake() override;

    // Reads the seven keys from the preference store, each with its default.
    void LoadData();
    // Writes the seven fields as integers (not flushed).
    void SaveData();
    // The services are up: cached values (or defaults) take effect and become the service's
    // defaults, then the fetch starts.
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(engine::FetchTaskResult fetchTask);
    // Reads the seven fetched values (truncated toward zero), caches them, sets isDataFetched.
    void RefrectProperties();
};

}  // namespace game
