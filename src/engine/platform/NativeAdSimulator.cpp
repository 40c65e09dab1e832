/*
 * Simulates native ads by passing load results and ad events through one callback queue, which
 * Update() drives. A successful load stores the ad with its handlers under a new handle; showing
 * and clicking look it up there and raise their events through Raise. A click counts only after
 * the ad was shown, and destroying the ad removes its entry.
 */
#include "engine/platform/NativeAdSimulator.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

NativeAdSimulator::NativeAdSimulator(NativeAdSimulatorConfig config)
    : config_(std::move(config)), fill_(config_.fill) {}

void NativeAdSimulator::LoadNativeAd(const std::string& adUnitId, const AdRequest& request,
                                     NativeAdEvents events) {
    ++loadRequests_[adUnitId];
    // The delay is drawn at the request, but outcome, handle and creative are chosen inside the
    // queued action, so handles are numbered in the order loads complete.
    queue_.Post(fill_.DrawLoadDelay(adUnitId), [this, adUnitId, events] {
        // The native network needs no separate initialisation.
        auto error = fill_.DrawLoadOutcome(adUnitId, true);
        // An empty creative list counts as no fill, which also keeps the modulo below from
        // dividing by zero.
        if (error || config_.creatives.empty()) {
            AdError e = error ? *error : AdFillModel::MakeError(AdErrorCode::NoFill);
            Log::Info("Native ad " + adUnitId + " failed to load: " + e.ToString());
            if (events.onFailedToLoad)
                queue_.Emit([f = events.onFailedToLoad, e] { f(e); },
                            fill_.DeliveryFor(adUnitId, AdEvent::LoadFailed));
            return;
        }
        NativeAdHandle h = nextHandle_++;
        Ad ad;
        ad.adUnitId = adUnitId;
        // Creatives rotate over all ad units: with three of them, successful loads get 0, 1, 2, 0.
        // Failed loads don't advance the counter.
        ad.content = config_.creatives[nextCreative_++ % config_.creatives.size()];
        ad.events = events;
        // The callback needs its own copy, because the ad is moved into the map next.
        NativeAdContent content = ad.content;
        ads_[h] = std::move(ad);
        if (events.onLoaded)
            queue_.Emit([f = events.onLoaded, h, content] { f(h, content); },
                        fill_.DeliveryFor(adUnitId, AdEvent::Loaded));
    });
}

void NativeAdSimulator::Raise(NativeAdHandle h, AdEvent event,
                              std::function<void(const NativeAdEvents&)> call) {
    // Delivery is looked up by the ad's own unit id, so events of different units can be scripted
    // separately.
    queue_.EmitToEntry(
        ads_, h, [this, event](const auto& ad) { return fill_.DeliveryFor(ad.adUnitId, event); },
        std::move(call));
}

std::optional<NativeAdContent> NativeAdSimulator::Content(NativeAdHandle ad) const {
    auto it = ads_.find(ad);
    if (it == ads_.end()) return std::nullopt;
    return it->second.content;
}

void NativeAdSimulator::ShowNativeAd(NativeAdHandle ad) {
    auto it = ads_.find(ad);
    if (it == ads_.end() || it->second.shown) return;
    // Set before anything is posted, so a repeated show draws no second revenue and raises no
    // second impression.
    it->second.shown = true;
    AdValue value;
    // Micro-units are rounded to the nearest integer: a drawn 0.0025 becomes 2500.
    value.valueMicros = std::llround(fill_.DrawRevenue(AdFormat::Native) * 1e6);
    value.precision = AdValue::Precision::Estimated;
    queue_.Post(0.0, [this, ad, value] {
        Raise(ad, AdEvent::Displayed, [ad](const NativeAdEvents& ev) {
            if (ev.onImpression) ev.onImpression(ad);
        });
        Raise(ad, AdEvent::RevenuePaid, [ad, value](const NativeAdEvents& ev) {
            if (ev.onPaid) ev.onPaid(ad, value);
        });
    });
}

void NativeAdSimulator::DestroyNativeAd(NativeAdHandle ad) {
    // Handles count upwards and are not reused, so a stale one can't reach a later ad.
    ads_.erase(ad);
}

bool NativeAdSimulator::ClickNativeAd(NativeAdHandle ad) {
    auto it = ads_.find(ad);
    if (it == ads_.end() || !it->second.shown) return false;
    Log::Info("Native ad clicked: would open the page of \"" + it->second.content.headline + "\"");
    queue_.Post(0.0, [this, ad] {
        Raise(ad, AdEvent::Clicked, [ad](const NativeAdEvents& ev) {
            if (ev.onClicked) ev.onClicked(ad);
        });
    });
    // Closing is queued at click time, separately from the click event; by default it is due one
    // second later.
    queue_.Post(config_.landingPageSeconds, [this, ad] {
        Raise(ad, AdEvent::Hidden, [ad](const NativeAdEvents& ev) {
            if (ev.onClosed) ev.onClosed(ad);
        });
    });
    return true;
}

std::vector<NativeAdHandle> NativeAdSimulator::LiveAds() const {
    std::vector<NativeAdHandle> out;
    for (const auto& [h, ad] : ads_) out.push_back(h);
    return out;
}

bool NativeAdSimulator::IsShown(NativeAdHandle ad) const {
    auto it = ads_.find(ad);
    return it != ads_.end() && it->second.shown;
}

int NativeAdSimulator::LoadRequestCount(const std::string& adUnitId) const {
    auto it = loadRequests_.find(adUnitId);
    // Counts requests, including those that failed or are still waiting; a unit never requested
    // gives 0.
    return it == loadRequests_.end() ? 0 : it->second;
}

}  // namespace engine
