/*
 * Simulates an ad mediation SDK with full-screen ads and banner or MREC views. A load posts a
 * delayed callback on queue_, which settles the outcome through fill_ and raises an event to the
 * listeners of that format. Showing a full-screen ad passes control to presenter_, whose hooks
 * turn reward, click and close into further events. Each started load stamps its unit or view from
 * the shared nextGeneration_, so an overtaken callback can tell that it is stale. Update drives
 * the queue, the presenter and the timed view refreshes, so it has to be called repeatedly.
 */
#include "engine/platform/AdMediationSimulator.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kBannerHeightDp = 50, kBannerWidthDp = 320;
constexpr float kMRecWidthDp = 300, kMRecHeightDp = 250;

std::string FormatWord(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded ad";
        case AdFormat::AppOpen:
            return "app-open ad";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::Native:
            return "native ad";
    }
    return "ad";
}
}  // namespace

// config_ must be declared before fill_, because members are initialised in declaration order and
// fill_ reads config_.fill.
AdMediationSimulator::AdMediationSimulator(AdMediationSimulatorConfig config)
    : config_(std::move(config)), fill_(config_.fill) {}

void AdMediationSimulator::Update() {
    queue_.Update();
    presenter_.Update();
    if (config_.adViewRefreshSeconds <= 0) return;
    // The small allowance absorbs floating-point rounding, so a refresh due right now is not put
    // off to the next Update.
    double now = SimCallbackQueue::Now() + 1e-9;
    std::vector<std::pair<AdFormat, std::string>> due;
    // Due keys are collected first so that views_ is not being walked while LoadView works on it.
    // Hidden views and views with a load in flight are passed over.
    for (auto& [key, view] : views_)
        if (view.visible && view.loaded && !view.loading && view.nextRefreshAt >= 0 &&
            now >= view.nextRefreshAt)
            due.push_back(key);
    for (auto& [format, id] : due) LoadView(format, id);
}

void AdMediationSimulator::Initialize(const std::string& sdkKey,
                                      std::function<void()> onInitialized) {
    if (sdkKey.empty()) {
        Log::Error("Ad mediation: no SDK key configured; the SDK stays uninitialised");
        return;
    }
    // The newest callback replaces the previous one, so calling again while initialisation is
    // pending notifies only the latest caller.
    onInitialized_ = std::move(onInitialized);
    if (initialized_) {
        // An initialised SDK still answers a new caller, without repeating the start-up delay. The
        // lambda reads onInitialized_ when it runs, not the value at this point.
        Soon([this] {
            if (onInitialized_) queue_.Emit(onInitialized_, fill_.config().delivery);
        });
        return;
    }
    // A completion is already posted and will pick up the callback stored above, so a second one
    // is not needed.
    if (initPending_) return;
    initPending_ = true;
    queue_.Post(config_.initDelaySeconds, [this] { CompleteInitialization(); });
}

void AdMediationSimulator::CompleteInitialization() {
    if (initialized_) return;
    initialized_ = true;
    initPending_ = false;
    Log::Info("Ad mediation simulator initialised");
    if (onInitialized_) queue_.Emit(onInitialized_, fill_.config().delivery);
}

int AdMediationSimulator::AddListener(AdFormat format, AdMediationListener listener) {
    // Ids count up and are not handed out again, so a stale id cannot remove a newer listener.
    int id = nextListenerId_++;
    listeners_.push_back({id, {format, std::move(listener)}});
    return id;
}

void AdMediationSimulator::RemoveListener(int listenerId) {
    // Calls already handed to the queue hold their own copies of the callbacks, so removal does
    // not withdraw them.
    std::erase_if(listeners_, [listenerId](const auto& e) { return e.first == listenerId; });
}

AdInfo AdMediationSimulator::InfoFor(AdFormat format, const std::string& adUnitId,
                                     const std::string& placement, const std::string& network,
                                     double revenue) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = format;
    info.networkName = network;
    info.placement = placement;
    info.revenue = revenue;
    // A negative revenue marks an unknown amount, so its precision is reported as undefined.
    info.revenuePrecision = revenue >= 0 ? config_.revenuePrecision : "undefined";
    return info;
}

