/*
 * Runs the direct network's interstitial and its collapsible bottom banner, and falls back to
 * AdsManager's banner when the latter can't be shown. An interstitial goes from LoadInterstitialAd
 * through ShowAdInter or ShowAdInterAsAOA to ShowNow, and ends in OnInterstitialDone, which
 * releases the caller and schedules the next load. doneAdsInterval and doneCollapInterval are
 * timed gates that limit how often each kind may appear. Banner requests meet in RequestBanner,
 * whose callbacks decide whether this banner or the mediation one stays visible.
 */
#include "game/services/ads/GoogleMobileAdsManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {

namespace {
// The direct network's code in attribution revenue reports.
constexpr const char* kDirectNetworkCode = "admob_sdk";
constexpr float kShowDelay = 1.5f;
constexpr float kReloadAfterShow = 0.5f;

// Takes a pointer to member so that one helper can read whichever integer setting the caller
// names.
int RemoteInt(int RemoteConfigControl::*field, int fallback) {
    // without the remote settings component the built-in default applies
    if (RemoteConfigControl* rc = RemoteConfigControl::instance.Get()) return rc->*field;
    return fallback;
}
}  // namespace

void GoogleMobileAdsManager::Awake() {
    // the first manager to wake keeps the role; none yet is the usual case
    if (GoogleMobileAdsManager* other = instance.Get(); other && other != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    engine::IDirectAdNetwork* sdk = Sdk();
    if (!sdk) return;
    sdk->SetRaiseEventsOnMainThread(true);
    sdk->Initialize([] { engine::Log::Error("=== Direct ad network initialised"); });
    // The first load doesn't wait for the Initialize callback, which only logs. Debug mode skips
    // it, so no interstitial is ready unless something else calls LoadInterstitialAd.
    if (!isDebug) LoadInterstitialAd();
}

void GoogleMobileAdsManager::OnDestroy() {
    // A duplicate that destroyed itself in Awake must leave the surviving manager registered.
    if (instance.Get() == this) instance.Reset();
}

// Gives null while no platform exists, so callers have to test the result before using it.
engine::IDirectAdNetwork* GoogleMobileAdsManager::Sdk() const {
    return engine::Platform::Exists() ? &engine::Platform::Get().directAds() : nullptr;
}

// The show delay, the watchdog and the intervals ask for real time, while the retry and the reload
// after a show keep the default.
void GoogleMobileAdsManager::After(float seconds, std::function<void()> fn, bool realtime) {
    StartRoutine(engine::CallAfter(seconds, std::move(fn), realtime));
}

std::function<void()> GoogleMobileAdsManager::OnMain(
    std::function<void(GoogleMobileAdsManager&)> fn) {
    engine::Ref<GoogleMobileAdsManager> self(this);
    return [self, fn = std::move(fn)] {
        engine::Platform::Get().dispatcher().Enqueue([self, fn] {
            // the manager may be gone before the platform's reply is delivered
            if (GoogleMobileAdsManager* m = self.Get()) fn(*m);
        });
    };
}

// Closes the gate at once and opens it when the time is up. The flag is captured by reference, so
// it must be a member of this manager and not a local variable.
void GoogleMobileAdsManager::StartInterval(bool& flag, int seconds) {
    flag = false;
    After(
        static_cast<float>(seconds), [&flag] { flag = true; }, true);
}

// ---- fallback interstitial -----------------------------------------------------------------

void GoogleMobileAdsManager::LoadInterstitialAd() {
    engine::IDirectAdNetwork* sdk = Sdk();
    // interstitialLoading_ is cleared only in the queued reply below, so calls made in between are
    // dropped.
    if (!sdk || InterAdUnitId.empty() || interstitialLoading_) return;
    // The previous handle is released before the new request, so the manager holds at most one
    // interstitial. Until the reply arrives, ShowAdInter reports that none is ready.
    if (interstitialAd != engine::kNoDirectAd) {
        sdk->DestroyAd(interstitialAd);
        interstitialAd = engine::kNoDirectAd;
    }
    engine::AdRequest request;
    request.keywords.push_back(requestKeyword);
    engine::Ref<GoogleMobileAdsManager> self(this);
    interstitialLoading_ = true;
    sdk->LoadInterstitial(
        InterAdUnitId, request,
        [self](engine::DirectAdHandle ad, const std::optional<engine::AdError>& error) {
            engine::Platform::Get().dispatcher().Enqueue([self, ad, error] {
                // the manager may be gone before the platform's reply is delivered
                GoogleMobileAdsManager* m = self.Get();
                if (!m) return;
                m->interstitialLoading_ = false;
                if (ad != engine::kNoDirectAd && !error) {
                    m->interstitialRetryAttempt = 0;
                    m->interstitialAd = ad;
                    engine::FullScreenContentEvents events;
                    // Closing and failing to show share one handler, since either way the game
                    // must go on and a new ad must be loaded.
                    events.onClosed =
                        m->OnMain([](GoogleMobileAdsManager& g) { g.OnInterstitialDone(); });
                    events.onFailedToShow = [done = events.onClosed](const engine::AdError&) {
                        done();
                    };
                    engine::Platform::Get().directAds().SetFullScreenEvents(ad, events);
                    return;
                }
                engine::Log::Error("interstitial ad failed to load an ad with error : " +
                                   (error ? error->ToString() : std::string("no ad")));
                // Raised before the delay is computed, so the first failure uses RetryDelay(1). A
                // successful load sets it back to 0.
                ++m->interstitialRetryAttempt;
                m->After(AdsManager::RetryDelay(m->interstitialRetryAttempt),
                         [m] { m->LoadInterstitialAd(); });
            });
        });
}

// Checks the gate and readiness now, but shows the ad only after kShowDelay. Each early return
// runs `action` itself, so the caller isn't left waiting.
void GoogleMobileAdsManager::ShowAdInter(std::function<void()> action) {
    if (!doneAdsInterval) {
        if (action) action();
        return;
    }
    engine::IDirectAdNetwork* sdk = Sdk();
    if (!sdk || interstitialAd == engine::kNoDirectAd || !sdk->CanShowAd(interstitialAd)) {
        engine::Log::Error("Interstitial ad is not ready yet.");
        if (action) action();
        return;
    }
    // From here several paths can end the wait, namely the refusal in ShowNow, the ad's close or
    // failure, and the watchdog, so the action is wrapped to run once.
    engine::OneShot<void()> guard(std::move(action));
    // The game keeps waiting for `action` during the delay.
    After(
        kShowDelay, [this, guard] { ShowNow(guard); }, true);
}

// Ignores the interval and the delay, but ShowNow still closes the gate, so this show holds back
// later ShowAdInter calls.
void GoogleMobileAdsManager::ShowAdInterAsAOA(std::function<void()> action) {
    engine::IDirectAdNetwork* sdk = Sdk();
    if (!sdk || interstitialAd == engine::kNoDirectAd || !sdk->CanShowAd(interstitialAd)) {
        engine::Log::Error("Interstitial ad is not ready yet.");
        if (action) action();
        return;
    }
    ShowNow(engine::OneShot<void()>(std::move(action)));
}

// Repeats the readiness checks because the state may have changed during the delay. If two
// requests come within 1.5 s, both find the gate open; the first fills actionFullAds here, and the
// second sees it filled and lets its caller continue without an ad.
void GoogleMobileAdsManager::ShowNow(engine::OneShot<void()> action) {
    engine::IDirectAdNetwork* sdk = Sdk();
    // The ad may have gone (or a second request got here first) while the game waited.
    if (!sdk || actionFullAds || interstitialAd == engine::kNoDirectAd ||
        !sdk->CanShowAd(interstitialAd)) {
        action();
        return;
    }
    // Stops AppOpenAdManager from adding its own ad if the application resumes while this one is
    // up. OnInterstitialDone lowers it again.
    AppOpenAdManager::ResumeFromAds = true;
    // The gate closes when the ad is shown, but the countdown starts only in OnInterstitialDone,
    // so viewing time doesn't count towards the interval.
    doneAdsInterval = false;
    actionFullAds = action;
    sdk->ShowAd(interstitialAd);
    After(
        AdsManager::kShowWatchdogSeconds,
        [this, action] {
            // The close or failure path has already released the caller, so finishing again would
            // only schedule a needless reload.
            if (action.HasRun()) return;
            engine::Log::Warning(
                "GoogleMobileAdsManager: the interstitial reported no close; "
                "the game continues");
            OnInterstitialDone();
        },
        true);
}

// Reached from the close, the failure and the watchdog. A close that comes after the watchdog
// finds no action, so it leaves the interval alone and only lowers the flag and schedules a load.
// The shown handle is kept until LoadInterstitialAd destroys it.
void GoogleMobileAdsManager::OnInterstitialDone() {
    if (actionFullAds) {
        auto action = std::move(actionFullAds);
        actionFullAds = nullptr;
        // Started before the action, so an action that asks for another interstitial meets a
        // closed gate. With the default of 25 the gate opens again 25 s after this point.
        StartInterval(doneAdsInterval, RemoteInt(&RemoteConfigControl::ads_interval_android, 25));
        action();
    }
    AppOpenAdManager::ResumeFromAds = false;
    After(kReloadAfterShow, [this] { LoadInterstitialAd(); });
}

// Starts the interval without a show, for callers that want a period free of interstitials.
void GoogleMobileAdsManager::SetAdsInterval() {
    StartInterval(doneAdsInterval, RemoteInt(&RemoteConfigControl::ads_interval_android, 25));
}

void GoogleMobileAdsManager::SetCollapInterval() {
    StartInterval(doneCollapInterval, RemoteInt(&RemoteConfigControl::collap_capping, 25));
}

// ---- collapsible banner --------------------------------------------------------------------

void GoogleMobileAdsManager::CreateBannerView() {
    engine::IDirectAdNetwork* sdk = Sdk();
    if (!sdk) return;
    if (bannerViewAd != engine::kNoDirectAd) sdk->DestroyBannerView(bannerViewAd);
    // The adaptive size is given in density-independent units: 1080 pixels at density 3 give 360.
    // A density of zero or less counts as 1, which avoids dividing by zero.
    const float density = engine::Platform::Get().adMediation().ScreenDensity();
    const int widthDp =
        static_cast<int>(static_cast<float>(engine::Screen::width()) / (density > 0 ? density : 1));
    bannerViewAd =
        sdk->CreateBannerView(BannerAdUnitId, engine::BannerSize::AnchoredAdaptive(widthDp),
                              engine::AdViewPosition::BottomCenter);
    // Set to true only so that HideBanner gets past its guard and hides the new view. The view
    // thus starts hidden and the flag ends up false.
    isBannerShowing = true;
    HideBanner();
}

void GoogleMobileAdsManager::LoadBannerAds(bool canShowMRECBackup_) {
    if (isDebug) return;
    // Stored before the request because RequestBanner can fail at once, and the failure path reads
    // it.
    canShowMRECBackup = canShowMRECBackup_;
    engine::Log::Error("================== Show COLLAP");
    RequestBanner();
}

void GoogleMobileAdsManager::RequestBanner() {
    // Counted before the checks, so requests that fail for lack of a network or unit are included.
    ++bannerLoadRequests_;
    engine::IDirectAdNetwork* sdk = Sdk();
    if (!sdk || BannerAdUnitId.empty()) {
        // Nothing can load without a network or a unit: the failure path, at once.
        OnBannerLoadFailed(
            engine::AdError{engine::AdErrorCode::InvalidAdUnit, "no banner ad unit configured"});
        return;
    }
    // An existing view is reused with its old callbacks detached, and a new one is created only
    // when there is none.
    if (bannerViewAd != engine::kNoDirectAd)
        sdk->SetBannerEvents(bannerViewAd, {});
    else
        CreateBannerView();
    engine::AdRequest request;
    request.extras["collapsible"] = "bottom";
    engine::Log::Info("Loading banner ad.");
    sdk->LoadBanner(bannerViewAd, request);
    engine::BannerViewEvents events;
    // The mediation banner and MRECs may have been brought up by an earlier failure, so they are
    // hidden once this banner has really loaded.
    events.onLoaded = OnMain([](GoogleMobileAdsManager& m) {
        m.bannerRetryAttempt = 0;
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (AdsManager* ads = AdsManager::instance.Get()) {
            ads->HideBanner();
            ads->HideMRECs(false);
        }
    });
    engine::Ref<GoogleMobileAdsManager> self(this);
    events.onLoadFailed = [self](const engine::AdError& e) {
        engine::Platform::Get().dispatcher().Enqueue([self, e] {
            // the manager may be gone before the platform's reply is delivered
            if (GoogleMobileAdsManager* m = self.Get()) m->OnBannerLoadFailed(e);
        });
    };
    events.onPaid = [self](const engine::AdValue& v) {
        engine::Platform::Get().dispatcher().Enqueue([self, v] {
            // the manager may be gone before the platform's reply is delivered
            if (GoogleMobileAdsManager* m = self.Get()) m->ReportBannerRevenue(v);
        });
    };
    // Opening the banner starts its capping period, during which ReloadBanner requests nothing.
    events.onFullScreenOpened = OnMain([](GoogleMobileAdsManager& m) {
        engine::Log::Error("================================OPEN");
        m.SetCollapInterval();
    });
    sdk->SetBannerEvents(bannerViewAd, events);
    // Doesn't wait for the load to finish. For a view that is already showing this changes
    // nothing.
    ShowBanner();
}

void GoogleMobileAdsManager::OnBannerLoadFailed(const engine::AdError& error) {
    engine::Log::Error(
        "================================Banner view failed to load an ad with "
        "error : " +
        error.ToString());
    ++bannerRetryAttempt;
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (AdsManager* ads = AdsManager::instance.Get()) {
        ads->ShowBanner(BannerPosition::BottomCenter);
        // The MREC backup appears only if the latest LoadBannerAds call asked for it.
        if (canShowMRECBackup) ads->ShowMRECsCustom(false);
    }
}

// Destroys first, so when debug mode, the remote switch or the capping period stops the request,
// no collapsible banner remains. Otherwise RequestBanner builds a fresh view. Without remote
// settings the switch counts as on.
void GoogleMobileAdsManager::ReloadBanner() {
    DestroyBanner();
    if (isDebug || RemoteInt(&RemoteConfigControl::collap_on_off, 1) == 0 || !doneCollapInterval)
        return;
    RequestBanner();
}

void GoogleMobileAdsManager::ShowBanner() {
    // Without a view the mediation banner is shown instead and the flag stays false, so a later
    // call can still show the collapsible banner.
    if (isBannerShowing) return;
    engine::IDirectAdNetwork* sdk = Sdk();
    if (!sdk || bannerViewAd == engine::kNoDirectAd) {
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (AdsManager* ads = AdsManager::instance.Get())
            ads->ShowBanner(BannerPosition::BottomCenter);
        return;
    }
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (AdsManager* ads = AdsManager::instance.Get()) ads->HideBanner();
    isBannerShowing = true;
    sdk->ShowBannerView(bannerViewAd);
}

void GoogleMobileAdsManager::HideBanner() {
    if (!isBannerShowing) return;
    // Lowered even if no network or view is there to hide, so the next ShowBanner isn't turned
    // away by its guard.
    isBannerShowing = false;
    if (engine::IDirectAdNetwork* sdk = Sdk(); sdk && bannerViewAd != engine::kNoDirectAd)
        sdk->HideBannerView(bannerViewAd);
}

void GoogleMobileAdsManager::DestroyBanner() {
    if (bannerViewAd == engine::kNoDirectAd) return;
    engine::Log::Error("=== Destroying banner ad.");
    if (engine::IDirectAdNetwork* sdk = Sdk()) {
        // Callbacks are detached before the view goes, so its destruction isn't reported to this
        // manager.
        sdk->SetBannerEvents(bannerViewAd, {});
        sdk->DestroyBannerView(bannerViewAd);
    }
    // Both fields are reset even when no network exists, so the next request creates a new view.
    bannerViewAd = engine::kNoDirectAd;
    isBannerShowing = false;
}

// Sends one paid event to analytics under two event names and then to attribution. The response
// details are read from the view held when the queued call runs, not from the one that raised the
// event.
void GoogleMobileAdsManager::ReportBannerRevenue(const engine::AdValue& value) {
    try {
        auto& platform = engine::Platform::Get();
        const engine::AdResponseInfo info = platform.directAds().GetResponseInfo(bannerViewAd);
        // The network reports millionths of a currency unit: 2500 becomes 0.0025.
        const double dollars = static_cast<double>(value.valueMicros) / 1000000.0;
        const std::vector<engine::AnalyticsParam> params{
            {"ad_platform", info.mediationAdapterClassName},
            {"ad_source", info.loadedAdSourceName},
            {"ad_unit_name", BannerAdUnitId},
            {"ad_format", "BANNER"},
            {"value", dollars},
            {"currency", "USD"},
        };
        platform.analytics().LogEvent("ad_impression", params);
        platform.analytics().LogEvent("ad_impression_abi", params);
        engine::AdRevenueReport report;
        report.monetizationNetwork = info.loadedAdSourceName;
        report.mediationNetwork = kDirectNetworkCode;
        report.revenue = dollars;
        report.currency = "USD";
        report.additionalParameters = {
            {"ad_platform", info.mediationAdapterClassName},
            {"ad_source", info.loadedAdSourceName},
            {"ad_unit_name", BannerAdUnitId},
            {"ad_format", "BANNER"},
            {"placement", ""},
            {"value", AdsManager::RevenueText(dollars)},
            {"currency", "USD"},
        };
        platform.attribution().ReportAdRevenue(report);
    } catch (const std::exception& e) {
        // Revenue reporting must not interrupt the game. Whatever was sent before the exception
        // stays sent.
        engine::Log::Error(std::string("GoogleMobileAdsManager: cannot report revenue: ") +
                           e.what());
    }
}

}  // namespace game
