#pragma once
// RemoteConfigControl: the seven integer settings that steer ads and the start-up screen,
// with their built-in defaults, cached in the preference store under their own names.
//
// Readers reach the live component through RemoteConfigControl::instance at the moment they
// need a value. Until the remote service has delivered values (InitializeFirebase, then a
// fetch) readers see the initial defaults below; this build has no remote service yet, so the
// defaults stay in force unless InitializeFirebase is called.
//
// Lifetime: a scene component; the last one created is `instance` (a weak handle, empty once
// destroyed). It does not mark itself to survive scene loads: the scene that builds it decides.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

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
    // The services are up: cached values (or defaults) take effect, then the fetch would run.
    void InitializeFirebase();
};

}  // namespace game
