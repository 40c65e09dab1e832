#include "game/services/ads/AppOpenAdManager.h"

#include "engine/core/GameObject.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {

void AppOpenAdManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    LoadAd();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    if (paused || instance.Get() != this) return;
    if (ConfigResumeApp && !ResumeFromAds && !isStart) ShowAdIfAvailable(nullptr);
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> actionDone) {
    auto done = [&actionDone] {
        if (actionDone) actionDone();
    };
    if (AdsManager* mediation = AdsManager::instance.Get();
        mediation && (mediation->isDebug || mediation->IsNoAds())) {
        done();
        return;
    }
    if (RemoteConfigControl* rc = RemoteConfigControl::instance.Get(); rc && rc->appOpenAds == 0) {
        rc->isStart = false;
        done();
        return;
    }
    // With a loaded ad the continuation would wait in actionFullAds for the ad to close.
    done();
}

void AppOpenAdManager::LoadAd() {
    if (IsAdAvailable()) return;
    // No ad network in this build: nothing to load.
}

}  // namespace game
