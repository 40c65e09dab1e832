/*
 * Builds, owns and drives the process-wide set of platform services. The constructor derives seeds
 * for the ad simulators, fills in settings the caller left open and creates the services; the
 * setters later swap single ones. Update advances the services and then pumps the dispatcher,
 * called by hand or through the hook that AttachToEngine puts on the engine. Overlay and the
 * full-screen ad actions find simulators by type, so a service swapped for another kind drops out
 * of them.
 */
#include "engine/platform/Platform.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Platform* g_platform = nullptr;

// The arithmetic wraps modulo 2^64, as unsigned types do. For one stream the steps are reversible,
// so two different seeds cannot give the same result. Callers need a distinct stream number for
// each simulator, or two would get the same seed.
uint64_t Derive(uint64_t seed, uint64_t stream) {
    // splitmix64 step: neighbouring seeds give unrelated streams.
    uint64_t z = seed + stream * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

template <class T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> s) {
    assert(s && "Platform::Set*: pass an implementation (a simulator or a scripted fake)");
    // Destroys the previous implementation at once, so its destructor runs inside the Set call.
    slot = std::move(s);
}
}  // namespace

Platform::Platform(PlatformOptions o) {
    assert(!g_platform && "Only one engine::Platform may exist: destroy the previous one first");
    g_platform = this;

    // Declared ahead of the ad services in the class, so it is destroyed after them, and the hook
    // below can still reach it until they are gone.
    reachability_ = std::make_unique<ReachabilitySimulator>();
    // Ad loads look at whatever reachability service is current when they complete.
    auto reachable = [this] { return reachability_->IsReachable(); };

    // The seed in the options is overwritten, while a networkReachable hook from the caller is
    // kept. The same holds for the other two ad configs.
    o.adMediation.fill.seed = Derive(o.seed, 1);
    if (!o.adMediation.fill.networkReachable) o.adMediation.fill.networkReachable = reachable;
    o.directAds.fill.seed = Derive(o.seed, 2);
    if (!o.directAds.fill.networkReachable) o.directAds.fill.networkReachable = reachable;
    o.nativeAds.fill.seed = Derive(o.seed, 3);
    if (!o.nativeAds.fill.networkReachable) o.nativeAds.fill.networkReachable = reachable;

    adMediation_ = std::make_unique<AdMediationSimulator>(o.adMediation);
    directAds_ = std::make_unique<DirectAdNetworkSimulator>(o.directAds);
    nativeAds_ = std::make_unique<NativeAdSimulator>(o.nativeAds);
    if (o.consent.statePath.empty() && !o.dataDir.empty())
        o.consent.statePath = o.dataDir + "/consent.json";
    consent_ = std::make_unique<ConsentSimulator>(o.consent);
    analytics_ = std::make_unique<AnalyticsSimulator>(o.dataDir);
    attribution_ = std::make_unique<AttributionSimulator>(o.dataDir);
    remoteConfig_ = std::make_unique<RemoteConfigSimulator>(o.remoteConfig);
    notifications_ = std::make_unique<NotificationsSimulator>(o.dataDir, o.notifications);
    review_ = std::make_unique<ReviewServiceSimulator>(o.review);
    storePage_ = std::make_unique<StorePageSimulator>();
    toast_ = std::make_unique<ToastSimulator>();
    systemSettings_ = std::make_unique<SystemSettingsSimulator>();
    vibration_ = std::make_unique<VibrationSimulator>();
}

Platform::~Platform() {
    // The engine's hook captures this, so it has to go before the object does. The services are
    // destroyed after this body, when Get no longer finds the platform.
    DetachFromEngine();
    g_platform = nullptr;
}

Platform& Platform::Get() {
    if (!g_platform) {
        // Checked in every build: carrying on would dereference nothing.
        constexpr const char* kFix =
            "No engine::Platform: create one before using platform services (the app does it "
            "at start-up, a test fixture in SetUp)";
        Log::Error(kFix);
        std::fprintf(stderr, "%s\n", kFix);
        std::abort();
    }
    return *g_platform;
}

bool Platform::Exists() {
    return g_platform != nullptr;
}

// Update and Find both walk this list, so a service left out would neither advance nor be found.
std::vector<IPlatformService*> Platform::Services() {
    // Reachability first, so that everything else sees this frame's state.
    return {reachability_.get(),   adMediation_.get(), directAds_.get(),   nativeAds_.get(),
            consent_.get(),        analytics_.get(),   attribution_.get(), remoteConfig_.get(),
            notifications_.get(),  review_.get(),      storePage_.get(),   toast_.get(),
            systemSettings_.get(), vibration_.get()};
}

