#pragma once
// GoogleMobileAdsManager: the direct ad network — the fallback interstitial behind
// AdsManager::ShowAdUnit and the collapsible bottom banner the list screens (and the in-game
// screen while a popup is open) ask for.
//
// What a caller may rely on:
// - ShowAdInter(action): `action` runs exactly once, on the main thread, when the game may
//   continue: at once when the interval has not passed or no ad is ready, otherwise when the
//   ad (shown 1.5 s after the request) closed or failed — or when the show watchdog gives up
//   on an SDK that reports neither.
// - LoadBannerAds(canShowMRECBackup): loads and shows the collapsible banner; when the load
//   fails, the mediation banner is shown at the bottom centre instead, plus the MREC at its
//   computed position when `canShowMRECBackup` is true.
// - DestroyBanner(): removes the collapsible banner if there is one.
//
// The network is the platform's IDirectAdNetwork. Its events are asked for on the main
// thread and are queued through the MainThreadDispatcher anyway; continuations are
// engine::OneShot. Ad unit ids come from the build configuration; without them nothing is
// loaded (the interstitial is never ready, a banner load fails at once).
//
// Lifetime: one component on an object that survives scene loads; the first one becomes
// `instance`, a later one destroys its own object. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/IDirectAdNetwork.h"
#include "engine/platform/OneShot.h"

namespace game {

class GoogleMobileAdsManager : public engine::Component {
  public:
    static inline engine::Ref<GoogleMobileAdsManager> instance;
    static inline std::function<void()> actionFullAds;

    // Build configuration.
    std::string InterAdUnitId;
    std::string BannerAdUnitId;
    // The keyword that identifies the engine integration in interstitial requests.
    std::string requestKeyword = "colorgame-engine";

    bool doneAdsInterval = true;
    bool doneCollapInterval = true;
    bool canShowMRECBackup = false;
    bool isBannerShowing = false;
    bool isDebug = false;
    engine::DirectAdHandle interstitialAd = engine::kNoDirectAd;
    engine::DirectAdHandle bannerViewAd = engine::kNoDirectAd;
    int interstitialRetryAttempt = 0;
    int bannerRetryAttempt = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowAdInter(std::function<void()> action);
    void ShowAdInterAsAOA(std::function<void()> action);
    void LoadInterstitialAd();
    void InitialAds() { LoadInterstitialAd(); }
    void SetAdsInterval();
    void SetCollapInterval();

    void LoadBannerAds(bool canShowMRECBackup);
    void ReloadBanner();
    void DestroyBanner();
    void ShowBanner();
    void HideBanner();
    void CreateBannerView();

    bool HasCollapsibleBanner() const { return bannerViewAd != engine::kNoDirectAd; }
    bool CanShowMRECBackup() const { return canShowMRECBackup; }
    // Number of banner loads asked for.
    int BannerLoadRequests() const { return bannerLoadRequests_; }

  private:
    engine::IDirectAdNetwork* Sdk() const;
    void After(float seconds, std::function<void()> fn, bool realtime = false);
    // Runs `fn(*this)` on the main thread while this manager lives.
    std::function<void()> OnMain(std::function<void(GoogleMobileAdsManager&)> fn);
    void OnInterstitialDone();
    void StartInterval(bool& flag, int seconds);
    // The view step of LoadBannerAds: (re)subscribe, request a collapsible banner, show.
    void RequestBanner();
    void OnBannerLoadFailed(const engine::AdError& error);
    void ReportBannerRevenue(const engine::AdValue& value);
    // Shows the loaded interstitial now and hands it `action`.
    void ShowNow(engine::OneShot<void()> action);

    int bannerLoadRequests_ = 0;
    bool interstitialLoading_ = false;  // a duplicate close must not start a second load
};

}  // namespace game
