#pragma once
// GoogleMobileAdsManager: the direct ad network — the fallback interstitial behind
// AdsManager::ShowAdUnit and the collapsible bottom banner the in-game screens ask for.
//
// What a caller may rely on:
// - ShowAdInter(action): `action` runs exactly once, when the game may continue.
// - LoadBannerAds(canShowMRECBackup): loads and shows the collapsible banner; when the load
//   fails, the mediation banner is shown at the bottom centre instead, plus the MREC at its
//   computed position when `canShowMRECBackup` is true.
// - DestroyBanner(): removes the collapsible banner if there is one.
//
// Current state: no network SDK is connected yet. No interstitial can be shown, so
// ShowAdInter continues at once; a banner load can only fail, so LoadBannerAds answers at
// once with the documented fallback (recorded by AdsManager); no collapsible banner ever
// exists, so DestroyBanner has nothing to remove. HasCollapsibleBanner and
// CanShowMRECBackup expose that recorded state.
//
// Lifetime: one component on an object that survives scene loads; the first one becomes
// `instance`, a later one destroys its own object. Main thread only.
#include <functional>

#include "engine/core/Component.h"

namespace game {

class GoogleMobileAdsManager : public engine::Component {
  public:
    static inline engine::Ref<GoogleMobileAdsManager> instance;

    void Awake() override;
    void OnDestroy() override;

    void ShowAdInter(std::function<void()> action);
    void LoadBannerAds(bool canShowMRECBackup);
    void DestroyBanner();

    bool HasCollapsibleBanner() const { return false; }
    bool CanShowMRECBackup() const { return canShowMRECBackup_; }
    // Number of banner loads asked for (each one failed, there being no SDK).
    int BannerLoadRequests() const { return bannerLoadRequests_; }

  private:
    bool canShowMRECBackup_ = false;
    int bannerLoadRequests_ = 0;
};

}  // namespace game
