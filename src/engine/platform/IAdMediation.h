#pragma once
// The ad mediation SDK: full-screen ads (interstitial, rewarded, app-open) loaded and shown
// per ad unit id, and ad views (banner, MREC) created at a position and shown or hidden.
//
// Contract, as with the real SDKs this stands for:
// - Every operation is asynchronous; results arrive as listener callbacks, never inside
//   the call that caused them. A back end may call listeners on another thread, late, twice
//   or not at all: the game turns each callback into an action on the MainThreadDispatcher
//   and guards each continuation with OneShot.
// - A full-screen unit holds at most one ad: Load while one is loading or ready does
//   nothing; Show consumes it (displayed ... hidden, or display failed), after which the
//   game loads the next one.
// - Creating an ad view starts loading it and keeps it refreshing while it is shown; a
//   failed load is reported and the view stays empty until the game creates it again.
// - Ad unit ids and the SDK key are configuration values of the build, never literals.
// Listeners stay registered until removed; the back end copies them, so the caller keeps
// nothing alive.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/AdTypes.h"
#include "engine/platform/IPlatformService.h"

namespace engine {

// Callbacks of one ad format; every member may be left empty.
struct AdMediationListener {
    std::function<void(const AdInfo&)> onLoaded;
    std::function<void(const std::string& adUnitId, const AdError&)> onLoadFailed;
    std::function<void(const AdInfo&)> onDisplayed;
    std::function<void(const AdInfo&, const AdError&)> onDisplayFailed;
    std::function<void(const AdInfo&)> onClicked;
    std::function<void(const AdInfo&)> onHidden;
    std::function<void(const AdInfo&)> onRevenuePaid;
    std::function<void(const AdInfo&, const AdReward&)> onRewardReceived;
};

class IAdMediation : public IPlatformService {
  public:
    // `onInitialized` runs once the SDK is ready. An empty key is refused with an error line
    // and the SDK stays uninitialised.
    virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    // Device pixels per density-independent pixel.
    virtual float ScreenDensity() const = 0;

    // Returns an id for RemoveListener. Several listeners per format are allowed.
    virtual int AddListener(AdFormat format, AdMediationListener listener) = 0;
    virtual void RemoveListener(int listenerId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement) = 0;

    // Banners start hidden after creation; creating an existing unit again replaces it.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void SetBannerWidth(const std::string& adUnitId, float widthPixels) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // MRECs are 300 x 250 density-independent pixels and start hidden.
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) = 0;
    // Top-left corner in density-independent pixels from the screen's top-left corner.
    virtual void UpdateMRecPosition(const std::string& adUnitId, float xDp, float yDp) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
    virtual void DestroyMRec(const std::string& adUnitId) = 0;
};

}  // namespace engine
