#pragma once
// Desktop stand-in for the direct ad network: interstitial and app-open ads that load after
// a delay, fill by a seeded rate (or as scripted), show as an overlay (Overlay(), Close(),
// Click()) and pay a simulated revenue in micro-units; banner views, collapsible when asked,
// that the player can expand (ExpandBanner) and collapse (CollapseBanner).
//
// Time is real time (engine::Time); everything happens in Update(). Events run on the main
// thread from Update() after SetRaiseEventsOnMainThread(true) (the default here, so that
// tests need no threads); with false they are raised from a short-lived worker thread, as
// the real network would. Delivery scripts per ad unit add late / twice / never.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdFillModel.h"
#include "engine/platform/FullScreenAdPresenter.h"
#include "engine/platform/IDirectAdNetwork.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

struct DirectAdNetworkSimulatorConfig {
    AdFillConfig fill;  // networkNames serve as the loaded ad source names
    double initDelaySeconds = 0.3;
    double interstitialCloseAfterSeconds = 2.0;
    double appOpenCloseAfterSeconds = 1.0;
    double autoCloseAfterSeconds = -1;  // >= 0: overlays close by themselves (demo runs)
    float screenDensity = 2.625f;
    std::vector<std::string> adapterClassNames{"SimAlphaAdapter", "SimBetaAdapter"};
};

class DirectAdNetworkSimulator : public IDirectAdNetwork {
  public:
    explicit DirectAdNetworkSimulator(DirectAdNetworkSimulatorConfig config = {});

    // IDirectAdNetwork
    void Update() override;
    void Initialize(std::function<void()> onComplete) override;
    void SetRaiseEventsOnMainThread(bool onMainThread) override { onMainThread_ = onMainThread; }
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          FullScreenAdLoadCallback onLoaded) override;
    void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                       FullScreenAdLoadCallback onLoaded) override;
    void SetFullScreenEvents(DirectAdHandle ad, FullScreenContentEvents events) override;
    bool CanShowAd(DirectAdHandle ad) const override;
    void ShowAd(DirectAdHandle ad) override;
    void DestroyAd(DirectAdHandle ad) override;
    DirectAdHandle CreateBannerView(const std::string& adUnitId, BannerSize size,
                                    AdViewPosition position) override;
    void SetBannerEvents(DirectAdHandle banner, BannerViewEvents events) override;
    void LoadBanner(DirectAdHandle banner, const AdRequest& request) override;
    void ShowBannerView(DirectAdHandle banner) override;
    void HideBannerView(DirectAdHandle banner) override;
    void DestroyBannerView(DirectAdHandle banner) override;
    AdResponseInfo GetResponseInfo(DirectAdHandle ad) const override;

    // Scripting.
    DirectAdNetworkSimulatorConfig& config() { return config_; }
    AdFillConfig& fill() { return fill_.config(); }
    void ScriptAdUnit(const std::string& adUnitId, AdUnitScript script) {
        fill_.ScriptAdUnit(adUnitId, std::move(script));
    }
    bool IsInitialized() const { return initialized_; }

    // What the player sees and does.
    std::optional<AdOverlayState> Overlay() const { return presenter_.State(); }
    bool Close() { return presenter_.Close(); }
    bool Click() { return presenter_.Click(); }
    std::vector<AdViewState> BannerViews() const;
    bool ExpandBanner(DirectAdHandle banner);
    bool CollapseBanner(DirectAdHandle banner);
    bool ClickBanner(DirectAdHandle banner);

    // What happened (tests).
    int LoadRequestCount(const std::string& adUnitId) const;
    std::optional<AdRequest> LastRequest(const std::string& adUnitId) const;
    size_t LiveBannerCount() const { return banners_.size(); }

  private:
    struct FullScreenAd {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        bool shown = false;
        FullScreenContentEvents events;
        AdResponseInfo response;
    };
    struct Banner {
        std::string adUnitId;
        BannerSize size;
        AdViewPosition position = AdViewPosition::BottomCenter;
        bool visible = false, loading = false, loaded = false, impressionPaid = false;
        bool collapsible = false, expanded = false;
        uint64_t generation = 0;
        BannerViewEvents events;
        AdResponseInfo response;
    };

    DeliveryScript Script(const std::string& adUnitId, AdEvent event) const;
    void LoadFullScreen(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                        FullScreenAdLoadCallback onLoaded);
    AdResponseInfo DrawResponse();
    AdValue DrawValue(AdFormat format);
    // Delivers one event of ad `h` to whatever handler it has when the event arrives.
    void RaiseAd(DirectAdHandle h, AdEvent event,
                 std::function<void(const FullScreenContentEvents&)> call);
    void RaiseBanner(DirectAdHandle h, AdEvent event,
                     std::function<void(const BannerViewEvents&)> call);
    void PayBannerImpression(DirectAdHandle h, Banner& b);
    void Soon(std::function<void()> fn) { queue_.Post(0.0, std::move(fn)); }

    DirectAdNetworkSimulatorConfig config_;
    AdFillModel fill_;
    SimCallbackQueue queue_;
    FullScreenAdPresenter presenter_;
    bool onMainThread_ = true;
    bool initialized_ = false;
    bool initPending_ = false;
    std::vector<std::function<void()>> initWaiters_;
    DirectAdHandle nextHandle_ = 1;
    uint64_t nextGeneration_ = 1;
    std::map<DirectAdHandle, FullScreenAd> ads_;
    std::map<DirectAdHandle, Banner> banners_;
    std::map<std::string, int> loadRequests_;
    std::map<std::string, AdRequest> lastRequests_;
};

}  // namespace engine
