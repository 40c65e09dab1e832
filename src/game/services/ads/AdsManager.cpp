/*
 * Drives interstitial, rewarded, banner, MREC and app-open ads through one mediation SDK, and lets
 * the game continue when no interstitial or app-open ad can be shown. Awake leads to a delayed SDK
 * initialisation, whose reply sets up the first four formats; TryInitAndRequestAd adds app-open
 * ads. Listen wraps each format's handlers so that SDK callbacks reach the main thread and concern
 * the configured ad unit. Full-screen shows park the game's continuation in a slot, which a later
 * callback runs and empties. Interstitials also depend on a stored first-use counter and a timed
 * interval.
 */
#include "game/services/ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <tuple>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/OneShot.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Manager/LanguageManager.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {

using engine::AdError;
using engine::AdFormat;
using engine::AdInfo;
using engine::AdReward;

namespace {
constexpr const char* kDoneAds = "done_ads";
constexpr const char* kDoneRateUs = "done_rate_us";
constexpr const char* kNoAds = "NoAds";
// The mediation platform's code in attribution revenue reports.
constexpr const char* kMediationNetworkCode = "applovin_max_sdk";

constexpr float kInitDelay = 1.f;
constexpr float kFirstInterstitialLoad = 6.f;
constexpr float kFirstRewardedLoad = 8.f;
constexpr float kBannerCreateDelay = 0.25f;
constexpr float kMrecCreateDelay = 1.f;
constexpr float kReloadAfterShow = 0.5f;
constexpr float kAoaInitDelay = 0.25f;
constexpr float kAoaRetryDelay = 5.f;

// Takes the continuation out of its slot before running it, so that whatever it starts
// (often the next ad request) finds the slot free.
void RunAndClear(std::function<void()>& slot) {
    auto fn = std::move(slot);
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly
    // before the callable runs.
    slot = nullptr;
    if (fn) fn();
}

int RemoteInt(int RemoteConfigControl::*field, int fallback) {
    // without the remote settings component the built-in default applies
    if (RemoteConfigControl* rc = RemoteConfigControl::instance.Get()) return rc->*field;
    return fallback;
}

// Wraps a handler so that, called from any thread, it posts itself to the main-thread
// dispatcher and runs there only while the manager is alive.
template <class... A>
std::function<void(const A&...)> OnMain(
    engine::Ref<AdsManager> self,
    std::type_identity_t<std::function<void(AdsManager&, const A&...)>> fn) {
    return [self, fn = std::move(fn)](const A&... args) {
        // The arguments are copied into a tuple because the handler runs after the SDK's callback
        // has returned, when the references it was given may no longer be valid.
        engine::Platform::Get().dispatcher().Enqueue([self, fn, tuple = std::make_tuple(args...)] {
            // the manager may be gone before the platform's reply is delivered
            if (AdsManager* m = self.Get())
                std::apply([&](const auto&... a) { fn(*m, a...); }, tuple);
        });
    };
}
}  // namespace

// The handlers of one format, before they are made main-thread and unit-filtered.
struct AdsManager::AdHandlers {
    // A handler left empty leaves its listener slot unset, so Listen installs no relay for that
    // event.
    std::function<void(AdsManager&, const AdInfo&)> loaded;
    std::function<void(AdsManager&, const AdError&)> loadFailed;
    std::function<void(AdsManager&, const AdInfo&)> displayed;
    std::function<void(AdsManager&, const AdInfo&, const AdError&)> displayFailed;
    std::function<void(AdsManager&, const AdInfo&)> clicked;
    std::function<void(AdsManager&, const AdInfo&)> hidden;
    std::function<void(AdsManager&, const AdInfo&)> revenuePaid;
    std::function<void(AdsManager&, const AdInfo&)> rewardReceived;
};

// ---- life --------------------------------------------------------------------------------