void AdMediationSimulator::Raise(AdEvent event, AdFormat format, const AdInfo& info,
                                 const AdError& error) {
    // Recorded when the event is raised, with or without listeners. The time is therefore that of
    // the raise, which delivery settings may separate from the listener's call.
    history_.push_back({event, format, info.adUnitId, info.placement, SimCallbackQueue::Now()});
    // Callbacks and their arguments are copied into closures, so delivery does not depend on
    // listeners_ staying unchanged until then.
    std::vector<std::function<void()>> calls;
    AdReward reward = config_.reward;
    for (const auto& [id, entry] : listeners_) {
        if (entry.first != format) continue;
        const AdMediationListener& l = entry.second;
        switch (event) {
            case AdEvent::Loaded:
                if (l.onLoaded) calls.push_back([f = l.onLoaded, info] { f(info); });
                break;
            case AdEvent::LoadFailed:
                if (l.onLoadFailed)
                    calls.push_back([f = l.onLoadFailed, info, error] { f(info.adUnitId, error); });
                break;
            case AdEvent::Displayed:
                if (l.onDisplayed) calls.push_back([f = l.onDisplayed, info] { f(info); });
                break;
            case AdEvent::DisplayFailed:
                if (l.onDisplayFailed)
                    calls.push_back([f = l.onDisplayFailed, info, error] { f(info, error); });
                break;
            case AdEvent::Clicked:
                if (l.onClicked) calls.push_back([f = l.onClicked, info] { f(info); });
                break;
            case AdEvent::Hidden:
                if (l.onHidden) calls.push_back([f = l.onHidden, info] { f(info); });
                break;
            case AdEvent::RevenuePaid:
                if (l.onRevenuePaid) calls.push_back([f = l.onRevenuePaid, info] { f(info); });
                break;
            case AdEvent::RewardReceived:
                if (l.onRewardReceived)
                    calls.push_back([f = l.onRewardReceived, info, reward] { f(info, reward); });
                break;
        }
    }
    if (calls.empty()) return;
    // All callbacks for one event travel in a single Emit, so they share one delivery setting and
    // run in the order the listeners were added.
    queue_.Emit(
        [calls = std::move(calls)] {
            for (const auto& c : calls) c();
        },
        fill_.DeliveryFor(info.adUnitId, event));
}

void AdMediationSimulator::RaiseLoadFailed(AdFormat format, const std::string& adUnitId,
                                           const AdError& error) {
    Log::Info("Ad mediation: " + FormatWord(format) + " " + adUnitId +
              " failed to load: " + error.ToString());
    // The network name stays blank because no network served the load.
    Raise(AdEvent::LoadFailed, format, InfoFor(format, adUnitId, "", ""), error);
}

// Full-screen formats.

void AdMediationSimulator::LoadFullScreen(AdFormat format, const std::string& adUnitId) {
    // Counted before the state check, so requests that are then ignored count too.
    ++loadRequests_[adUnitId];
    auto key = std::make_pair(format, adUnitId);
    FullScreenUnit& unit = units_[key];
    unit.format = format;
    // Only an idle unit starts a load. A request in any other state is logged and dropped without
    // raising an event, so a caller must not wait for one.
    if (unit.state != UnitState::Idle) {
        Log::Info("Ad mediation: " + FormatWord(format) + " " + adUnitId +
                  " is already loading, loaded or showing");
        return;
    }
    unit.state = UnitState::Loading;
    // Ties the posted callback to this load. If the load takes 7 and MakeReady then stamps the
    // unit with 8, the callback sees 8 instead of 7 and leaves the ready ad alone.
    uint64_t gen = unit.generation = nextGeneration_++;
    queue_.Post(fill_.DrawLoadDelay(adUnitId), [this, key, gen] {
        auto it = units_.find(key);
        if (it == units_.end() || it->second.generation != gen ||
            it->second.state != UnitState::Loading)
            return;
        // The outcome is decided on completion, not on request, so a load started before
        // initialisation can still fill if the SDK is ready by now.
        auto error = fill_.DrawLoadOutcome(key.second, initialized_);
        if (error) {
            // Idle is set before the event is raised, so a listener that retries from its failure
            // callback is not refused.
            it->second.state = UnitState::Idle;
            RaiseLoadFailed(key.first, key.second, *error);
            return;
        }
        it->second.state = UnitState::Ready;
        it->second.networkName = fill_.DrawNetwork();
        Raise(AdEvent::Loaded, key.first,
              InfoFor(key.first, key.second, "", it->second.networkName));
    });
}

