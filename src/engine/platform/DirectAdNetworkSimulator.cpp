/*
 * Simulates loading, showing and paying for interstitial, app-open and banner ads. Loads and
 * events are posted to queue_ and run from Update(), so callers must keep calling it. Ads and
 * banner views live in two maps keyed by handles from one counter; queued work carries the handle
 * and looks the entry up again, since it may have been destroyed meanwhile. The fill model draws
 * delays, outcomes, networks and revenue. The presenter holds the single overlay, and its hooks
 * come back here to be raised as events of the ad.
 */
#include "engine/platform/DirectAdNetworkSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

BannerSize BannerSize::AnchoredAdaptive(int fullWidthDp) {
    // Adaptive anchored banners keep roughly the 320x50 proportions, within 50..90 dp.
    int h = static_cast<int>(std::lround(fullWidthDp * 50.0 / 320.0));
    // A width of 411 dp gives 64.2, rounded to 64; 600 dp gives 94, cut to 90; widths below 320 dp
    // are lifted to 50.
    return {fullWidthDp, std::clamp(h, 50, 90)};
}

// config_ is declared before fill_, so the argument has already been moved into config_ when fill_
// reads config_.fill. Swapping the two members would break this.
DirectAdNetworkSimulator::DirectAdNetworkSimulator(DirectAdNetworkSimulatorConfig config)
    : config_(std::move(config)), fill_(config_.fill) {}

// The queue runs before the presenter, so the event of an overlay that closes by itself here is
// posted after the queue's turn and goes out on a later Update().
void DirectAdNetworkSimulator::Update() {
    queue_.Update();
    presenter_.Update();
}

DeliveryScript DirectAdNetworkSimulator::Script(const std::string& adUnitId, AdEvent event) const {
    DeliveryScript s = fill_.DeliveryFor(adUnitId, event);
    // The flag is only ever added: a unit scripted to deliver from another thread keeps doing so
    // while onMainThread_ is true.
    if (!onMainThread_) s.fromOtherThread = true;
    return s;
}

// Callers fall into three cases: already initialised (the callback is still queued, not run inside
// the call), initialisation pending (the callback joins the waiters) and first call (which also
// starts the delay). One delay therefore serves all callers that arrive before it ends.
void DirectAdNetworkSimulator::Initialize(std::function<void()> onComplete) {
    if (initialized_) {
        if (onComplete)
            Soon([this, onComplete] { queue_.Emit(onComplete, Script("", AdEvent::Loaded)); });
        return;
    }
    if (onComplete) initWaiters_.push_back(std::move(onComplete));
    if (initPending_) return;
    initPending_ = true;
    queue_.Post(config_.initDelaySeconds, [this] {
        initialized_ = true;
        initPending_ = false;
        Log::Info("Direct ad network simulator initialised");
        auto waiters = std::move(initWaiters_);
        // A moved-from vector is only guaranteed to be valid, so clear() makes it empty for
        // certain.
        initWaiters_.clear();
        for (auto& w : waiters) queue_.Emit(w, Script("", AdEvent::Loaded));
    });
}

AdResponseInfo DirectAdNetworkSimulator::DrawResponse() {
    AdResponseInfo r;
    static const std::vector<std::string> kFallback{"SimAdapter"};
    const auto& adapters =
        config_.adapterClassNames.empty() ? kFallback : config_.adapterClassNames;
    // The draw is scaled to an index: with two adapters 0.49 gives 0 and 0.5 gives 1. The min
    // below covers a draw of exactly 1.0, and the fallback list keeps size() - 1 from wrapping
    // round when no names are configured.
    size_t pick = static_cast<size_t>(fill_.DrawUniform(0.0, 1.0) * adapters.size());
    r.mediationAdapterClassName = adapters[std::min(pick, adapters.size() - 1)];
    r.loadedAdSourceName = fill_.DrawNetwork();
    r.responseId = "sim-" + std::to_string(nextHandle_);
    return r;
}

