#pragma once
// The registry of outside services: one object holding the current implementation of each
// platform interface, desktop simulators by default, and the main-thread dispatcher.
//
// Lifetime: the app creates one Platform at start-up (a test fixture in SetUp) and keeps it
// for the run; Platform::Get() reaches it from anywhere and asserts when there is none.
// Only one may exist at a time. Services are owned by the Platform; a Set* call replaces
// (and destroys) the previous implementation, so callers must not keep references to a
// service across a swap.
//
// Per frame: Update() lets every service advance (the simulators' clocks) and then pumps
// the dispatcher. AttachToEngine(engine) makes the engine do this at the start of every
// frame (an input hook); without it, call Update() yourself once per frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdMediationSimulator.h"
#include "engine/platform/AnalyticsSimulator.h"
#include "engine/platform/AttributionSimulator.h"
#include "engine/platform/ConsentSimulator.h"
#include "engine/platform/DeviceSimulators.h"
#include "engine/platform/DirectAdNetworkSimulator.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/NativeAdSimulator.h"
#include "engine/platform/NotificationsSimulator.h"
#include "engine/platform/RemoteConfigSimulator.h"
#include "engine/platform/ReviewServiceSimulator.h"

namespace engine {

class Engine;

struct PlatformOptions {
    // Where analytics.jsonl, attribution.jsonl, notifications.json and consent.json live;
    // empty keeps them in memory only.
    std::string dataDir;
    // Seeds every simulator (each derives its own stream from it).
    uint64_t seed = 1;
    // Simulator settings. The seeds and the reachability hooks inside are filled in by
    // the Platform; file paths come from the fields above unless set here.
    AdMediationSimulatorConfig adMediation;
    DirectAdNetworkSimulatorConfig directAds;
    NativeAdSimulatorConfig nativeAds;
    ConsentSimulatorConfig consent;
    RemoteConfigSimulatorConfig remoteConfig;  // .filePath: the JSON file of remote values
    NotificationsSimulatorConfig notifications;
    ReviewServiceSimulatorConfig review;
};

// What the simulators put on screen now, for the scene to draw.
struct PlatformOverlay {
    std::optional<AdOverlayState> fullScreenAd;
    std::vector<AdViewState> adViews;  // shown and loaded banners and MRECs
    std::optional<ToastState> toast;
    std::optional<VibrationPulse> vibration;
    bool consentFormVisible = false;
};

class Platform {
  public:
    explicit Platform(PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& Get();
    static bool Exists();

    void Update();
    void AttachToEngine(Engine& engine);
    void DetachFromEngine();

    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    IAdMediation& adMediation() { return *adMediation_; }
    IDirectAdNetwork& directAds() { return *directAds_; }
    INativeAdSource& nativeAds() { return *nativeAds_; }
    IConsent& consent() { return *consent_; }
    IAnalytics& analytics() { return *analytics_; }
    IAttribution& attribution() { return *attribution_; }
    IRemoteConfig& remoteConfig() { return *remoteConfig_; }
    INotifications& notifications() { return *notifications_; }
    IReviewService& review() { return *review_; }
    IStorePage& storePage() { return *storePage_; }
    IToast& toast() { return *toast_; }
    IReachability& reachability() { return *reachability_; }
    ISystemSettings& systemSettings() { return *systemSettings_; }
    IVibration& vibration() { return *vibration_; }

    // Swaps in another implementation (a scripted one in tests, a phone back end).
    // Asserts on null.
    void SetAdMediation(std::unique_ptr<IAdMediation> s);
    void SetDirectAds(std::unique_ptr<IDirectAdNetwork> s);
    void SetNativeAds(std::unique_ptr<INativeAdSource> s);
    void SetConsent(std::unique_ptr<IConsent> s);
    void SetAnalytics(std::unique_ptr<IAnalytics> s);
    void SetAttribution(std::unique_ptr<IAttribution> s);
    void SetRemoteConfig(std::unique_ptr<IRemoteConfig> s);
    void SetNotifications(std::unique_ptr<INotifications> s);
    void SetReview(std::unique_ptr<IReviewService> s);
    void SetStorePage(std::unique_ptr<IStorePage> s);
    void SetToast(std::unique_ptr<IToast> s);
    void SetReachability(std::unique_ptr<IReachability> s);
    void SetSystemSettings(std::unique_ptr<ISystemSettings> s);
    void SetVibration(std::unique_ptr<IVibration> s);

    // The first service that is a `T` (a simulator class), or nullptr when it was swapped
    // for something else: Platform::Get().Find<AdMediationSimulator>()->Close().
    template <class T>
    T* Find() {
        for (IPlatformService* s : Services())
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // The simulators' visible state, merged (services that are not simulators add nothing).
    PlatformOverlay Overlay();
    // The player's actions on the full-screen ad that is shown, whichever simulator shows
    // it. Return whether something was shown and acted on.
    bool CloseFullScreenAd();
    bool ClickFullScreenAd();

  private:
    std::vector<IPlatformService*> Services();

    MainThreadDispatcher dispatcher_;
    std::unique_ptr<IReachability> reachability_;
    std::unique_ptr<IAdMediation> adMediation_;
    std::unique_ptr<IDirectAdNetwork> directAds_;
    std::unique_ptr<INativeAdSource> nativeAds_;
    std::unique_ptr<IConsent> consent_;
    std::unique_ptr<IAnalytics> analytics_;
    std::unique_ptr<IAttribution> attribution_;
    std::unique_ptr<IRemoteConfig> remoteConfig_;
    std::unique_ptr<INotifications> notifications_;
    std::unique_ptr<IReviewService> review_;
    std::unique_ptr<IStorePage> storePage_;
    std::unique_ptr<IToast> toast_;
    std::unique_ptr<ISystemSettings> systemSettings_;
    std::unique_ptr<IVibration> vibration_;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace engine