bool AdMediationSimulator::IsFullScreenReady(AdFormat format, const std::string& adUnitId) const {
    auto it = units_.find({format, adUnitId});
    return it != units_.end() && it->second.state == UnitState::Ready;
}

void AdMediationSimulator::MakeReady(AdFormat format, const std::string& adUnitId) {
    if (format == AdFormat::Banner || format == AdFormat::MRec) {
        // A view must already exist here: a missing one is only logged, whereas a full-screen unit
        // is created on demand below.
        if (AdView* v = FindView(format, adUnitId)) {
            v->generation = nextGeneration_++;  // drops a load in flight
            v->loading = false;
            v->loaded = true;
            v->impressionPaid = false;
            // Readiness is forced but the network is still drawn, which can shift the shared
            // generator for later loads.
            v->networkName = fill_.DrawNetwork();
            auto info = InfoFor(format, adUnitId, "", v->networkName);
            Soon([this, format, info] { Raise(AdEvent::Loaded, format, info); });
            // A visible view earns its impression at once; a hidden one is paid when
            // SetViewVisible first shows it.
            if (v->visible) PayViewImpression(adUnitId, *v);
        }
        return;
    }
    FullScreenUnit& unit = units_[{format, adUnitId}];
    // An ad on screen keeps its state, since marking it Ready would disagree with the running
    // presenter and stop onClosed from returning the unit to Idle.
    if (unit.state == UnitState::Showing) return;
    unit.format = format;
    unit.generation = nextGeneration_++;
    unit.state = UnitState::Ready;
    unit.networkName = fill_.DrawNetwork();
    auto info = InfoFor(format, adUnitId, "", unit.networkName);
    Soon([this, format, info] { Raise(AdEvent::Loaded, format, info); });
}

void AdMediationSimulator::ShowFullScreen(AdFormat format, const std::string& adUnitId,
                                          const std::string& placement) {
    auto key = std::make_pair(format, adUnitId);
    auto it = units_.find(key);
    std::string network = it != units_.end() ? it->second.networkName : "";
    AdInfo info = InfoFor(format, adUnitId, placement, network);
    // Borrows the locals by reference because it runs only within this call. The lambda passed to
    // Soon takes copies, since it may run after they are gone.
    auto fail = [&](AdErrorCode code) {
        AdError error = AdFillModel::MakeError(code);
        Log::Info("Ad mediation: " + FormatWord(format) + " " + adUnitId +
                  " failed to display: " + error.ToString());
        Soon([this, format, info, error] { Raise(AdEvent::DisplayFailed, format, info, error); });
    };
    // This refusal and the next leave the unit's state alone, so an ad blocked by another one on
    // screen stays Ready for a later attempt.
    if (it == units_.end() || it->second.state != UnitState::Ready) {
        fail(AdErrorCode::AdNotReady);
        return;
    }
    if (presenter_.IsShowing()) {
        fail(AdErrorCode::FullscreenAlreadyShowing);
        return;
    }
    const AdUnitScript* script = fill_.UnitScript(adUnitId);
    if (script && script->failDisplay) {
        it->second.state = UnitState::Idle;  // the ad is used up either way
        fail(AdErrorCode::DisplayFailed);
        return;
    }
    FullScreenUnit& unit = it->second;
    unit.state = UnitState::Showing;
    // Drawn once per showing. Rebuilding info with it gives the display, revenue, click, reward
    // and close events the same amount.
    unit.revenue = fill_.DrawRevenue(format);
    info = InfoFor(format, adUnitId, placement, unit.networkName, unit.revenue);

    FullScreenAdPresenter::Spec spec;
    spec.format = format;
    spec.adUnitId = adUnitId;
    spec.placement = placement;
    spec.networkName = unit.networkName;
    spec.title = "Simulated " + FormatWord(format);
    spec.rewarded = format == AdFormat::Rewarded;
    // Any format other than interstitial or rewarded takes the app-open closing time.
    spec.closeAfterSeconds = format == AdFormat::Interstitial
                                 ? config_.interstitialCloseAfterSeconds
                             : format == AdFormat::Rewarded ? config_.rewardedCloseAfterSeconds
                                                            : config_.appOpenCloseAfterSeconds;
    spec.rewardAfterSeconds = config_.rewardedVideoSeconds;
    spec.autoCloseAfterSeconds = config_.autoCloseAfterSeconds;

    FullScreenAdPresenter::Hooks hooks;
    // Copied so that both hooks follow the same choice for the whole showing. If each read the
    // config, a change while the ad is up could grant the reward twice or not at all.
    bool rewardAfterClose = config_.rewardAfterClose;
    hooks.onRewardEarned = [this, format, info, rewardAfterClose] {
        if (!rewardAfterClose)
            Soon([this, format, info] { Raise(AdEvent::RewardReceived, format, info); });
    };
    hooks.onClicked = [this, format, info] {
        Soon([this, format, info] { Raise(AdEvent::Clicked, format, info); });
    };
    hooks.onClosed = [this, key, info, rewardAfterClose](bool rewardEarned) {
        auto u = units_.find(key);
        // The unit turns Idle before Hidden is raised, so a listener can request the next load
        // straight from that event. The ad is spent, and a fresh load is needed before another
        // show.
        if (u != units_.end() && u->second.state == UnitState::Showing)
            u->second.state = UnitState::Idle;
        Log::Info("Ad mediation: " + FormatWord(key.first) + " " + key.second + " closed");
        // Posted ahead of the late reward, so that rewardAfterClose puts the close first.
        Soon([this, key, info] { Raise(AdEvent::Hidden, key.first, info); });
        if (rewardAfterClose && rewardEarned)
            Soon([this, key, info] { Raise(AdEvent::RewardReceived, key.first, info); });
    };
    presenter_.Start(std::move(spec), std::move(hooks));
    Log::Info("Ad mediation: showing " + FormatWord(format) + " " + adUnitId + " at placement \"" +
              placement + "\"");
    // One callback raises both events, which fixes their order in the history. Each still uses its
    // own delivery setting, so listeners may receive them at different times.
    Soon([this, format, info] {
        Raise(AdEvent::Displayed, format, info);
        Raise(AdEvent::RevenuePaid, format, info);
    });
}