AdValue DirectAdNetworkSimulator::DrawValue(AdFormat format) {
    AdValue v;
    // Revenue of 0.0123 becomes 12300 micros. Rounding matters because the product may land just
    // under the whole number and a plain cast would drop a unit.
    v.valueMicros = std::llround(fill_.DrawRevenue(format) * 1e6);
    v.currencyCode = "USD";
    v.precision = AdValue::Precision::Estimated;
    return v;
}

// Full-screen ads.

void DirectAdNetworkSimulator::LoadFullScreen(AdFormat format, const std::string& adUnitId,
                                              const AdRequest& request,
                                              FullScreenAdLoadCallback onLoaded) {
    // Counted and recorded at the call, so the test queries also see loads that fail later.
    ++loadRequests_[adUnitId];
    lastRequests_[adUnitId] = request;
    queue_.Post(fill_.DrawLoadDelay(adUnitId), [this, format, adUnitId, onLoaded] {
        // The outcome is drawn when the delay ends, with initialized_ as it is then. A load
        // started before initialisation completes is judged by whether it has completed by this
        // time.
        auto error = fill_.DrawLoadOutcome(adUnitId, initialized_);
        if (error) {
            Log::Info("Direct ad network: load of " + adUnitId + " failed: " + error->ToString());
            if (onLoaded)
                queue_.Emit([onLoaded, e = *error] { onLoaded(kNoDirectAd, e); },
                            Script(adUnitId, AdEvent::LoadFailed));
            return;
        }
        DirectAdHandle h = nextHandle_++;
        FullScreenAd ad;
        ad.format = format;
        ad.adUnitId = adUnitId;
        ad.response = DrawResponse();
        // Stored before the callback is emitted, so the handler can at once use the handle to set
        // events or show the ad.
        ads_[h] = std::move(ad);
        if (onLoaded)
            queue_.Emit([onLoaded, h] { onLoaded(h, std::nullopt); },
                        Script(adUnitId, AdEvent::Loaded));
    });
}

void DirectAdNetworkSimulator::LoadInterstitial(const std::string& adUnitId,
                                                const AdRequest& request,
                                                FullScreenAdLoadCallback onLoaded) {
    LoadFullScreen(AdFormat::Interstitial, adUnitId, request, std::move(onLoaded));
}

void DirectAdNetworkSimulator::LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                                             FullScreenAdLoadCallback onLoaded) {
    LoadFullScreen(AdFormat::AppOpen, adUnitId, request, std::move(onLoaded));
}

void DirectAdNetworkSimulator::SetFullScreenEvents(DirectAdHandle ad,
                                                   FullScreenContentEvents events) {
    auto it = ads_.find(ad);
    if (it != ads_.end()) it->second.events = std::move(events);
}

// Looks at this ad only, not at the overlay: ShowAd can still fail after true when another ad is
// on screen.
bool DirectAdNetworkSimulator::CanShowAd(DirectAdHandle ad) const {
    auto it = ads_.find(ad);
    return it != ads_.end() && !it->second.shown;
}

void DirectAdNetworkSimulator::RaiseAd(DirectAdHandle h, AdEvent event,
                                       std::function<void(const FullScreenContentEvents&)> call) {
    queue_.EmitToEntry(
        ads_, h, [this, event](const auto& ad) { return Script(ad.adUnitId, event); },
        std::move(call));
}

