#pragma once
// AdsManager: the only door through which the game asks for ads. Screens and popups call the
// request operations below and continue in the callbacks they hand over; none of them talks
// to an ad SDK.
//
// What a caller may rely on:
// - ShowAdUnit (interstitial): `actionDone` runs exactly once, when the game may continue —
//   at once when no ad is shown, otherwise after the ad closed or failed.
// - ShowRewardVideo: `actionDone` runs only when the reward is granted. When no rewarded
//   video is ready the player sees the toast "Ads not ready yet!" (and "No internet
//   connection!" when offline) and `actionDone` never runs.
// - Banner and MREC calls only show or hide the ad views.
// - OnPopupShow: raised with true just before a popup opens and with false once it closed;
//   shown screens subscribe to swap banner formats. Raising it with no listener does nothing.
//
// Current state: no mediation SDK is connected yet. Nothing is ever loaded, so no ad is ever
// available: every interstitial request continues at once (exactly once), every rewarded
// request shows the toast and never calls back, and banners and MRECs only record which of
// them would be visible (BannerVisible, MrecVisible, MrecPlacement). The first-use gate
// ("done_ads") and the interval flag are real, so the gate's decisions and logs already hold.
//
// Lifetime: one component on an object that survives scene loads. The first one created
// becomes `instance`; a later one destroys its own object. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

enum class BannerPosition { BottomCenter, TopCenter };
enum class MrecPlacement { None, Custom, BottomCenter, Center, TopCenter };

class AdsManager : public engine::Component {
  public:
    static inline engine::Ref<AdsManager> instance;
    // Pending continuations of the full-screen ad being shown (none while no SDK is
    // connected) and the placements of the last requests.
    static inline std::function<void()> actionRewarded;
    static inline std::function<void()> actionFullAds;
    static inline std::string forceAdsPosition;
    static inline std::string rewardAdsPosition;

    static constexpr int MRECX_DP = 300;
    static constexpr int MRECY_DP = 250;

    bool doneAdsInterval = true;
    engine::Event<bool> OnPopupShow;
    // Test mode: every interstitial request continues at once, nothing is initialised.
    bool isDebug = false;
    bool isBannerShowing = false;  // used only by ToggleBannerVisibility
    bool isAdsShowing = false;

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

    // Recorded ad-view state (what a connected SDK would now show).
    bool BannerVisible() const { return bannerVisible_; }
    BannerPosition CurrentBannerPosition() const { return bannerPosition_; }
    bool MrecVisible() const { return mrecPlacement_ != MrecPlacement::None; }
    MrecPlacement CurrentMrecPlacement() const { return mrecPlacement_; }

  private:
    void ShowToast(const std::string& text) const;

    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    MrecPlacement mrecPlacement_ = MrecPlacement::None;
};

}  // namespace game
