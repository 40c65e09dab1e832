#pragma once
// Desktop stand-in for the ad mediation SDK. It behaves like the real thing as the game
// sees it: initialisation and loads take time, loads fail by a seeded fill rate (or as a
// test scripts them), full-screen ads are an overlay (Overlay()) that the player closes
// (Close()) or clicks (Click()), impressions pay a simulated revenue, rewarded videos grant
// their reward when watched long enough (optionally only after the closed event, as some
// real SDKs do), and ad views keep their canvas rectangles (AdViews()) for the scene to draw.
//
// Time is real time (engine::Time), advanced by Engine::Frame; everything happens in
// Update(), which the Platform calls once per frame. Callbacks run on the main thread from
// Update() unless a DeliveryScript says otherwise (late, twice, never, other thread).
// A run is deterministic for a given seed and frame sequence.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/AdFillModel.h"
#include "engine/platform/FullScreenAdPresenter.h"
#include "engine/platform/IAdMediation.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

struct AdMediationSimulatorConfig {
    AdFillConfig fill;  // seed, load delays, fill rate, networks, reachability, delivery
    double initDelaySeconds = 0.5;
    double interstitialCloseAfterSeconds = 2.0;
    double rewardedCloseAfterSeconds = 2.0;
    double rewardedVideoSeconds = 5.0;  // watched this long, the reward is earned
    double appOpenCloseAfterSeconds = 1.0;
    bool rewardAfterClose = false;       // deliver the reward after the hidden event
    double autoCloseAfterSeconds = -1;   // >= 0: overlays close by themselves (demo runs)
    double adViewRefreshSeconds = 30.0;  // shown banners and MRECs reload; 0: never
    float screenDensity = 2.625f;
    std::string revenuePrecision = "estimated";
    AdReward reward{"reward", 1};
};

// One event as the simulator raised it (before its delivery script applied).
struct AdEventRecord {
    AdEvent event;
    AdFormat format;
    std::string adUnitId;
    std::string placement;
    double realtime;
};

class AdMediationSimulator : public IAdMediation {
  public:
    explicit AdMediationSimulator(AdMediationSimulatorConfig config = {});

    // IAdMediation
    void Update() override;
    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    float ScreenDensity() const override { return config_.screenDensity; }
    int AddListener(AdFormat format, AdMediationListener listener) override;
    void RemoveListener(int listenerId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    void LoadAppOpenAd(const std::string& adUnitId) override;
    bool IsAppOpenAdReady(const std::string& adUnitId) const override;
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement) override;
    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void SetBannerWidth(const std::string& adUnitId, float widthPixels) override;
    void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) override;
    void UpdateMRecPosition(const std::string& adUnitId, float xDp, float yDp) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void DestroyMRec(const std::string& adUnitId) override;

    // Scripting (tests, demo runs).
    // Changes apply to later loads and shows. The `fill` part was copied into fill() at
    // construction: change it there.
    AdMediationSimulatorConfig& config() { return config_; }
    AdFillConfig& fill() { return fill_.config(); }
    void ScriptAdUnit(const std::string& adUnitId, AdUnitScript script) {
        fill_.ScriptAdUnit(adUnitId, std::move(script));
    }
    // The unit has an ad now, as if a load had just succeeded (its loaded event follows).
    // Requires Initialize to have completed.
    void MakeReady(AdFormat format, const std::string& adUnitId);
    // Completes a pending Initialize now.
    void CompleteInitialization();

    // What the player sees and does.
    std::optional<AdOverlayState> Overlay() const { return presenter_.State(); }
    bool Close() { return presenter_.Close(); }
    bool Click() { return presenter_.Click(); }
    std::vector<AdViewState> AdViews() const;  // created views, shown or not
    bool ClickAdView(const std::string& adUnitId);

    // What happened (tests).
    const std::vector<AdEventRecord>& History() const { return history_; }
    int LoadRequestCount(const std::string& adUnitId) const;
    std::string ExtraParameter(const std::string& adUnitId, const std::string& key) const;

  private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct FullScreenUnit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        uint64_t generation = 0;  // invalidates scheduled load results
        std::string networkName;
        double revenue = -1.0;
    };
    struct AdView {
        AdFormat format = AdFormat::Banner;
        uint64_t generation = 0;
        bool loading = false, loaded = false, visible = false, impressionPaid = false;
        bool customPosition = false;
        AdViewPosition position = AdViewPosition::BottomCenter;
        float xDp = 0, yDp = 0;
        float widthPx = -1;  // < 0: the format's width
        Color background = Color::Clear();
        std::map<std::string, std::string> extras;
        std::string networkName;
        double nextRefreshAt = -1;
    };

    AdInfo InfoFor(AdFormat format, const std::string& adUnitId, const std::string& placement,
                   const std::string& network, double revenue = -1.0) const;
    void Raise(AdEvent event, AdFormat format, const AdInfo& info, const AdError& error = {});
    void RaiseLoadFailed(AdFormat format, const std::string& adUnitId, const AdError& error);

    void LoadFullScreen(AdFormat format, const std::string& adUnitId);
    bool IsFullScreenReady(AdFormat format, const std::string& adUnitId) const;
    void ShowFullScreen(AdFormat format, const std::string& adUnitId, const std::string& placement);

    void CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position);
    void LoadView(AdFormat format, const std::string& adUnitId);
    void Soon(std::function<void()> fn) { queue_.Post(0.0, std::move(fn)); }
    AdView* FindView(AdFormat format, const std::string& adUnitId);
    void SetViewVisible(AdFormat format, const std::string& adUnitId, bool visible);
    void PayViewImpression(const std::string& adUnitId, AdView& view);

    AdMediationSimulatorConfig config_;
    AdFillModel fill_;
    SimCallbackQueue queue_;
    FullScreenAdPresenter presenter_;
    bool initialized_ = false;
    bool initPending_ = false;
    std::function<void()> onInitialized_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::pair<AdFormat, AdMediationListener>>> listeners_;
    std::map<std::pair<AdFormat, std::string>, FullScreenUnit> units_;
    std::map<std::pair<AdFormat, std::string>, AdView> views_;
    uint64_t nextGeneration_ = 1;
    std::map<std::string, int> loadRequests_;
    std::vector<AdEventRecord> history_;
};

}  // namespace engine