// An ad can be shown once. After that it stays in ads_, so that its remaining events find their
// handlers, until DestroyAd removes it.
void DirectAdNetworkSimulator::ShowAd(DirectAdHandle h) {
    auto it = ads_.find(h);
    if (it == ads_.end()) {
        Log::Warning("Direct ad network: ShowAd on an ad that does not exist");
        return;
    }
    // Posts the failure instead of raising it directly, so onFailedToShow does not run inside
    // ShowAd.
    auto failWith = [this, h](AdErrorCode code) {
        AdError e = AdFillModel::MakeError(code);
        Soon([this, h, e] {
            RaiseAd(h, AdEvent::DisplayFailed, [e](const FullScreenContentEvents& ev) {
                if (ev.onFailedToShow) ev.onFailedToShow(e);
            });
        });
    };
    FullScreenAd& ad = it->second;
    const AdUnitScript* script = fill_.UnitScript(ad.adUnitId);
    // An ad refused because another overlay is up is not marked as shown and can be tried again
    // later. ad.shown picks the code first, so a second ShowAd during the ad's own display reports
    // AdNotReady.
    if (ad.shown || presenter_.IsShowing()) {
        failWith(ad.shown ? AdErrorCode::AdNotReady : AdErrorCode::FullscreenAlreadyShowing);
        return;
    }
    // Set before the scripted failure is checked, so a failed display uses the ad up as well.
    ad.shown = true;
    if (script && script->failDisplay) {
        failWith(AdErrorCode::DisplayFailed);
        return;
    }
    FullScreenAdPresenter::Spec spec;
    spec.format = ad.format;
    spec.adUnitId = ad.adUnitId;
    spec.networkName = ad.response.loadedAdSourceName;
    spec.title = ad.format == AdFormat::AppOpen ? "Simulated app-open ad (direct network)"
                                                : "Simulated interstitial (direct network)";
    spec.closeAfterSeconds = ad.format == AdFormat::AppOpen ? config_.appOpenCloseAfterSeconds
                                                            : config_.interstitialCloseAfterSeconds;
    spec.autoCloseAfterSeconds = config_.autoCloseAfterSeconds;
    FullScreenAdPresenter::Hooks hooks;
    // Hooks keep the handle, not the ad reference, because the ad may be destroyed while its
    // overlay is still showing.
    hooks.onClicked = [this, h] {
        Soon([this, h] {
            RaiseAd(h, AdEvent::Clicked, [](const FullScreenContentEvents& ev) {
                if (ev.onClicked) ev.onClicked();
            });
        });
    };
    hooks.onClosed = [this, h](bool) {
        Log::Info("Direct ad network: full-screen ad closed");
        Soon([this, h] {
            RaiseAd(h, AdEvent::Hidden, [](const FullScreenContentEvents& ev) {
                if (ev.onClosed) ev.onClosed();
            });
        });
    };
    // The result can be ignored: IsShowing() was checked above, and Start refuses only in that
    // case.
    presenter_.Start(std::move(spec), std::move(hooks));
    Log::Info("Direct ad network: showing " + ad.adUnitId);
    AdValue value = DrawValue(ad.format);
    // Handlers are called in the order opened, impression, paid. The first two share one Displayed
    // event, so a delivery script for it affects both, while payment follows the script for
    // RevenuePaid.
    Soon([this, h, value] {
        RaiseAd(h, AdEvent::Displayed, [](const FullScreenContentEvents& ev) {
            if (ev.onOpened) ev.onOpened();
            if (ev.onImpression) ev.onImpression();
        });
        RaiseAd(h, AdEvent::RevenuePaid, [value](const FullScreenContentEvents& ev) {
            if (ev.onPaid) ev.onPaid(value);
        });
    });
}

// Does not close an overlay the ad has on screen; the presenter holds its own copy of what it
// shows.
void DirectAdNetworkSimulator::DestroyAd(DirectAdHandle ad) {
    ads_.erase(ad);
}

// Banner views.

DirectAdHandle DirectAdNetworkSimulator::CreateBannerView(const std::string& adUnitId,
                                                          BannerSize size,
                                                          AdViewPosition position) {
    // The new view is hidden and empty; it needs both LoadBanner and ShowBannerView before an
    // impression is paid, in either order.
    DirectAdHandle h = nextHandle_++;
    Banner b;
    b.adUnitId = adUnitId;
    b.size = size;
    b.position = position;
    banners_[h] = std::move(b);
    return h;
}

