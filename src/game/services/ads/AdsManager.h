#pragma once
// AdsManager: the only door through which the game asks for ads. Screens and popups call the
// request operations below and continue in the callbacks they hand over; none of them talks
// to an ad SDK.
//
// What a caller may rely on:
// - ShowAdUnit (interstitial): `actionDone` runs exactly once, on the main thread, when the
//   game may continue — at once when no ad is shown, otherwise after the ad closed or failed
//   (or, should the SDK never report either, once the show watchdog gives up on it).
// - ShowRewardVideo: `actionDone` runs at most once, only when the reward is granted, 0.2 s
//   of real time after the SDK's reward event. When no rewarded video is ready the player
//   sees the toast "Ads not ready yet!" (and "No internet connection!" when offline) and
//   `actionDone` never runs.
// - Banner and MREC calls show, hide and place the SDK's ad views.
// - OnPopupShow: raised with true just before a popup opens and with false once it closed;
//   shown screens subscribe to swap banner formats. Raising it with no listener does nothing.
//
// The SDK is the platform's IAdMediation. Its callbacks may come on any thread, late, twice
// or never: every listener posts its work to the main-thread dispatcher, callbacks for
// another ad unit are ignored, and every continuation is wrapped in engine::OneShot so that
// a duplicate or a watchdog racing a late callback cannot run it twice.
//
// Configuration: the SDK key and ad unit ids (`config`) come from the build configuration;
// with an empty key the SDK refuses to initialise and no ad is ever loaded (every
// interstitial request continues at once, every rewarded request toasts).
//
// Lifetime: one component on an object that survives scene loads. The first one created
// becomes `instance`; a later one destroys its own object. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/AdTypes.h"

namespace engine {
class IAdMediation;
}

namespace game {

enum class BannerPosition { BottomCenter, TopCenter };
enum class MrecPlacement { None, Custom, BottomCenter, Center, TopCenter };

// Build configuration of the mediation SDK.
struct AdsConfig {
    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string mrecAdUnitId;
    std::string appOpenAdUnitId;  // empty in this build
};

class AdsManager : public engine::Component {
  public:
    static inline engine::Ref<AdsManager> instance;
    // Pending continuations of the full-screen ad being shown and the placements of the
    // last requests.
    static inline std::function<void()> actionRewarded;
    static inline std::function<void()> actionFullAds;
    static inline std::string forceAdsPosition;
    static inline std::string rewardAdsPosition;

    static constexpr int MRECX_DP = 300;
    static constexpr int MRECY_DP = 250;
    // The delay between the reward event and the reward callback (real time).
    static constexpr float kWaitRewardedSeconds = 0.2f;
    // A full-screen ad whose SDK reports neither its close nor a display failure within this
    // much real time is given up on: the game continues as if it had closed.
    static constexpr float kShowWatchdogSeconds = 60.f;

    AdsConfig config;
    bool doneAdsInterval = true;
    float waitRewarded = kWaitRewardedSeconds;
    engine::Event<bool> OnPopupShow;
    // Test mode: every request continues at once, nothing is initialised.
    bool isDebug = false;
    bool isBannerShowing = false;  // used only by ToggleBannerVisibility
    bool isAdsShowing = false;
    int interstitialRetryAttempt = 0;
    int bannerRetryAttempt = 0;
    int mrecsRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int tracking_timeLoadAds = 0;
    std::function<void()> aoaAction;
    float mrecBottomX = 0;
    float mrecBottomY = 0;
    float screenDensity = 1;

    void Awake() override;
    void OnDestroy() override;

    void ShowAdUnit(std::function<void()> actionDone, const std::string& position,
                    std::function<void()> hasAd = nullptr, bool ignore_ads_interval = false);
    void ShowRewardVideo(std::function<void()> actionDone, const std::string& position);

    void ShowBanner(BannerPosition bannerPosition = BannerPosition::BottomCenter);
    void HideBanner();
    void ToggleBannerVisibility();
    void ShowMRECsCustom(bool isHideBanner);
    void ShowMRECsBottom(bool isHideBanner);
    void ShowMRECsCenter();
    void ShowMRECsTop();
    void HideMRECs(bool isShowBanner);

    // Raises OnPopupShow (a shorthand for OnPopupShow.Invoke).
    void RaisePopupShow(bool isShowingPopup) { OnPopupShow.Invoke(isShowingPopup); }

    // First-use gate: true once "done_ads" is above 0.
    bool IsDone() const;
    // Adds 1 to "done_ads" and commits the preference store.
    void SetDone();
    // True when the "NoAds" preference is not 0.
    bool IsNoAds() const;
    // True unless the platform reports the network as unreachable.
    bool CheckInternet() const;

    // App-open ads through the mediation SDK (no caller in the game; the game's app-open ads
    // come from the direct network).
    void ShowAOA(std::function<void()> action);
    void InitializeAOAAds();
    void InitAOAAds();

    // Maintenance.
    void TryInitAndRequestAd();
    void ReinitAdSdk();
    void CheckBanner();
    void RemoveListen();
    void SetAdsInterval();
    void CheckResetAdsInterval();
    void SetOnHideMRECCanShowAOA();
    void LoadInterstitial();
    void LoadFullAds() { LoadInterstitial(); }
    void LoadRewardedAd();

    // Forwards an ad event to the analytics manager, when there is one.
    void LogAdEvent(const std::string& evName, const std::string& placement,
                    const std::string& error);

    // Back-off delay, in seconds, after `failures` consecutive load failures.
    static float RetryDelay(int failures);
    // A revenue as attribution reports carry it: a plain decimal number ("0.0125").
    static std::string RevenueText(double value);

    // What the game asked the ad views to be (the SDK draws them once they have loaded).
    bool BannerVisible() const { return bannerVisible_; }
    BannerPosition CurrentBannerPosition() const { return bannerPosition_; }
    bool MrecVisible() const { return mrecPlacement_ != MrecPlacement::None; }
    MrecPlacement CurrentMrecPlacement() const { return mrecPlacement_; }
    bool SdkInitialized() const;

  private:
    struct AdHandlers;

    engine::IAdMediation* Sdk() const;
    engine::Routine InitRoutine();
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void DelayInitBanner();
    void DelayInitMrecs();
    void ShowMRECsHandel();
    // Puts the SDK's MREC where the game last asked for it (or hides it).
    void ApplyMrecPlacement();

    // Runs `fn` after `seconds` of game time (or real time) while this manager lives.
    void After(float seconds, std::function<void()> fn, bool realtime = false);
    void StartAdsInterval();
    // What the close (or display failure) of an interstitial does for the game.
    void ClosingSteps();
    void ReportRevenue(const engine::AdInfo& info, bool toAttribution);
    void SendAttribution(const std::string& eventName) const;
    void ShowToast(const std::string& text) const;
    // Registers `handlers` with the SDK; each runs on the main thread, only for `adUnitId`,
    // and only while this manager lives. Returns the SDK's listener id.
    int Listen(engine::AdFormat format, const std::string& adUnitId, AdHandlers handlers);

    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    MrecPlacement mrecPlacement_ = MrecPlacement::None;
    bool bannerCreated_ = false, mrecCreated_ = false;
    int bannerListener_ = 0;
    std::vector<int> listeners_;
    bool interstitialSetUp_ = false, rewardedSetUp_ = false, mrecSetUp_ = false, aoaSetUp_ = false;
    // Rewarded shows handed to the SDK, and the last of them whose reward was granted: a
    // reward reported twice for one show pays once.
    int rewardedShows_ = 0;
    int rewardedShowRewarded_ = 0;
};

}  // namespace game
