#include "game/_Game/Scripts/Ui/Item/NativeAdsLoadOnce.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/_Game/Scripts/Ui/Item/ItemNativeAds.h"
#include "game/services/ads/AppOpenAdManager.h"

namespace game {

namespace {
// A tint for the icon tile that stays the same for one advertiser.
engine::Color TintFor(const std::string& name) {
    size_t h = std::hash<std::string>{}(name);
    const float hue = static_cast<float>(h % 360) / 360.f;
    auto channel = [hue](float offset) {
        float v = std::fabs(std::fmod(hue * 6.f + offset, 6.f) - 3.f) - 1.f;
        return 0.35f + 0.5f * std::clamp(v, 0.f, 1.f);
    };
    return {channel(0), channel(4), channel(2), 1.f};
}
}  // namespace

void NativeAdsLoadOnce::Start() {
    // The screen the entry sits on, unless the scene named another group.
    if (!canvasGroup) canvasGroup = GetComponentInParent<engine::CanvasGroup>();
    idNative = configuredUnitId;
    RequestNativeAd();
}

void NativeAdsLoadOnce::OnDestroy() {
    if (adNative && engine::Platform::Exists())
        engine::Platform::Get().nativeAds().DestroyNativeAd(adNative);
}

void NativeAdsLoadOnce::RequestNativeAd() {
    if (idNative.empty() || !engine::Platform::Exists()) return;
    engine::Ref<NativeAdsLoadOnce> self(this);
    auto& platform = engine::Platform::Get();
    platform.dispatcher().Enqueue([self, &platform] {
        // the tile may be gone before the network's reply is delivered
        NativeAdsLoadOnce* loader = self.Get();
        if (!loader) return;
        auto onMain = [self, &platform](std::function<void(NativeAdsLoadOnce&)> fn) {
            platform.dispatcher().Enqueue([self, fn] {
                // the tile may be gone before the network's reply is delivered
                if (NativeAdsLoadOnce* l = self.Get()) fn(*l);
            });
        };
        engine::NativeAdEvents events;
        events.onLoaded = [onMain](engine::NativeAdHandle h, const engine::NativeAdContent&) {
            onMain([h](NativeAdsLoadOnce& l) {
                // A second delivery of the same load brings nothing new.
                if (l.adNative == h) return;
                l.adNative = h;
                l.nativeLoaded = true;
                l.temp = 0;
            });
        };
        events.onFailedToLoad = [onMain](const engine::AdError&) {
            onMain([](NativeAdsLoadOnce& l) {
                l.temp += 1;
                const float delay = std::pow(2.f, std::min(3.f, l.temp));
                l.StartRoutine(engine::CallAfter(delay, [&l] { l.RequestNativeAd(); }));
            });
        };
        events.onClicked = [onMain](engine::NativeAdHandle) {
            onMain([](NativeAdsLoadOnce&) { AppOpenAdManager::ResumeFromAds = true; });
        };
        events.onClosed = [onMain](engine::NativeAdHandle) {
            onMain([](NativeAdsLoadOnce&) { AppOpenAdManager::ResumeFromAds = false; });
        };
        platform.nativeAds().LoadNativeAd(loader->idNative, loader->AdRequestBuild(), events);
    });
}

void NativeAdsLoadOnce::Update() {
    if (!nativeLoaded) return;
    // a tile without a fade group is shown at once
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group && group->alpha != 1.f) return;  // still fading in: the next frame
    nativeLoaded = false;
    try {
        Fill();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("NativeAdsLoadOnce: cannot show the native ad: ") +
                           e.what());
    }
}

void NativeAdsLoadOnce::Fill() {
    ItemNativeAds* item = engine::ExpectAlive(itemNativeAds, "NativeAdsLoadOnce.itemNativeAds");
    if (!item) return;
    engine::GameObject* placeholder = engine::ExpectAlive(item->load, "ItemNativeAds.load");
    if (!placeholder || !placeholder->activeSelf()) return;  // hidden by other means: dropped
    auto& source = engine::Platform::Get().nativeAds();
    const auto ad = source.Content(adNative);
    if (!ad) throw std::runtime_error("the native ad is gone");
    if (engine::UIImage* icon = engine::ExpectAlive(item->bigIcon, "ItemNativeAds.bigIcon"))
        icon->color = TintFor(ad->advertiser);
    if (engine::Text* letter = engine::ExpectAlive(item->iconLetter, "ItemNativeAds.iconLetter"))
        letter->set_text(ad->headline.empty() ? "?" : ad->headline.substr(0, 1));
    if (engine::Text* t = engine::ExpectAlive(item->headline, "ItemNativeAds.headline"))
        t->set_text(ad->headline);
    if (engine::Text* t = engine::ExpectAlive(item->advertiser, "ItemNativeAds.advertiser"))
        t->set_text(ad->advertiser);
    if (engine::Text* t = engine::ExpectAlive(item->cta, "ItemNativeAds.cta"))
        t->set_text(ad->callToAction);
    // The views are registered by showing them: the network counts the impression.
    source.ShowNativeAd(adNative);
    item->SetActive(true);
}

}  // namespace game
