#pragma once
// A single ad network used without mediation: interstitials and app-open ads as loaded ad
// objects (handles), and banner views that may be collapsible.
//
// Contract:
// - Loads complete through their callback: (handle, nullopt) with a usable ad, or
//   (kNoDirectAd, error). Each loaded ad is used once: show it, then destroy it and load
//   the next. A handle that was destroyed (or never existed) is ignored by every call.
// - Events are raised on the main thread only after SetRaiseEventsOnMainThread(true);
//   otherwise a back end may raise them on its own threads (the game queues them through
//   the MainThreadDispatcher either way).
// - A banner view starts hidden; LoadBanner fetches an ad for it (a request with the
//   extra "collapsible" = "bottom" or "top" asks for a collapsible banner).
// - Ad unit ids are configuration values of the build.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdTypes.h"
#include "engine/platform/IPlatformService.h"

namespace engine {

using DirectAdHandle = uint64_t;
constexpr DirectAdHandle kNoDirectAd = 0;

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// A paid impression as the network reports it: micro-units of `currencyCode`.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    Precision precision = Precision::Unknown;
};

// Which source served a loaded ad.
struct AdResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
    std::string loadedAdSourceName;
};

struct BannerSize {
    int widthDp = 320;
    int heightDp = 50;
    // The anchored adaptive size for a banner as wide as `fullWidthDp`.
    static BannerSize AnchoredAdaptive(int fullWidthDp);
};

struct FullScreenContentEvents {
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void(const AdValue&)> onPaid;
};

struct BannerViewEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onFullScreenOpened;  // a collapsible banner was expanded
    std::function<void()> onFullScreenClosed;  // ... and collapsed again
    std::function<void()> onClicked;
    std::function<void()> onImpression;
};

using FullScreenAdLoadCallback =
    std::function<void(DirectAdHandle ad, const std::optional<AdError>& error)>;

class IDirectAdNetwork : public IPlatformService {
  public:
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void SetRaiseEventsOnMainThread(bool onMainThread) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  FullScreenAdLoadCallback onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               FullScreenAdLoadCallback onLoaded) = 0;
    // Replaces the ad's event handlers (pass {} to unsubscribe them all).
    virtual void SetFullScreenEvents(DirectAdHandle ad, FullScreenContentEvents events) = 0;
    virtual bool CanShowAd(DirectAdHandle ad) const = 0;
    // Shows a loaded ad; an ad that cannot be shown reports onFailedToShow.
    virtual void ShowAd(DirectAdHandle ad) = 0;
    virtual void DestroyAd(DirectAdHandle ad) = 0;

    virtual DirectAdHandle CreateBannerView(const std::string& adUnitId, BannerSize size,
                                            AdViewPosition position) = 0;
    virtual void SetBannerEvents(DirectAdHandle banner, BannerViewEvents events) = 0;
    virtual void LoadBanner(DirectAdHandle banner, const AdRequest& request) = 0;
    virtual void ShowBannerView(DirectAdHandle banner) = 0;
    virtual void HideBannerView(DirectAdHandle banner) = 0;
    virtual void DestroyBannerView(DirectAdHandle banner) = 0;

    // The source of the ad that `ad` (full-screen or banner) holds now; empty fields when
    // nothing is loaded.
    virtual AdResponseInfo GetResponseInfo(DirectAdHandle ad) const = 0;
};

}  // namespace engine
