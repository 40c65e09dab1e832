#pragma once
// AppOpenAdManager: the full-screen app-open ad of the direct network, shown when the loading
// screen ends and when the application returns to the foreground (on the desktop: the window
// regains focus), unless the player comes back from another full-screen ad (ResumeFromAds),
// "NoAds" is set or the remote "appOpenAds" is 0.
//
// What a caller may rely on: ShowAdIfAvailable runs `actionDone` exactly once, on the main
// thread — at once when no ad is shown, otherwise when the ad closed, failed to show or
// reported its paid event (which may come while the ad is still up), or when the show
// watchdog gives up on a network that reports none of them.
//
// Loads make at most three attempts per cycle; a loaded ad expires after four hours and is
// then replaced. Events are queued through the MainThreadDispatcher.
//
// Lifetime: the first manager created becomes `instance` and survives scene loads; a second
// one destroys its own scene object.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/IDirectAdNetwork.h"

namespace game {

class AppOpenAdManager : public engine::Component {
  public:
    // Ad unit id: a build configuration value, set by whoever builds the scene; empty loads
    // nothing.
    std::string ID_TIER_1;
    static inline engine::Ref<AppOpenAdManager> instance;
    engine::DirectAdHandle ad = engine::kNoDirectAd;
    bool isShowingAd = false;
    int tierIndex = 1;
    static inline std::function<void()> actionFullAds;
    static inline bool ConfigResumeApp = true;
    static inline bool ResumeFromAds = false;
    bool isStart = true;
    // How long a loaded ad may wait to be shown (real time).
    static constexpr double kAdLifetimeSeconds = 4 * 3600.0;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Runs `actionDone` exactly once: after an ad closes, or at once when none is shown.
    void ShowAdIfAvailable(std::function<void()> actionDone);
    bool IsAdAvailable() const;
    void LoadAd();

  private:
    void OnLoaded(engine::DirectAdHandle handle, const std::optional<engine::AdError>& error);
    void Finish(bool forgetAd, bool reload);
    std::function<void()> OnMain(std::function<void(AppOpenAdManager&)> fn);

    double loadedAt_ = -1;
    bool loading_ = false;
};

}  // namespace game
