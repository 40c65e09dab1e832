#pragma once
// AppOpenAdManager: the full-screen app-open ad shown when the loading screen ends and when the
// application returns to the foreground.
//
// This build has no ad network yet: no ad is ever loaded, so ShowAdIfAvailable runs its
// continuation at once (after the test-mode / no-ads and "appOpenAds" checks). The flags that other
// ad code reads (ResumeFromAds, ConfigResumeApp, isStart) behave as they will with a network.
//
// Lifetime: the first manager created becomes `instance` and survives scene loads; a second
// one destroys its own scene object.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AppOpenAdManager : public engine::Component {
  public:
    // Ad unit id: a build configuration value, set by whoever builds the scene.
    std::string ID_TIER_1;
    static inline engine::Ref<AppOpenAdManager> instance;
    bool isShowingAd = false;
    int tierIndex = 1;
    static inline std::function<void()> actionFullAds;
    static inline bool ConfigResumeApp = true;
    static inline bool ResumeFromAds = false;
    bool isStart = true;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Runs `actionDone` exactly once: after an ad closes, or at once when none is shown.
    void ShowAdIfAvailable(std::function<void()> actionDone);
    bool IsAdAvailable() const { return false; }
    void LoadAd();
};

}  // namespace game