void Platform::Update() {
    for (IPlatformService* s : Services()) s->Update();
    dispatcher_.Pump();
}

void Platform::AttachToEngine(Engine& engine) {
    // Without this a second call would leave two hooks, and Update would run twice per frame.
    DetachFromEngine();
    engine_ = &engine;
    hookId_ = engine.AddInputHook([this] { Update(); });
}

void Platform::DetachFromEngine() {
    // Compares addresses before touching engine_, since that engine may have been destroyed or
    // replaced. Clearing the fields makes a second call do nothing.
    if (engine_ && Engine::Exists() && &Engine::Instance() == engine_) engine_->RemoveHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

void Platform::SetAdMediation(std::unique_ptr<IAdMediation> s) {
    Replace(adMediation_, std::move(s));
}
void Platform::SetDirectAds(std::unique_ptr<IDirectAdNetwork> s) {
    Replace(directAds_, std::move(s));
}
void Platform::SetNativeAds(std::unique_ptr<INativeAdSource> s) {
    Replace(nativeAds_, std::move(s));
}
void Platform::SetConsent(std::unique_ptr<IConsent> s) {
    Replace(consent_, std::move(s));
}
void Platform::SetAnalytics(std::unique_ptr<IAnalytics> s) {
    Replace(analytics_, std::move(s));
}
void Platform::SetAttribution(std::unique_ptr<IAttribution> s) {
    Replace(attribution_, std::move(s));
}
void Platform::SetRemoteConfig(std::unique_ptr<IRemoteConfig> s) {
    Replace(remoteConfig_, std::move(s));
}
void Platform::SetNotifications(std::unique_ptr<INotifications> s) {
    Replace(notifications_, std::move(s));
}
void Platform::SetReview(std::unique_ptr<IReviewService> s) {
    Replace(review_, std::move(s));
}
void Platform::SetStorePage(std::unique_ptr<IStorePage> s) {
    Replace(storePage_, std::move(s));
}
void Platform::SetToast(std::unique_ptr<IToast> s) {
    Replace(toast_, std::move(s));
}
void Platform::SetReachability(std::unique_ptr<IReachability> s) {
    Replace(reachability_, std::move(s));
}
void Platform::SetSystemSettings(std::unique_ptr<ISystemSettings> s) {
    Replace(systemSettings_, std::move(s));
}
void Platform::SetVibration(std::unique_ptr<IVibration> s) {
    Replace(vibration_, std::move(s));
}

PlatformOverlay Platform::Overlay() {
    PlatformOverlay o;
    if (auto* m = Find<AdMediationSimulator>()) {
        o.fullScreenAd = m->Overlay();
        for (auto& v : m->AdViews())
            if (v.visible && v.loaded) o.adViews.push_back(std::move(v));
    }
    if (auto* d = Find<DirectAdNetworkSimulator>()) {
        // Only one full-screen ad is reported, and ad mediation has precedence over direct ads;
        // visible banners of both are collected.
        if (!o.fullScreenAd) o.fullScreenAd = d->Overlay();
        for (auto& v : d->BannerViews())
            if (v.visible && v.loaded) o.adViews.push_back(std::move(v));
    }
    if (auto* t = Find<ToastSimulator>()) o.toast = t->Current();
    if (auto* v = Find<VibrationSimulator>()) o.vibration = v->CurrentPulse();
    if (auto* c = Find<ConsentSimulator>()) o.consentFormVisible = c->FormVisible();
    return o;
}

// Asks the simulators in the same order as Overlay, so the action reaches the ad that is drawn.
// Once mediation shows one its result is final, and direct ads are not tried.
bool Platform::CloseFullScreenAd() {
    if (auto* m = Find<AdMediationSimulator>(); m && m->Overlay()) return m->Close();
    if (auto* d = Find<DirectAdNetworkSimulator>(); d && d->Overlay()) return d->Close();
    return false;
}

bool Platform::ClickFullScreenAd() {
    if (auto* m = Find<AdMediationSimulator>(); m && m->Overlay()) return m->Click();
    if (auto* d = Find<DirectAdNetworkSimulator>(); d && d->Overlay()) return d->Click();
    return false;
}

}  // namespace engine
