/*
 * Keeps one app-open ad loaded and shows it on request or when the application resumes. LoadAd
 * asks the direct network for an ad, and OnLoaded stores the handle with its load time or tries
 * again. ShowAdIfAvailable parks the caller's continuation in the static actionFullAds, and the
 * close, failure, paid and watchdog paths all release it through Finish. Network replies reach the
 * manager through the main-thread dispatcher, so its state changes there.
 */
#include "game/services/ads/AppOpenAdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/OneShot.h"
#include "engine/platform/Platform.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {

namespace {
// The parameters are taken by value because they must live in the coroutine frame across the wait.
// The run check comes after the wait, so a continuation that has already run makes the watchdog do
// nothing.
engine::Routine WatchdogRoutine(float seconds, engine::OneShot<void()> guard,
                                std::function<void()> giveUp) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (!guard.HasRun()) giveUp();
}
}  // namespace

void AppOpenAdManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    LoadAd();
}

void AppOpenAdManager::OnDestroy() {
    // A duplicate destroyed by Awake also passes through here, and must not clear the reference to
    // the surviving manager.
    if (instance.Get() == this) instance.Reset();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    if (paused || instance.Get() != this) return;
    // isStart begins as true, so a resume shows nothing until it is cleared from outside this
    // class. ResumeFromAds is raised while an interstitial is up, which keeps two full-screen ads
    // from following each other.
    if (ConfigResumeApp && !ResumeFromAds && !isStart) ShowAdIfAvailable(nullptr);
}

// Wraps `fn` in a callback that only queues work. The queued closure copies `fn` instead of moving
// it, so the same callback can fire more than once.
std::function<void()> AppOpenAdManager::OnMain(std::function<void(AppOpenAdManager&)> fn) {
    engine::Ref<AppOpenAdManager> self(this);
    return [self, fn = std::move(fn)] {
        engine::Platform::Get().dispatcher().Enqueue([self, fn] {
            // the manager may be gone before the platform's reply is delivered
            if (AppOpenAdManager* m = self.Get()) fn(*m);
        });
    };
}

bool AppOpenAdManager::IsAdAvailable() const {
    // The bound is strict: an ad loaded at 100 s is usable until just before 14500 s (100 + 4 *
    // 3600).
    return ad != engine::kNoDirectAd &&
           engine::Time::realtimeSinceStartupAsDouble() - loadedAt_ < kAdLifetimeSeconds;
}

void AppOpenAdManager::LoadAd() {
    if (ad != engine::kNoDirectAd && IsAdAvailable()) return;
    // loading_ stays set until OnLoaded runs, so overlapping calls start one request. Past this
    // point a held handle can only be an expired one.
    if (ID_TIER_1.empty() || loading_ || !engine::Platform::Exists()) return;
    auto& network = engine::Platform::Get().directAds();
    if (ad != engine::kNoDirectAd) {
        engine::Log::Info("App open ad expired; loading a new one");
        network.DestroyAd(ad);
        ad = engine::kNoDirectAd;
    }
    engine::Log::Error("------------------------App open ad is loading...");
    loading_ = true;
    engine::Ref<AppOpenAdManager> self(this);
    network.LoadAppOpenAd(
        ID_TIER_1, {}, [self](engine::DirectAdHandle h, const std::optional<engine::AdError>& e) {
            engine::Platform::Get().dispatcher().Enqueue([self, h, e] {
                // the manager may be gone before the platform's reply is delivered
                if (AppOpenAdManager* m = self.Get()) m->OnLoaded(h, e);
            });
        });
}