void AdsManager::Awake() {
    // the first manager to wake keeps the role; none yet is the usual case
    if (AdsManager* other = instance.Get(); other && other != this) {
        // A second manager removes its whole game object. Its OnDestroy then sees that it is not
        // the registered instance and leaves the first one's registration alone.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    // In debug mode nothing is initialised from here. ShowAdUnit, ShowRewardVideo and ShowAOA then
    // run their continuation at once.
    if (isDebug) return;
    waitRewarded = kWaitRewardedSeconds;
    // A player who was once offered the rating prompt passes the first-use gate from the
    // next start on, whether or not the prompt was answered.
    if (GamePrefs::Store().HasKey(kDoneRateUs)) SetDone();
    StartRoutine(InitRoutine());
}

void AdsManager::OnDestroy() {
    if (instance.Get() != this) return;
    instance.Reset();
    if (engine::IAdMediation* sdk = Sdk()) {
        // The listeners are taken off the SDK because it belongs to the platform and can outlive
        // this component.
        for (int id : listeners_) sdk->RemoveListener(id);
        if (bannerListener_) sdk->RemoveListener(bannerListener_);
    }
    listeners_.clear();
    bannerListener_ = 0;
}

engine::IAdMediation* AdsManager::Sdk() const {
    // Null means that the platform does not exist. Callers treat this as having no ads, so scenes
    // without platform services still work.
    return engine::Platform::Exists() ? &engine::Platform::Get().adMediation() : nullptr;
}

bool AdsManager::SdkInitialized() const {
    engine::IAdMediation* sdk = Sdk();
    return sdk && sdk->IsInitialized();
}

engine::Routine AdsManager::InitRoutine() {
    co_await engine::WaitForSeconds(kInitDelay);
    ReinitAdSdk();
}

void AdsManager::ReinitAdSdk() {
    engine::IAdMediation* sdk = Sdk();
    // Being offline ends the attempt without scheduling another. TryInitAndRequestAd comes through
    // here again and can start the SDK later.
    if (!sdk || !CheckInternet() || sdk->IsInitialized()) return;
    // An SDK may report its initialisation more than once; the formats are set up once.
    engine::OneShot<void(AdsManager&)> once([](AdsManager& m) { m.OnSdkInitialized(); });
    auto relay = OnMain<>(engine::Ref<AdsManager>(this), std::function<void(AdsManager&)>(once));
    sdk->Initialize(config.sdkKey, [relay] { relay(); });
}

void AdsManager::OnSdkInitialized() {
    engine::Log::Info("AdsManager: the mediation SDK is initialised");
    // The density is stored before the formats are set up. InitializeMRecAds asks the SDK for it
    // again when it computes its position.
    if (engine::IAdMediation* sdk = Sdk()) screenDensity = sdk->ScreenDensity();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// Runs `fn` after a delay as a routine of this component. The routine ends with the component's
// object, which is why callers can capture the manager by plain pointer or reference.
void AdsManager::After(float seconds, std::function<void()> fn, bool realtime) {
    StartRoutine(engine::CallAfter(seconds, std::move(fn), realtime));
}

// Prints ten decimals, then drops trailing zeros and a bare point: 0.0125 gives "0.0125000000" and
// then "0.0125", while 2 ends as "2". Amounts that round to zero at ten decimals come out as "0".
std::string AdsManager::RevenueText(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10f", value);
    std::string s = buf;
    // Zeros are trimmed only when there is a decimal point, so text without one, such as "inf",
    // stays as printed.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// Doubles the wait with each failure in a row, up to a ceiling: 1 failure gives 2 s, 3 give 8 s,
// and 6 or more give 64 s. Callers raise their counter first, so the first retry waits 2 s rather
// than 1.
float AdsManager::RetryDelay(int failures) {
    return std::pow(2.f, static_cast<float>(std::min(6, failures)));
}

// Registers the handlers for one ad unit and returns the listener id needed to remove them.
// Without an SDK nothing is registered and 0 is returned, which bannerListener_ also uses for
// "none".
int AdsManager::Listen(AdFormat format, const std::string& adUnitId, AdHandlers h) {
    engine::IAdMediation* sdk = Sdk();
    if (!sdk) return 0;
    engine::Ref<AdsManager> self(this);
    // Callbacks for another unit of the same format (another placement of the build) are
    // none of this manager's business.
    auto mine = [adUnitId](const AdInfo& info) { return info.adUnitId == adUnitId; };
    engine::AdMediationListener l;
    if (h.loaded)
        l.onLoaded = OnMain<AdInfo>(self, [f = h.loaded, mine](AdsManager& m, const AdInfo& i) {
            if (mine(i)) f(m, i);
        });
    // An AdError does not pass through the `mine` filter, since that reads an AdInfo. The unit
    // arrives as a separate argument and is compared before anything is posted to the main thread.
    if (h.loadFailed)
        l.onLoadFailed = [self, adUnitId, relay = OnMain<AdError>(self, h.loadFailed)](
                             const std::string& unit, const AdError& e) {
            if (unit == adUnitId) relay(e);
        };
    if (h.displayed)
        l.onDisplayed =
            OnMain<AdInfo>(self, [f = h.displayed, mine](AdsManager& m, const AdInfo& i) {
                if (mine(i)) f(m, i);
            });
    if (h.displayFailed)
        l.onDisplayFailed = OnMain<AdInfo, AdError>(
            self, [f = h.displayFailed, mine](AdsManager& m, const AdInfo& i, const AdError& e) {
                if (mine(i)) f(m, i, e);
            });
    if (h.clicked)
        l.onClicked = OnMain<AdInfo>(self, [f = h.clicked, mine](AdsManager& m, const AdInfo& i) {
            if (mine(i)) f(m, i);
        });
    if (h.hidden)
        l.onHidden = OnMain<AdInfo>(self, [f = h.hidden, mine](AdsManager& m, const AdInfo& i) {
            if (mine(i)) f(m, i);
        });
    if (h.revenuePaid)
        l.onRevenuePaid =
            OnMain<AdInfo>(self, [f = h.revenuePaid, mine](AdsManager& m, const AdInfo& i) {
                if (mine(i)) f(m, i);
            });
    if (h.rewardReceived) {
        auto relay =
            OnMain<AdInfo>(self, [f = h.rewardReceived, mine](AdsManager& m, const AdInfo& i) {
                if (mine(i)) f(m, i);
            });
        // The reward's own details are dropped here. What the player gets is decided by the
        // continuation given to ShowRewardVideo.
        l.onRewardReceived = [relay](const AdInfo& i, const AdReward&) { relay(i); };
    }
    return sdk->AddListener(format, std::move(l));
}

// ---- interstitials -------------------------------------------------------------------------

void AdsManager::InitializeInterstitialAds() {
    // The OneShot in ReinitAdSdk covers a single Initialize call. If a second call is made before
    // the first reply, both replies can arrive, and this flag keeps the listener from being added
    // twice.
    if (interstitialSetUp_) return;
    interstitialSetUp_ = true;
    AdHandlers h;
    h.loaded = [](AdsManager& m, const AdInfo&) {
        m.interstitialRetryAttempt = 0;
        m.LogAdEvent("inter_ad", "InterstitialAdLoadedEvent", "");
        // Both times are cut to whole seconds before subtracting, so a request at 10.9 s answered
        // at 13.1 s is logged as 3, although 2.2 s passed.
        const int took = static_cast<int>(engine::Time::time()) - m.tracking_timeLoadAds;
        m.LogAdEvent("inter_ad", "InterstitialAdLoadedEvent_TimeLoad_" + std::to_string(took), "");
    };
    h.loadFailed = [](AdsManager& m, const AdError&) {
        // The counter rises before the delay is computed and returns to 0 on the next successful
        // load, so every run of failures starts again at 2 s.
        ++m.interstitialRetryAttempt;
        m.After(RetryDelay(m.interstitialRetryAttempt), [&m] { m.LoadInterstitial(); });
        m.LogAdEvent("inter_ad", "InterstitialAdLoadFailedEvent", "");
    };
    h.displayed = [](AdsManager& m, const AdInfo&) { m.SendAttribution("af_inters_displayed"); };
    h.displayFailed = [](AdsManager& m, const AdInfo&, const AdError& e) {
        m.SendAttribution("af_inters_displayed");
        engine::Log::Info("Interstitial failed to display with error code: " + e.ToString());
        // A failed show must release the waiting continuation just as a close does, or the game
        // would stay paused until the watchdog fires.
        m.ClosingSteps();
        m.After(kReloadAfterShow, [&m] { m.LoadInterstitial(); });
        m.LogAdEvent("inter_ad", "InterstitialAdShowFailedEvent", "");
    };
    h.clicked = [](AdsManager& m, const AdInfo&) {
        m.LogAdEvent("inter_ad", "InterstitialAdClickEvent", "");
        m.LogAdEvent("inter_ad", "InterstitialAdClickEvent_" + forceAdsPosition, "");
    };
    h.hidden = [](AdsManager& m, const AdInfo&) {
        // The game's continuation runs right away, while the next ad is requested half a second
        // later.
        m.ClosingSteps();
        AppOpenAdManager::ResumeFromAds = false;
        m.After(kReloadAfterShow, [&m] { m.LoadInterstitial(); });
        m.LogAdEvent("inter_ad", "InterstitialAdClosedEvent", "");
        m.LogAdEvent("inter_ad", "InterstitialAdClosedEvent_" + forceAdsPosition, "");
    };
    h.revenuePaid = [](AdsManager& m, const AdInfo& i) { m.ReportRevenue(i, true); };
    listeners_.push_back(Listen(AdFormat::Interstitial, config.interstitialAdUnitId, h));
    After(kFirstInterstitialLoad, [this] { LoadInterstitial(); });
}

// Requests an interstitial, or tries again later while the SDK is not ready. Those waits share
// their counter with real load failures, so the delay grows across both until an ad loads.
void AdsManager::LoadInterstitial() {
    engine::Log::Info("Load Full Ads");
    engine::IAdMediation* sdk = Sdk();
    if (!sdk || !sdk->IsInitialized()) {
        ++interstitialRetryAttempt;
        engine::Log::Info("Load Full Ads - the SDK is not ready");
        After(RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
        return;
    }
    engine::Log::Info("Load Full Ads - the SDK is ready");
    // An ad already in hand is kept. Returning here also leaves tracking_timeLoadAds at the
    // request that produced it.
    if (sdk->IsInterstitialReady(config.interstitialAdUnitId)) {
        engine::Log::Info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    sdk->LoadInterstitial(config.interstitialAdUnitId);
    tracking_timeLoadAds = static_cast<int>(engine::Time::time());
}

// Shows an interstitial if every gate lets it through. On each path where the mediation SDK shows
// nothing, actionDone is run at once or handed to GoogleMobileAdsManager, so callers can put the
// next game step in it without knowing whether an ad appeared.
void AdsManager::ShowAdUnit(std::function<void()> actionDone, const std::string& position,
                            std::function<void()> hasAd, bool ignore_ads_interval) {
    if (isDebug) {
        if (actionDone) actionDone();
        return;
    }
    forceAdsPosition = position;
    // The first-use gate stays closed until SetDone has raised the stored counter above 0.
    // ignore_ads_interval does not bypass it; that flag only skips the time check below.
    if (!IsDone()) {
        if (actionDone) actionDone();
        return;
    }
    if (!doneAdsInterval && !ignore_ads_interval) {
        engine::Log::Info("miss time");
        if (actionDone) actionDone();
        return;
    }
    // Sent once the gates are passed but before readiness is known, so it counts chances to show
    // an ad. The "successfullyloaded" event further down counts those where an ad was ready.
    SendAttribution("af_inters_logicgame");
    engine::IAdMediation* sdk = Sdk();
    if (!sdk || !sdk->IsInterstitialReady(config.interstitialAdUnitId)) {
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (auto* direct = GoogleMobileAdsManager::instance.Get()) {
            direct->ShowAdInter(std::move(actionDone));
        } else if (actionDone) {
            actionDone();
        }
        return;
    }
    if (actionFullAds) {
        // One interstitial at a time: storing this continuation would drop the pending one.
        engine::Log::Warning("AdsManager: an interstitial is still on screen; \"" + position +
                             "\" continues without an ad");
        if (actionDone) actionDone();
        return;
    }
    AppOpenAdManager::ResumeFromAds = true;
    engine::Log::Info("ad ready, show ad");
    SendAttribution("af_inters_successfullyloaded");
    // Closing the interval before the show makes a request that arrives while the ad is up fail
    // the time check, unless it ignores the interval.
    doneAdsInterval = false;
    // The slot and the watchdog share this one-shot continuation, so whichever comes first runs it
    // and the other finds it used.
    engine::OneShot<void()> guard(std::move(actionDone));
    actionFullAds = guard;
    isAdsShowing = true;
    // Runs only when an ad is about to be shown, just before the SDK is asked to show it.
    if (hasAd) hasAd();
    sdk->ShowInterstitial(config.interstitialAdUnitId, position);
    // An SDK that never reports the close (or the failure) must not leave the game waiting.
    After(
        kShowWatchdogSeconds,
        [this, guard] {
            // Each show has its own guard. A timer left over from a show that closed normally
            // stops here and cannot end a later one.
            if (guard.HasRun()) return;
            engine::Log::Warning("AdsManager: the interstitial reported no close within " +
                                 std::to_string(static_cast<int>(kShowWatchdogSeconds)) +
                                 " s; the game continues");
            ClosingSteps();
            AppOpenAdManager::ResumeFromAds = false;
        },
        true);
}

// Ends an interstitial: runs the waiting continuation and starts the interval. With an empty slot
// it does nothing, so a second close report neither repeats the continuation nor restarts the
// timer.
void AdsManager::ClosingSteps() {
    if (actionFullAds) {
        // The gate is shut before the continuation runs. The slot is free by then, but an
        // immediate new request still fails the time check.
        doneAdsInterval = false;
        RunAndClear(actionFullAds);
        // Started after the continuation, so the interval counts from the end of the ad and not
        // from its beginning.
        StartAdsInterval();
    }
    // A rewarded video closed without its reward keeps its callback pending (the next
    // rewarded request replaces it); an interstitial closing never grants that reward.
}

// Shuts the interstitial gate and reopens it after the configured number of seconds of real time,
// or after 25 when there is no remote settings component.
void AdsManager::StartAdsInterval() {
    doneAdsInterval = false;
    const int seconds = RemoteInt(&RemoteConfigControl::ads_interval_android, 25);
    After(
        static_cast<float>(seconds), [this] { doneAdsInterval = true; }, true);
}

void AdsManager::SetAdsInterval() {
    StartAdsInterval();
}

void AdsManager::CheckResetAdsInterval() {
    // The flag is set by both interstitial and rewarded shows and cleared here. The first call
    // after a show restarts the interval, and further calls do nothing until the next show.
    if (!isAdsShowing) return;
    engine::Log::Info("Reset AdsShowing");
    isAdsShowing = false;
    StartAdsInterval();
}

// ---- rewarded videos -----------------------------------------------------------------------

void AdsManager::InitializeRewardedAds() {
    if (rewardedSetUp_) return;
    rewardedSetUp_ = true;
    AdHandlers h;
    h.loaded = [](AdsManager& m, const AdInfo&) {
        m.rewardedRetryAttempt = 0;
        m.LogAdEvent("reward_ad", "RewardedVideoAdLoadSuccessEvent", "");
    };
    h.loadFailed = [](AdsManager& m, const AdError&) {
        ++m.rewardedRetryAttempt;
        m.After(RetryDelay(m.rewardedRetryAttempt), [&m] { m.LoadRewardedAd(); });
        m.LogAdEvent("reward_ad", "RewardedVideoAdLoadFailedEvent", "");
    };
    h.displayed = [](AdsManager& m, const AdInfo&) {
        m.SendAttribution("af_rewarded_displayed");
        // The next video is requested while this one is still playing. The hidden handler asks
        // again, which does no harm because LoadRewardedAd skips the request when an ad is ready.
        m.After(kReloadAfterShow, [&m] { m.LoadRewardedAd(); });
        m.LogAdEvent("reward_ad", "RewardedVideoAdDisplayedEvent", "");
    };
    h.displayFailed = [](AdsManager& m, const AdInfo&, const AdError&) {
        m.After(kReloadAfterShow, [&m] { m.LoadRewardedAd(); });
        m.LogAdEvent("reward_ad", "RewardedVideoAdShowFailedEvent", "");
    };
    h.clicked = [](AdsManager&, const AdInfo&) { engine::Log::Info("Rewarded ad clicked"); };
    h.hidden = [](AdsManager& m, const AdInfo&) {
        m.After(kReloadAfterShow, [&m] { m.LoadRewardedAd(); });
        AppOpenAdManager::ResumeFromAds = false;
        m.LogAdEvent("reward_ad", "RewardedVideoAdDismissedEvent", "");
    };
    h.rewardReceived = [](AdsManager& m, const AdInfo&) {
        // A reward reported twice for the same show is granted once.
        if (m.rewardedShows_ == m.rewardedShowRewarded_) return;
        // Marks the current show as granted. With rewardedShows_ at 3 and the mark at 2, the first
        // report passes and sets the mark to 3; a repeat finds both equal and returns above.
        m.rewardedShowRewarded_ = m.rewardedShows_;
        // The reward is paid after waitRewarded seconds of real time instead of inside the
        // callback. The slot is read when the timer fires, and RunAndClear accepts an empty one.
        if (actionRewarded)
            m.After(
                m.waitRewarded, [] { RunAndClear(actionRewarded); }, true);
        // Finishing a rewarded video also restarts the interstitial interval, so an interstitial
        // held to the interval cannot follow it directly.
        m.StartAdsInterval();
        m.LogAdEvent("reward_ad", "RewardedVideoAdRewardedEvent", "");
        m.LogAdEvent("reward_ad", "RewardedVideoAdRewardedEvent_" + rewardAdsPosition, "");
    };
    h.revenuePaid = [](AdsManager& m, const AdInfo& i) { m.ReportRevenue(i, true); };
    listeners_.push_back(Listen(AdFormat::Rewarded, config.rewardedAdUnitId, h));
    After(kFirstRewardedLoad, [this] { LoadRewardedAd(); });
}

void AdsManager::LoadRewardedAd() {
    // Unlike LoadInterstitial, this schedules no retry when the SDK is not ready; the request is
    // simply skipped. Further attempts come from the listener's handlers and from
    // TryInitAndRequestAd.
    engine::IAdMediation* sdk = Sdk();
    if (sdk && sdk->IsInitialized() && !sdk->IsRewardedAdReady(config.rewardedAdUnitId))
        sdk->LoadRewardedAd(config.rewardedAdUnitId);
}

// Shows a rewarded video and keeps actionDone until the reward is reported. When no video is
// ready, actionDone is dropped without running, so the player gets a message and no reward. Debug
// mode grants it at once.
void AdsManager::ShowRewardVideo(std::function<void()> actionDone, const std::string& position) {
    if (isDebug) {
        if (actionDone) actionDone();
        return;
    }
    rewardAdsPosition = position;
    SendAttribution("af_rewarded_logicgame");
    engine::IAdMediation* sdk = Sdk();
    if (sdk && sdk->IsRewardedAdReady(config.rewardedAdUnitId)) {
        AppOpenAdManager::ResumeFromAds = true;
        SendAttribution("af_rewarded_successfullyloaded");
        // Replaces a callback still pending from a video that was closed without its reward.
        actionRewarded = engine::OneShot<void()>(std::move(actionDone));
        // Opens a new show for the reward handler, which pays out only while this counter differs
        // from the last rewarded one.
        ++rewardedShows_;
        isAdsShowing = true;
        sdk->ShowRewardedAd(config.rewardedAdUnitId, position);
        return;
    }
    ShowToast(Tr("toast.adsNotReady"));
    // An offline player sees both messages, the general one first. The logged event tells the two
    // causes apart.
    if (!CheckInternet()) {
        ShowToast(Tr("toast.noInternet"));
        LogAdEvent("reward_ad", "RewardedVideoAdNotReady_InternetNotReady", "");
    } else {
        LogAdEvent("reward_ad", "RewardedVideoAdNotReady_InternetReady", "");
    }
}

// ---- banner and MREC -----------------------------------------------------------------------

void AdsManager::InitializeBannerAds() {
    if (isDebug || !Sdk()) return;
    // There is no set-up flag for banners. Removing the previous listener is what lets this method
    // be called repeatedly without handling each event twice.
    RemoveListen();
    AdHandlers h;
    h.loaded = [](AdsManager& m, const AdInfo& i) {
        m.bannerRetryAttempt = 0;
        engine::Log::Info("Banner Loaded:" + i.adUnitId);
        m.LogAdEvent("banner_ad", "banner_loaded", "");
    };
    h.loadFailed = [](AdsManager& m, const AdError& e) {
        ++m.bannerRetryAttempt;
        // A failed load goes back through DelayInitBanner, which creates and configures the banner
        // again and restores its requested visibility.
        m.After(RetryDelay(m.bannerRetryAttempt), [&m] { m.DelayInitBanner(); });
        m.LogAdEvent("banner_ad", "banner_load_fail", e.message);
    };
    h.revenuePaid = [](AdsManager& m, const AdInfo& i) { m.ReportRevenue(i, true); };
    bannerListener_ = Listen(AdFormat::Banner, config.bannerAdUnitId, h);
    After(kBannerCreateDelay, [this] { DelayInitBanner(); });
}

void AdsManager::RemoveListen() {
    if (bannerListener_)
        if (engine::IAdMediation* sdk = Sdk()) sdk->RemoveListener(bannerListener_);
    // The id is forgotten even when there is no SDK to remove it from, so it is not used against a
    // later one.
    bannerListener_ = 0;
}

void AdsManager::CheckBanner() {
    RemoveListen();
    InitializeBannerAds();
}

void AdsManager::DelayInitBanner() {
    engine::IAdMediation* sdk = Sdk();
    if (!sdk) return;
    const std::string& unit = config.bannerAdUnitId;
    sdk->CreateBanner(unit, engine::AdViewPosition::BottomCenter);
    // From here on ShowBanner and HideBanner pass their requests to the SDK; until then they only
    // record them.
    bannerCreated_ = true;
    sdk->SetBannerExtraParameter(unit, "adaptive_banner", "false");
    sdk->SetBannerBackgroundColor(unit, engine::Color{0, 0, 0, 1});
    sdk->SetBannerWidth(unit, static_cast<float>(engine::Screen::width()));
    // A new banner starts hidden and appears only if a screen has already asked for it.
    sdk->HideBanner(unit);
    // A screen that asked for the banner before the SDK had made it still wants it.
    if (bannerVisible_) {
        sdk->UpdateBannerPosition(unit, bannerPosition_ == BannerPosition::TopCenter
                                            ? engine::AdViewPosition::TopCenter
                                            : engine::AdViewPosition::BottomCenter);
        sdk->ShowBanner(unit);
    }
}

void AdsManager::ShowBanner(BannerPosition bannerPosition) {
    bannerPosition_ = bannerPosition;
    // Position and visibility are recorded before any early return, so that DelayInitBanner can
    // apply them once the banner exists.
    bannerVisible_ = true;
    if (isDebug) return;
    engine::Log::Error("=== Show banner ad.");
    SendAttribution("af_banner_displayed");
    engine::IAdMediation* sdk = Sdk();
    if (!sdk || !bannerCreated_) return;
    sdk->UpdateBannerPosition(config.bannerAdUnitId, bannerPosition == BannerPosition::TopCenter
                                                         ? engine::AdViewPosition::TopCenter
                                                         : engine::AdViewPosition::BottomCenter);
    sdk->ShowBanner(config.bannerAdUnitId);
}

void AdsManager::HideBanner() {
    // Recorded even when no banner exists yet, which cancels an earlier request that
    // DelayInitBanner would otherwise carry out.
    bannerVisible_ = false;
    if (engine::IAdMediation* sdk = Sdk(); sdk && bannerCreated_)
        sdk->HideBanner(config.bannerAdUnitId);
}

void AdsManager::ToggleBannerVisibility() {
    if (!isBannerShowing)
        ShowBanner(BannerPosition::BottomCenter);
    else
        HideBanner();
    isBannerShowing = !isBannerShowing;
}

void AdsManager::InitializeMRecAds() {
    engine::IAdMediation* sdk = Sdk();
    if (!sdk || mrecSetUp_) return;
    mrecSetUp_ = true;
    // A density of zero or less is replaced by 1, because the position below is divided by it.
    const float d = sdk->ScreenDensity() > 0 ? sdk->ScreenDensity() : 1.f;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Computes the custom position in density-independent units, treating it as the view's
    // top-left corner. On a 1080 by 2400 pixel screen of density 3, x is 180 minus half of
    // MRECX_DP, which centres the view, and y is 688 minus MRECY_DP, which puts its lower edge at
    // 86% of the height.
    mrecBottomX = (0.5f * w - 0.5f * MRECX_DP * d) / d;
    mrecBottomY = (0.86f * h - MRECY_DP * d) / d;
    AdHandlers handlers;
    handlers.loaded = [](AdsManager& m, const AdInfo&) { m.mrecsRetryAttempt = 0; };
    handlers.loadFailed = [](AdsManager& m, const AdError&) {
        ++m.mrecsRetryAttempt;
        m.After(RetryDelay(m.mrecsRetryAttempt), [&m] { m.DelayInitMrecs(); });
    };
    handlers.clicked = [](AdsManager&, const AdInfo&) {};
    handlers.revenuePaid = [](AdsManager& m, const AdInfo& i) { m.ReportRevenue(i, true); };
    listeners_.push_back(Listen(AdFormat::MRec, config.mrecAdUnitId, handlers));
    engine::Log::Error("InitializeMRecAds");
    After(kMrecCreateDelay, [this] { DelayInitMrecs(); });
}

void AdsManager::DelayInitMrecs() {
    engine::IAdMediation* sdk = Sdk();
    if (!sdk) return;
    sdk->CreateMRec(config.mrecAdUnitId, engine::AdViewPosition::BottomCenter);
    mrecCreated_ = true;
    // Applies a placement that was asked for before the view existed. If none was, the new view is
    // hidden.
    ApplyMrecPlacement();
}

// Brings the SDK's view in line with mrecPlacement_. The show and hide methods only change that
// field and call this, so a request made before creation is kept and takes effect later.
void AdsManager::ApplyMrecPlacement() {
    engine::IAdMediation* sdk = Sdk();
    if (!sdk || !mrecCreated_) return;
    const std::string& unit = config.mrecAdUnitId;
    switch (mrecPlacement_) {
        case MrecPlacement::None:
            sdk->HideMRec(unit);
            // Returns instead of breaking, because every other case goes on to ShowMRec.
            return;
        case MrecPlacement::Custom:
            sdk->UpdateMRecPosition(unit, mrecBottomX, mrecBottomY);
            break;
        case MrecPlacement::BottomCenter:
            sdk->UpdateMRecPosition(unit, engine::AdViewPosition::BottomCenter);
            break;
        case MrecPlacement::Center:
            sdk->UpdateMRecPosition(unit, engine::AdViewPosition::Centered);
            break;
        case MrecPlacement::TopCenter:
            sdk->UpdateMRecPosition(unit, engine::AdViewPosition::TopCenter);
            break;
    }
    sdk->ShowMRec(unit);
}

void AdsManager::ShowMRECsHandel() {
    if (isDebug) return;
    SendAttribution("af_mrec_displayed");
}

void AdsManager::ShowMRECsCustom(bool isHideBanner) {
    // Only this variant obeys the remote switch, which counts as on when there are no remote
    // settings. A value other than 1 returns before anything changes, so the banner stays as it
    // was.
    if (RemoteInt(&RemoteConfigControl::mrec_on_off, 1) != 1) return;
    ShowMRECsHandel();
    if (isHideBanner) HideBanner();
    mrecPlacement_ = MrecPlacement::Custom;
    if (!isDebug) ApplyMrecPlacement();
}

void AdsManager::ShowMRECsBottom(bool isHideBanner) {
    ShowMRECsHandel();
    if (isHideBanner) HideBanner();
    mrecPlacement_ = MrecPlacement::BottomCenter;
    if (!isDebug) ApplyMrecPlacement();
}

void AdsManager::ShowMRECsCenter() {
    ShowMRECsHandel();
    mrecPlacement_ = MrecPlacement::Center;
    if (!isDebug) ApplyMrecPlacement();
}

void AdsManager::ShowMRECsTop() {
    ShowMRECsHandel();
    mrecPlacement_ = MrecPlacement::TopCenter;
    if (!isDebug) ApplyMrecPlacement();
}

void AdsManager::HideMRECs(bool isShowBanner) {
    mrecPlacement_ = MrecPlacement::None;
    // Needs no debug check: without a created view the call returns early and only the recorded
    // placement changes.
    ApplyMrecPlacement();
    if (isShowBanner) ShowBanner(BannerPosition::BottomCenter);
}

// ---- app-open ads through the mediation SDK ------------------------------------------------

void AdsManager::InitializeAOAAds() {
    if (aoaSetUp_ || !Sdk()) return;
    aoaSetUp_ = true;
    AdHandlers h;
    h.loaded = [](AdsManager&, const AdInfo&) {};
    h.loadFailed = [](AdsManager& m, const AdError&) {
        // App-open loads are retried at a fixed 5 s, without the growing delay used for the other
        // formats.
        m.After(kAoaRetryDelay, [&m] { m.InitAOAAds(); });
    };
    h.clicked = [](AdsManager&, const AdInfo&) {};
    h.hidden = [](AdsManager& m, const AdInfo&) {
        m.InitAOAAds();
        RunAndClear(m.aoaAction);
    };
    h.displayFailed = [](AdsManager& m, const AdInfo&, const AdError&) {
        RunAndClear(m.aoaAction);
        m.InitAOAAds();
    };
    // The action runs as soon as the ad appears. The hidden handler then finds the slot empty, and
    // its own call matters only when no display was reported.
    h.displayed = [](AdsManager& m, const AdInfo&) { RunAndClear(m.aoaAction); };
    // Passing false keeps app-open revenue to the single "ad_impression" event, with nothing sent
    // to attribution.
    h.revenuePaid = [](AdsManager& m, const AdInfo& i) { m.ReportRevenue(i, false); };
    listeners_.push_back(Listen(AdFormat::AppOpen, config.appOpenAdUnitId, h));
    After(kAoaInitDelay, [this] { InitAOAAds(); });
}

void AdsManager::InitAOAAds() {
    if (engine::IAdMediation* sdk = Sdk()) sdk->LoadAppOpenAd(config.appOpenAdUnitId);
}

void AdsManager::ShowAOA(std::function<void()> action) {
    // The remote value 0 turns app-open ads off; without remote settings they are on.
    if (isDebug || RemoteInt(&RemoteConfigControl::appOpenAds, 1) == 0) {
        if (action) action();
        return;
    }
    engine::IAdMediation* sdk = Sdk();
    if (sdk && sdk->IsAppOpenAdReady(config.appOpenAdUnitId)) {
        aoaAction = engine::OneShot<void()>(std::move(action));
        sdk->ShowAppOpenAd(config.appOpenAdUnitId, "");
        return;
    }
    // With no ad ready the caller goes on immediately, and a load is requested for the next
    // opportunity.
    if (action) action();
    InitAOAAds();
}

// ---- maintenance ---------------------------------------------------------------------------

void AdsManager::TryInitAndRequestAd() {
    // The SDK's reply is handled later on the main thread. If the SDK is not ready yet, the
    // rewarded request below is skipped, while the interstitial one schedules its own retry.
    ReinitAdSdk();
    LoadRewardedAd();
    LoadInterstitial();
    InitializeBannerAds();
    InitializeAOAAds();
}

void AdsManager::SetOnHideMRECCanShowAOA() {
    AppOpenAdManager::ResumeFromAds = false;
}

// ---- reporting -----------------------------------------------------------------------------

void AdsManager::LogAdEvent(const std::string& evName, const std::string& placement,
                            const std::string& error) {
    // without the analytics service (tests, tools) the event is not counted
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->LogAdsEvent(evName, placement, error);
}

void AdsManager::SendAttribution(const std::string& eventName) const {
    if (engine::Platform::Exists()) engine::Platform::Get().attribution().SendEvent(eventName);
}

void AdsManager::ReportRevenue(const AdInfo& info, bool toAttribution) {
    // A reporting error is logged here, so it does not escape into the dispatcher that delivered
    // the ad callback.
    try {
        if (!engine::Platform::Exists()) return;
        auto& platform = engine::Platform::Get();
        const std::string format(engine::AdFormatLabel(info.format));
        const std::vector<engine::AnalyticsParam> params{
            {"ad_platform", "AppLovin"},     {"ad_source", info.networkName},
            {"ad_unit_name", info.adUnitId}, {"ad_format", format},
            {"value", info.revenue},         {"currency", "USD"},
        };
        platform.analytics().LogEvent("ad_impression", params);
        // Formats reported with toAttribution false stop after the first analytics event.
        if (!toAttribution) return;
        platform.analytics().LogEvent("ad_impression_abi", params);
        engine::AdRevenueReport report;
        report.monetizationNetwork = info.networkName;
        report.mediationNetwork = kMediationNetworkCode;
        // The amount goes out twice, as a number here and as text among the additional parameters,
        // where RevenueText keeps it in plain decimal form.
        report.revenue = info.revenue;
        report.currency = "USD";
        report.additionalParameters = {
            {"ad_platform", "appLovin"},
            {"ad_source", info.networkName},
            {"ad_unit_name", info.adUnitId},
            {"ad_format", format},
            {"placement", info.placement},
            {"value", RevenueText(info.revenue)},
            {"currency", "USD"},
        };
        platform.attribution().ReportAdRevenue(report);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AdsManager: cannot report ad revenue: ") + e.what());
    }
}

// ---- small helpers -------------------------------------------------------------------------

bool AdsManager::IsDone() const {
    // A missing key reads as 0, so a new installation starts with the gate closed.
    return GamePrefs::Store().GetInt(kDoneAds, 0) > 0;
}

// Raises the first-use counter and saves it straight away. Going from 0 to 1 opens the
// interstitial gate; further calls only raise the count. It is called when a rating is submitted
// and by Awake on later starts.
void AdsManager::SetDone() {
    auto& store = GamePrefs::Store();
    // A stored value may be anything; the counter stops at its top instead of wrapping.
    const int done = store.GetInt(kDoneAds, 0);
    store.SetInt(kDoneAds, done < std::numeric_limits<int>::max() ? done + 1 : done);
    // A failed commit logs itself and stays pending for the next one.
    (void)store.Save();
}

bool AdsManager::IsNoAds() const {
    // Any non-zero value counts as set, and a missing key as not set.
    return GamePrefs::Store().GetInt(kNoAds, 0) != 0;
}

bool AdsManager::CheckInternet() const {
    // Without a platform the answer is true, so ShowRewardVideo does not add the offline message
    // in such scenes.
    if (!engine::Platform::Exists()) return true;
    return engine::Platform::Get().reachability().IsReachable();
}

void AdsManager::ShowToast(const std::string& text) const {
    if (!engine::Platform::Exists()) {
        engine::Log::Warning("AdsManager: no platform to show the toast \"" + text + "\"");
        return;
    }
    engine::Platform::Get().toast().Show(text);
}

}  // namespace game
