#pragma once
// Desktop stand-in for the direct network's native ads: loads after a delay, fills by a
// seeded rate (or as scripted per unit), and serves made-up creatives from the config.
// ClickNativeAd() is the player tapping the ad: clicked, then closed once the simulated
// landing page "returns" after landingPageSeconds. Time is real time; all in Update().
#include <map>
#include <string>
#include <vector>

#include "engine/platform/AdFillModel.h"
#include "engine/platform/INativeAdSource.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

struct NativeAdSimulatorConfig {
    AdFillConfig fill;
    double landingPageSeconds = 1.0;
    std::vector<NativeAdContent> creatives{
        {"Puzzle Meadow", "Relaxing tile puzzles for every day.", "Install", "Sim Studio",
         "native_icon_puzzle", "native_adchoices"},
        {"Bake & Sell", "Run the cosiest bakery in town.", "Play now", "Sim Games",
         "native_icon_bakery", "native_adchoices"},
        {"Word Garden", "Grow words, grow your mind.", "Get it", "Sim Labs", "native_icon_words",
         "native_adchoices"},
    };
};

class NativeAdSimulator : public INativeAdSource {
  public:
    explicit NativeAdSimulator(NativeAdSimulatorConfig config = {});

    void Update() override { queue_.Update(); }
    void LoadNativeAd(const std::string& adUnitId, const AdRequest& request,
                      NativeAdEvents events) override;
    std::optional<NativeAdContent> Content(NativeAdHandle ad) const override;
    void ShowNativeAd(NativeAdHandle ad) override;
    void DestroyNativeAd(NativeAdHandle ad) override;

    NativeAdSimulatorConfig& config() { return config_; }
    AdFillConfig& fill() { return fill_.config(); }
    void ScriptAdUnit(const std::string& adUnitId, AdUnitScript script) {
        fill_.ScriptAdUnit(adUnitId, std::move(script));
    }
    bool ClickNativeAd(NativeAdHandle ad);
    std::vector<NativeAdHandle> LiveAds() const;
    bool IsShown(NativeAdHandle ad) const;
    int LoadRequestCount(const std::string& adUnitId) const;

  private:
    struct Ad {
        std::string adUnitId;
        NativeAdContent content;
        NativeAdEvents events;
        bool shown = false;
    };
    void Raise(NativeAdHandle h, AdEvent event, std::function<void(const NativeAdEvents&)> call);

    NativeAdSimulatorConfig config_;
    AdFillModel fill_;
    SimCallbackQueue queue_;
    NativeAdHandle nextHandle_ = 1;
    size_t nextCreative_ = 0;
    std::map<NativeAdHandle, Ad> ads_;
    std::map<std::string, int> loadRequests_;
};

}  // namespace engine