void DirectAdNetworkSimulator::SetBannerEvents(DirectAdHandle banner, BannerViewEvents events) {
    auto it = banners_.find(banner);
    if (it != banners_.end()) it->second.events = std::move(events);
}

void DirectAdNetworkSimulator::RaiseBanner(DirectAdHandle h, AdEvent event,
                                           std::function<void(const BannerViewEvents&)> call) {
    queue_.EmitToEntry(
        banners_, h, [this, event](const auto& b) { return Script(b.adUnitId, event); },
        std::move(call));
}

void DirectAdNetworkSimulator::LoadBanner(DirectAdHandle banner, const AdRequest& request) {
    auto it = banners_.find(banner);
    if (it == banners_.end()) {
        Log::Warning("Direct ad network: LoadBanner on a banner view that does not exist");
        return;
    }
    Banner& b = it->second;
    ++loadRequests_[b.adUnitId];
    lastRequests_[b.adUnitId] = request;
    auto c = request.extras.find("collapsible");
    // Decided anew by each request and applied at once, before the load finishes. A missing key or
    // another value makes the banner an ordinary one.
    b.collapsible = c != request.extras.end() && (c->second == "bottom" || c->second == "top");
    b.loading = true;
    // Marks this load as the newest of the view. If two loads get 5 and 6, the one holding 5 finds
    // 6 in the banner when its delay ends and drops out without an event.
    uint64_t gen = b.generation = nextGeneration_++;
    queue_.Post(fill_.DrawLoadDelay(b.adUnitId), [this, banner, gen] {
        auto bi = banners_.find(banner);
        if (bi == banners_.end() || bi->second.generation != gen) return;
        Banner& v = bi->second;
        v.loading = false;
        auto error = fill_.DrawLoadOutcome(v.adUnitId, initialized_);
        // A failed reload leaves loaded and response alone, so a creative from an earlier load
        // stays in place.
        if (error) {
            Log::Info("Direct ad network: banner " + v.adUnitId +
                      " failed to load: " + error->ToString());
            AdError e = *error;
            RaiseBanner(banner, AdEvent::LoadFailed, [e](const BannerViewEvents& ev) {
                if (ev.onLoadFailed) ev.onLoadFailed(e);
            });
            return;
        }
        v.loaded = true;
        v.expanded = false;
        // Each successful load may pay one impression of its own.
        v.impressionPaid = false;
        v.response = DrawResponse();
        RaiseBanner(banner, AdEvent::Loaded, [](const BannerViewEvents& ev) {
            if (ev.onLoaded) ev.onLoaded();
        });
        // A hidden banner leaves this to ShowBannerView.
        if (v.visible) PayBannerImpression(banner, v);
    });
}

void DirectAdNetworkSimulator::PayBannerImpression(DirectAdHandle h, Banner& b) {
    // Set now and not when the events go out, so hiding and showing the banner in between cannot
    // pay twice. Callers check that the banner is visible and loaded.
    b.impressionPaid = true;
    AdValue value = DrawValue(AdFormat::Banner);
    Soon([this, h, value] {
        RaiseBanner(h, AdEvent::Displayed, [](const BannerViewEvents& ev) {
            if (ev.onImpression) ev.onImpression();
        });
        RaiseBanner(h, AdEvent::RevenuePaid, [value](const BannerViewEvents& ev) {
            if (ev.onPaid) ev.onPaid(value);
        });
    });
}

void DirectAdNetworkSimulator::ShowBannerView(DirectAdHandle banner) {
    auto it = banners_.find(banner);
    if (it == banners_.end()) return;
    it->second.visible = true;
    if (it->second.loaded && !it->second.impressionPaid) PayBannerImpression(banner, it->second);
}

void DirectAdNetworkSimulator::HideBannerView(DirectAdHandle banner) {
    auto it = banners_.find(banner);
    if (it != banners_.end()) it->second.visible = false;
}

