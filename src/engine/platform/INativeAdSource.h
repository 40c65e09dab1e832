#pragma once
// Native ads of the direct ad network: one load yields one ad whose parts (texts and image
// names) the game lays out in its own list entry.
//
// Contract: LoadNativeAd raises exactly one of onLoaded / onFailedToLoad (a back end may
// raise it on another thread, late or twice: queue and guard it). ShowNativeAd tells the
// network the ad's views are on screen (the impression counts once); DestroyNativeAd
// releases it and stops its events. Handles of destroyed ads are ignored everywhere.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/AdTypes.h"
#include "engine/platform/IDirectAdNetwork.h"
#include "engine/platform/IPlatformService.h"

namespace engine {

using NativeAdHandle = uint64_t;

struct NativeAdContent {
    std::string headline;
    std::string body;
    std::string callToAction;
    std::string advertiser;
    std::string iconImageName;       // an image asset name the scene shows as the icon
    std::string adChoicesImageName;  // the network's "ad choices" logo
};

struct NativeAdEvents {
    std::function<void(NativeAdHandle, const NativeAdContent&)> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void(NativeAdHandle)> onImpression;
    std::function<void(NativeAdHandle)> onClicked;
    std::function<void(NativeAdHandle)> onClosed;  // the user came back from the ad's page
    std::function<void(NativeAdHandle, const AdValue&)> onPaid;
};

class INativeAdSource : public IPlatformService {
  public:
    virtual void LoadNativeAd(const std::string& adUnitId, const AdRequest& request,
                              NativeAdEvents events) = 0;
    virtual std::optional<NativeAdContent> Content(NativeAdHandle ad) const = 0;
    virtual void ShowNativeAd(NativeAdHandle ad) = 0;
    virtual void DestroyNativeAd(NativeAdHandle ad) = 0;
};

}  // namespace engine
