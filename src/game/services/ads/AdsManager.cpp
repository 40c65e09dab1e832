#include "game/services/ads/AdsManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

namespace game {

namespace {
constexpr const char* kDoneAds = "done_ads";
constexpr const char* kDoneRateUs = "done_rate_us";
constexpr const char* kNoAds = "NoAds";
}  // namespace

void AdsManager::Awake() {
    if (AdsManager* other = instance.Get(); other && other != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    if (isDebug) return;
    // A player who was once offered the rating prompt passes the first-use gate from the
    // next start on, whether or not the prompt was answered.
    if (GamePrefs::Store().HasKey(kDoneRateUs)) SetDone();
}

void AdsManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void AdsManager::ShowAdUnit(std::function<void()> actionDone, const std::string& position,
                            std::function<void()> hasAd, bool ignore_ads_interval) {
    // No interstitial is ever ready while no SDK is connected, so every path continues at
    // once; `hasAd` would run only before an ad that is really shown.
    if (isDebug) {
        if (actionDone) actionDone();
        return;
    }
    forceAdsPosition = position;
    if (!IsDone()) {
        if (actionDone) actionDone();
        return;
    }
    if (!doneAdsInterval && !ignore_ads_interval) {
        engine::Log::Info("miss time");
        if (actionDone) actionDone();
        return;
    }
    // The mediation interstitial is not ready: the direct network takes the request over.
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) {
        direct->ShowAdInter(std::move(actionDone));
        return;
    }
    if (actionDone) actionDone();
}

void AdsManager::ShowRewardVideo(std::function<void()> actionDone, const std::string& position) {
    rewardAdsPosition = position;
    // No rewarded video can be ready: the reward is not granted and `actionDone` is dropped.
    ShowToast("Ads not ready yet!");
    if (!CheckInternet()) ShowToast("No internet connection!");
}

void AdsManager::ShowBanner(BannerPosition bannerPosition) {
    bannerPosition_ = bannerPosition;
    bannerVisible_ = true;
}

void AdsManager::HideBanner() {
    bannerVisible_ = false;
}

void AdsManager::ToggleBannerVisibility() {
    if (!isBannerShowing)
        ShowBanner(BannerPosition::BottomCenter);
    else
        HideBanner();
    isBannerShowing = !isBannerShowing;
}

void AdsManager::ShowMRECsCustom(bool isHideBanner) {
    if (isHideBanner) HideBanner();
    mrecPlacement_ = MrecPlacement::Custom;
}

void AdsManager::ShowMRECsBottom(bool isHideBanner) {
    if (isHideBanner) HideBanner();
    mrecPlacement_ = MrecPlacement::BottomCenter;
}

void AdsManager::ShowMRECsCenter() {
    mrecPlacement_ = MrecPlacement::Center;
}

void AdsManager::ShowMRECsTop() {
    mrecPlacement_ = MrecPlacement::TopCenter;
}

void AdsManager::HideMRECs(bool isShowBanner) {
    mrecPlacement_ = MrecPlacement::None;
    if (isShowBanner) ShowBanner(BannerPosition::BottomCenter);
}

bool AdsManager::IsDone() const {
    return GamePrefs::Store().GetInt(kDoneAds, 0) > 0;
}

void AdsManager::SetDone() {
    auto& store = GamePrefs::Store();
    // A stored value may be anything; the counter stops at its top instead of wrapping.
    const int done = store.GetInt(kDoneAds, 0);
    store.SetInt(kDoneAds, done < std::numeric_limits<int>::max() ? done + 1 : done);
    // A failed commit logs itself and stays pending for the next one.
    (void)store.Save();
}

bool AdsManager::IsNoAds() const {
    return GamePrefs::Store().GetInt(kNoAds, 0) != 0;
}

bool AdsManager::CheckInternet() const {
    if (!engine::Platform::Exists()) return true;
    return engine::Platform::Get().reachability().IsReachable();
}

void AdsManager::ShowToast(const std::string& text) const {
    if (!engine::Platform::Exists()) {
        engine::Log::Warning("AdsManager: no platform to show the toast \"" + text + "\"");
        return;
    }
    engine::Platform::Get().toast().Show(text);
}

}  // namespace game