// This and the other per-format methods only fix the format. Units are keyed by format and id, so
// one id used under two formats has two independent states.
void AdMediationSimulator::LoadInterstitial(const std::string& adUnitId) {
    LoadFullScreen(AdFormat::Interstitial, adUnitId);
}
bool AdMediationSimulator::IsInterstitialReady(const std::string& adUnitId) const {
    return IsFullScreenReady(AdFormat::Interstitial, adUnitId);
}
void AdMediationSimulator::ShowInterstitial(const std::string& adUnitId,
                                            const std::string& placement) {
    ShowFullScreen(AdFormat::Interstitial, adUnitId, placement);
}
void AdMediationSimulator::LoadRewardedAd(const std::string& adUnitId) {
    LoadFullScreen(AdFormat::Rewarded, adUnitId);
}
bool AdMediationSimulator::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsFullScreenReady(AdFormat::Rewarded, adUnitId);
}
void AdMediationSimulator::ShowRewardedAd(const std::string& adUnitId,
                                          const std::string& placement) {
    ShowFullScreen(AdFormat::Rewarded, adUnitId, placement);
}
void AdMediationSimulator::LoadAppOpenAd(const std::string& adUnitId) {
    LoadFullScreen(AdFormat::AppOpen, adUnitId);
}
bool AdMediationSimulator::IsAppOpenAdReady(const std::string& adUnitId) const {
    return IsFullScreenReady(AdFormat::AppOpen, adUnitId);
}
void AdMediationSimulator::ShowAppOpenAd(const std::string& adUnitId,
                                         const std::string& placement) {
    ShowFullScreen(AdFormat::AppOpen, adUnitId, placement);
}

// Ad views.

AdMediationSimulator::AdView* AdMediationSimulator::FindView(AdFormat format,
                                                             const std::string& adUnitId) {
    // A view that was not created, or has been destroyed, is logged and gives null; callers must
    // check before using the result.
    auto it = views_.find({format, adUnitId});
    if (it == views_.end()) {
        Log::Warning("Ad mediation: no " + FormatWord(format) + " " + adUnitId +
                     " has been created");
        return nullptr;
    }
    return &it->second;
}

void AdMediationSimulator::CreateView(AdFormat format, const std::string& adUnitId,
                                      AdViewPosition position) {
    AdView view;
    view.format = format;
    view.position = position;
    // Creating the same format and id again discards the old view with its settings and
    // visibility. LoadView then stamps a new number, so a load pending for the old view is
    // ignored.
    views_[{format, adUnitId}] = view;
    LoadView(format, adUnitId);
}