void DirectAdNetworkSimulator::DestroyBannerView(DirectAdHandle banner) {
    banners_.erase(banner);
}

// Both kinds of handle come from one counter, so a handle matches at most one map. A banner has no
// response until its first successful load; unknown handles give an empty one too.
AdResponseInfo DirectAdNetworkSimulator::GetResponseInfo(DirectAdHandle ad) const {
    if (auto it = ads_.find(ad); it != ads_.end()) return it->second.response;
    if (auto it = banners_.find(ad); it != banners_.end() && it->second.loaded)
        return it->second.response;
    return {};
}

bool DirectAdNetworkSimulator::ExpandBanner(DirectAdHandle banner) {
    auto it = banners_.find(banner);
    if (it == banners_.end()) return false;
    Banner& b = it->second;
    if (!b.visible || !b.loaded || !b.collapsible || b.expanded) return false;
    b.expanded = true;
    // Opening goes out as a Displayed event, so a unit's script for Displayed affects it as well
    // as the impression.
    Soon([this, banner] {
        RaiseBanner(banner, AdEvent::Displayed, [](const BannerViewEvents& ev) {
            if (ev.onFullScreenOpened) ev.onFullScreenOpened();
        });
    });
    return true;
}

// Visibility is not required, so a banner hidden while expanded can still be collapsed.
bool DirectAdNetworkSimulator::CollapseBanner(DirectAdHandle banner) {
    auto it = banners_.find(banner);
    if (it == banners_.end() || !it->second.expanded) return false;
    it->second.expanded = false;
    Soon([this, banner] {
        RaiseBanner(banner, AdEvent::Hidden, [](const BannerViewEvents& ev) {
            if (ev.onFullScreenClosed) ev.onFullScreenClosed();
        });
    });
    return true;
}

bool DirectAdNetworkSimulator::ClickBanner(DirectAdHandle banner) {
    auto it = banners_.find(banner);
    if (it == banners_.end() || !it->second.visible || !it->second.loaded) return false;
    Soon([this, banner] {
        RaiseBanner(banner, AdEvent::Clicked, [](const BannerViewEvents& ev) {
            if (ev.onClicked) ev.onClicked();
        });
    });
    return true;
}

// Returns a snapshot in order of creation, hidden and empty views included; the drawing code has
// to check the flags.
std::vector<AdViewState> DirectAdNetworkSimulator::BannerViews() const {
    std::vector<AdViewState> out;
    float d = config_.screenDensity;
    for (const auto& [h, b] : banners_) {
        AdViewState s;
        s.format = AdFormat::Banner;
        s.adUnitId = b.adUnitId;
        s.visible = b.visible;
        s.loaded = b.loaded;
        s.collapsible = b.collapsible;
        s.expanded = b.expanded;
        // An expanded collapsible banner grows to a large creative above its anchor.
        float heightDp = b.expanded ? std::max(250.f, b.size.heightDp * 5.f) : b.size.heightDp;
        // Sizes go from dp to pixels: at density 2.625 a 320x50 banner is 840 x 131.25, and
        // expanded it is 250 dp or 656.25 high. A 90 dp banner expands to 450 dp.
        s.rect = AdViewCanvasRect(b.position, b.size.widthDp * d, heightDp * d);
        s.background = Color::Black();
        out.push_back(std::move(s));
    }
    return out;
}

int DirectAdNetworkSimulator::LoadRequestCount(const std::string& adUnitId) const {
    // find() is used because operator[] would insert an entry and cannot be called in a const
    // method.
    auto it = loadRequests_.find(adUnitId);
    return it == loadRequests_.end() ? 0 : it->second;
}

std::optional<AdRequest> DirectAdNetworkSimulator::LastRequest(const std::string& adUnitId) const {
    auto it = lastRequests_.find(adUnitId);
    if (it == lastRequests_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