void AppOpenAdManager::OnLoaded(engine::DirectAdHandle handle,
                                const std::optional<engine::AdError>& error) {
    // Must be cleared before the retry below, or LoadAd would return at once.
    loading_ = false;
    if (handle != engine::kNoDirectAd && !error) {
        engine::Log::Error("-======App open ad is loaded.");
        ad = handle;
        loadedAt_ = engine::Time::realtimeSinceStartupAsDouble();
        tierIndex = 1;
        actionFullAds = nullptr;
        return;
    }
    engine::Log::Error("======Failed to load the ad. (reason: " +
                       (error ? error->message : std::string("no ad")) + ")");
    // Counts attempts, not ad units: failures move it 1 to 2 and 2 to 3, each with an immediate
    // new load, and the third makes it 4, which resets it to 1 and ends the cycle.
    ++tierIndex;
    if (tierIndex <= 3) {
        LoadAd();
    } else {
        tierIndex = 1;
    }
}

void AppOpenAdManager::Finish(bool forgetAd, bool reload) {
    if (forgetAd) {
        ad = engine::kNoDirectAd;
        isShowingAd = false;
    }
    if (actionFullAds) {
        // Moved out and emptied before the call, so an action that asks for another ad doesn't
        // find its own continuation still pending.
        auto action = std::move(actionFullAds);
        actionFullAds = nullptr;
        action();
    }
    if (reload) LoadAd();
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> actionDone) {
    // Captures the parameter by reference, so it may be used only before actionDone is moved into
    // the guard.
    auto done = [&actionDone] {
        if (actionDone) actionDone();
    };
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (AdsManager* mediation = AdsManager::instance.Get();
        mediation && (mediation->isDebug || mediation->IsNoAds())) {
        done();
        return;
    }
    // without the remote settings component the built-in default applies
    if (RemoteConfigControl* rc = RemoteConfigControl::instance.Get(); rc && rc->appOpenAds == 0) {
        rc->isStart = false;
        done();
        return;
    }
    // actionFullAds covers the time between ShowAd and the opened event, and isShowingAd covers an
    // ad still on screen after its paid event has released the action.
    if (!IsAdAvailable() || isShowingAd || actionFullAds) {
        if (ad != engine::kNoDirectAd && !IsAdAvailable()) LoadAd();  // expired
        done();
        return;
    }
    auto& network = engine::Platform::Get().directAds();
    engine::FullScreenContentEvents events;
    events.onClosed = OnMain([](AppOpenAdManager& m) { m.Finish(true, true); });
    events.onFailedToShow = [failed = OnMain([](AppOpenAdManager& m) { m.Finish(true, true); })](
                                const engine::AdError&) { failed(); };
    events.onOpened = OnMain([](AppOpenAdManager& m) {
        engine::Log::Info("Displayed app open ad");
        m.isShowingAd = true;
    });
    events.onImpression =
        OnMain([](AppOpenAdManager&) { engine::Log::Info("Recorded ad impression"); });
    events.onPaid = [self = engine::Ref<AppOpenAdManager>(this)](const engine::AdValue& v) {
        engine::Platform::Get().dispatcher().Enqueue([self, v] {
            // the manager may be gone before the platform's reply is delivered
            AppOpenAdManager* m = self.Get();
            if (!m) return;
            // Releases the waiting game but keeps the handle and the showing flag, since the ad
            // may still be up. The later close then finds no action and only forgets the ad and
            // reloads.
            m->Finish(false, false);
            engine::Log::Info("Received paid event. (currency: " + v.currencyCode +
                              ", value: " + std::to_string(v.valueMicros));
        });
    };
    network.SetFullScreenEvents(ad, events);
    engine::OneShot<void()> guard(std::move(actionDone));
    // Stored before ShowAd so that the first event to arrive finds it. The watchdog gets the same
    // guard and uses it to tell whether the action has run.
    actionFullAds = guard;
    network.ShowAd(ad);
    // A network that reports neither the close nor a failure must not hold the game.
    StartRoutine(WatchdogRoutine(AdsManager::kShowWatchdogSeconds, guard, [this] {
        engine::Log::Warning("AppOpenAdManager: the app-open ad reported no close; continuing");
        Finish(true, true);
    }));
}

}  // namespace game
