#pragma once
// NativeAdsLoadOnce: fills one ItemNativeAds with a native ad of the direct network. When it
// first runs it requests one ad; once the ad has arrived and the screen's canvas group is
// fully opaque it puts the ad's icon, AdChoices mark and texts into the entry and shows it.
// Failed loads are retried after 2^min(3, temp) seconds (game time), indefinitely. A click
// marks ResumeFromAds (no app-open ad on the way back from the advertiser's page); the close
// of that page clears it. Network callbacks are queued to the main thread before they touch
// anything; filling happens in Update.
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/INativeAdSource.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class ItemNativeAds;

class NativeAdsLoadOnce : public engine::Component {
  public:
    // The native ad unit id of the build, set by the scene that builds the lists; a loader
    // takes it when it starts. Empty: no ad is requested.
    static inline std::string configuredUnitId;

    engine::Ref<ItemNativeAds> itemNativeAds;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::NativeAdHandle adNative = 0;
    bool nativeLoaded = false;
    std::string idNative;
    float temp = 1;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestNativeAd();
    engine::AdRequest AdRequestBuild() const { return {}; }

  private:
    void Fill();
};

}  // namespace game