void AdMediationSimulator::LoadView(AdFormat format, const std::string& adUnitId) {
    ++loadRequests_[adUnitId];
    auto key = std::make_pair(format, adUnitId);
    // The view should already be in the map: operator[] would add a missing one without the format
    // that CreateView sets.
    AdView& view = views_[key];
    view.loading = true;
    // Unlike a full-screen load, there is no state check: a new load simply overtakes the one in
    // flight, whose callback then finds a different number.
    uint64_t gen = view.generation = nextGeneration_++;
    queue_.Post(fill_.DrawLoadDelay(adUnitId), [this, key, gen] {
        auto it = views_.find(key);
        if (it == views_.end() || it->second.generation != gen) return;
        AdView& v = it->second;
        v.loading = false;
        // Scheduled before the outcome is known, so a failed refresh is tried again one interval
        // later: at time 100 with an interval of 30, the next is due at 130. With refresh off, -1
        // means none. Update also requires a loaded view, so a failed first load is not repeated
        // by the timer.
        v.nextRefreshAt = config_.adViewRefreshSeconds > 0
                              ? SimCallbackQueue::Now() + config_.adViewRefreshSeconds
                              : -1;
        auto error = fill_.DrawLoadOutcome(key.second, initialized_);
        if (error) {
            // A failed refresh keeps showing the previous ad, as real ad views do.
            RaiseLoadFailed(key.first, key.second, *error);
            return;
        }
        v.loaded = true;
        // Each new ad earns its own impression: below if the view is visible, otherwise when it is
        // next shown.
        v.impressionPaid = false;
        v.networkName = fill_.DrawNetwork();
        Raise(AdEvent::Loaded, key.first, InfoFor(key.first, key.second, "", v.networkName));
        if (v.visible) PayViewImpression(key.second, v);
    });
}

void AdMediationSimulator::PayViewImpression(const std::string& adUnitId, AdView& view) {
    // Marks the current ad as paid, so hiding and showing it again does not earn a second
    // impression.
    view.impressionPaid = true;
    AdInfo info =
        InfoFor(view.format, adUnitId, "", view.networkName, fill_.DrawRevenue(view.format));
    // Copied because the view may be destroyed before the callback runs.
    AdFormat format = view.format;
    Soon([this, format, info] { Raise(AdEvent::RevenuePaid, format, info); });
}

void AdMediationSimulator::SetViewVisible(AdFormat format, const std::string& adUnitId,
                                          bool visible) {
    AdView* v = FindView(format, adUnitId);
    if (!v) return;
    bool wasVisible = v->visible;
    v->visible = visible;
    // Only a change from hidden to shown counts, so repeated show calls neither pay nor restart
    // the timer. If nothing has loaded yet, visibility is merely stored and the load callback pays
    // when an ad arrives.
    if (visible && !wasVisible && v->loaded) {
        if (!v->impressionPaid) PayViewImpression(adUnitId, *v);
        // Restarts the interval, so a refresh that fell due while hidden does not fire at once.
        // Due at 130 but shown at 200 with an interval of 30, the view next refreshes at 230.
        if (config_.adViewRefreshSeconds > 0)
            v->nextRefreshAt = SimCallbackQueue::Now() + config_.adViewRefreshSeconds;
    }
}

