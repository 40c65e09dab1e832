#include "game/services/ads/GoogleMobileAdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/services/ads/AdsManager.h"

namespace game {

void GoogleMobileAdsManager::Awake() {
    if (GoogleMobileAdsManager* other = instance.Get(); other && other != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void GoogleMobileAdsManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void GoogleMobileAdsManager::ShowAdInter(std::function<void()> action) {
    // Nothing can be shown without an SDK: the game continues at once.
    engine::Log::Info("Interstitial ad is not ready yet.");
    if (action) action();
}

void GoogleMobileAdsManager::LoadBannerAds(bool canShowMRECBackup) {
    canShowMRECBackup_ = canShowMRECBackup;
    ++bannerLoadRequests_;
    // The load cannot succeed: take the failure path at once.
    auto* ads = AdsManager::instance.Get();
    if (!ads) return;
    ads->ShowBanner(BannerPosition::BottomCenter);
    if (canShowMRECBackup_) ads->ShowMRECsCustom(false);
}

void GoogleMobileAdsManager::DestroyBanner() {}

}  // namespace game