void AdMediationSimulator::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::Banner, adUnitId, position);
}
void AdMediationSimulator::SetBannerExtraParameter(const std::string& adUnitId,
                                                   const std::string& key,
                                                   const std::string& value) {
    if (AdView* v = FindView(AdFormat::Banner, adUnitId)) v->extras[key] = value;
}
void AdMediationSimulator::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (AdView* v = FindView(AdFormat::Banner, adUnitId)) v->background = color;
}
void AdMediationSimulator::SetBannerWidth(const std::string& adUnitId, float widthPixels) {
    if (AdView* v = FindView(AdFormat::Banner, adUnitId)) v->widthPx = widthPixels;
}
void AdMediationSimulator::UpdateBannerPosition(const std::string& adUnitId,
                                                AdViewPosition position) {
    if (AdView* v = FindView(AdFormat::Banner, adUnitId)) {
        v->position = position;
        // Cancels custom coordinates, which would otherwise take precedence over the named
        // position in AdViews.
        v->customPosition = false;
    }
}
void AdMediationSimulator::ShowBanner(const std::string& adUnitId) {
    SetViewVisible(AdFormat::Banner, adUnitId, true);
}
void AdMediationSimulator::HideBanner(const std::string& adUnitId) {
    SetViewVisible(AdFormat::Banner, adUnitId, false);
}
void AdMediationSimulator::DestroyBanner(const std::string& adUnitId) {
    // An unknown id is ignored without the warning that FindView gives. A load still pending finds
    // no view and ends quietly.
    views_.erase({AdFormat::Banner, adUnitId});
}
void AdMediationSimulator::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::MRec, adUnitId, position);
}
void AdMediationSimulator::UpdateMRecPosition(const std::string& adUnitId,
                                              AdViewPosition position) {
    if (AdView* v = FindView(AdFormat::MRec, adUnitId)) {
        v->position = position;
        v->customPosition = false;
    }
}
void AdMediationSimulator::UpdateMRecPosition(const std::string& adUnitId, float xDp, float yDp) {
    if (AdView* v = FindView(AdFormat::MRec, adUnitId)) {
        // Coordinates stay in dp and are scaled by the screen density in AdViews.
        v->customPosition = true;
        v->xDp = xDp;
        v->yDp = yDp;
    }
}
void AdMediationSimulator::ShowMRec(const std::string& adUnitId) {
    SetViewVisible(AdFormat::MRec, adUnitId, true);
}
void AdMediationSimulator::HideMRec(const std::string& adUnitId) {
    SetViewVisible(AdFormat::MRec, adUnitId, false);
}
void AdMediationSimulator::DestroyMRec(const std::string& adUnitId) {
    views_.erase({AdFormat::MRec, adUnitId});
}

std::vector<AdViewState> AdMediationSimulator::AdViews() const {
    std::vector<AdViewState> out;
    float d = config_.screenDensity;
    // Hidden and unloaded views are listed as well, so callers must look at the two flags before
    // drawing.
    for (const auto& [key, v] : views_) {
        AdViewState s;
        s.format = v.format;
        s.adUnitId = key.second;
        s.visible = v.visible;
        s.loaded = v.loaded;
        s.background = v.background;
        bool mrec = v.format == AdFormat::MRec;
        // A banner width set by the caller is already in pixels and is not scaled; a negative one
        // selects the default. At density 2, a default banner is 640 by 100 pixels and an MREC 600
        // by 500.
        float w = mrec ? kMRecWidthDp * d : (v.widthPx >= 0 ? v.widthPx : kBannerWidthDp * d);
        float h = (mrec ? kMRecHeightDp : kBannerHeightDp) * d;
        s.rect = v.customPosition ? AdViewCanvasRectAt(v.xDp * d, v.yDp * d, w, h)
                                  : AdViewCanvasRect(v.position, w, h);
        out.push_back(std::move(s));
    }
    return out;
}

bool AdMediationSimulator::ClickAdView(const std::string& adUnitId) {
    for (auto& [key, v] : views_) {
        // Only the id is matched, so if a banner and an MREC share it, the first visible and
        // loaded one takes the click and the search ends.
        if (key.second != adUnitId || !v.visible || !v.loaded) continue;
        AdInfo info = InfoFor(v.format, adUnitId, "", v.networkName);
        AdFormat format = v.format;
        Soon([this, format, info] { Raise(AdEvent::Clicked, format, info); });
        return true;
    }
    return false;
}

int AdMediationSimulator::LoadRequestCount(const std::string& adUnitId) const {
    // The count is per id across formats and includes ignored full-screen requests and timed view
    // refreshes, but not MakeReady. An id that was not requested gives 0.
    auto it = loadRequests_.find(adUnitId);
    return it == loadRequests_.end() ? 0 : it->second;
}

std::string AdMediationSimulator::ExtraParameter(const std::string& adUnitId,
                                                 const std::string& key) const {
    // Searches views_ directly, so a missing banner gives no warning. An absent banner and an
    // unset key both return an empty string, which callers cannot tell apart.
    auto it = views_.find({AdFormat::Banner, adUnitId});
    if (it == views_.end()) return {};
    auto e = it->second.extras.find(key);
    return e == it->second.extras.end() ? std::string{} : e->second;
}

}  // namespace engine
