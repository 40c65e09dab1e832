// The continuation contract of the ad managers against ad SDKs that misbehave the ways real
// ones do. Each seeded schedule picks a request — an interstitial from the mediation SDK, one
// handed to the direct network's fallback, a rewarded video, or an app-open ad — and scripts
// the simulated SDK that serves it (every event on time, late,
// twice, never, from another thread; the reward before or after the close; a display
// failure; no network), makes one request and plays the player who closes the ad (watching
// a rewarded video to the end or not). Whatever the schedule, an interstitial continuation
// (and an app-open continuation) runs exactly once, within the show watchdog (plus the
// fallback's 1.5 s show delay); a reward callback runs exactly once when the
// reward was earned and reported, never otherwise; every callback runs on the main thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

using engine::AdEvent;
using engine::AdFormat;
using engine::Delivery;
using engine::DeliveryScript;
using game::AdsManager;
using game::AppOpenAdManager;
using game::GoogleMobileAdsManager;

namespace {

constexpr int kSchedules = 10000;
constexpr float kDt = 0.5f;
constexpr double kMaxLate = 10.0, kMaxTwiceGap = 2.0;
const char* const kInter = "inter-unit";
const char* const kReward = "reward-unit";
const char* const kDirectInter = "direct-inter";
const char* const kAppOpen = "app-open";

enum class Kind { Interstitial, Fallback, Rewarded, AppOpen };
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Interstitial:
            return "interstitial";
        case Kind::Fallback:
            return "fallback interstitial";
        case Kind::Rewarded:
            return "rewarded";
        case Kind::AppOpen:
            return "app-open";
    }
    return "?";
}

struct Schedule {
    Kind kind = Kind::Interstitial;
    bool rewarded = false;
    bool offline = false;
    bool failDisplay = false;
    bool rewardAfterClose = false;
    bool watchToEnd = true;
    std::map<AdEvent, DeliveryScript> delivery;
    std::string text;  // for failure messages
};

DeliveryScript DrawDelivery(std::mt19937& rng) {
    DeliveryScript d;
    const int m = std::uniform_int_distribution<int>(0, 9)(rng);
    d.mode = m < 4   ? Delivery::Normal
             : m < 6 ? Delivery::Late
             : m < 8 ? Delivery::Twice
                     : Delivery::Never;
    d.lateSeconds = std::uniform_real_distribution<double>(0.1, kMaxLate)(rng);
    d.twiceGapSeconds = std::uniform_real_distribution<double>(0.0, kMaxTwiceGap)(rng);
    d.fromOtherThread = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    return d;
}

const char* ModeName(Delivery d) {
    switch (d) {
        case Delivery::Normal:
            return "on time";
        case Delivery::Late:
            return "late";
        case Delivery::Twice:
            return "twice";
        case Delivery::Never:
            return "never";
    }
    return "?";
}

Schedule Draw(uint64_t seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed));
    Schedule s;
    const uint32_t k = rng() % 6;  // rewarded and mediation interstitials the most common
    s.kind = k < 2   ? Kind::Interstitial
             : k < 4 ? Kind::Rewarded
             : k < 5 ? Kind::Fallback
                     : Kind::AppOpen;
    s.rewarded = s.kind == Kind::Rewarded;
    s.offline = rng() % 10 == 0;
    s.failDisplay = rng() % 10 == 0;
    s.rewardAfterClose = rng() % 2 == 0;
    s.watchToEnd = rng() % 4 != 0;
    std::ostringstream t;
    t << "seed " << seed << ": " << KindName(s.kind) << (s.offline ? ", offline" : "")
      << (s.failDisplay ? ", display fails" : "")
      << (s.rewardAfterClose ? ", reward after close" : ", reward before close")
      << (s.watchToEnd ? ", watched" : ", closed early");
    for (AdEvent e : {AdEvent::Displayed, AdEvent::DisplayFailed, AdEvent::Hidden,
                      AdEvent::RevenuePaid, AdEvent::RewardReceived}) {
        s.delivery[e] = DrawDelivery(rng);
        t << ", " << engine::AdEventName(e) << " " << ModeName(s.delivery[e].mode)
          << (s.delivery[e].fromOtherThread ? " (other thread)" : "");
    }
    s.text = t.str();
    return s;
}

struct Outcome {
    int runs = 0;
    bool offMainThread = false;
    double ranAt = -1;
};

// Plays one schedule on a fresh engine and platform; returns what the continuation did.
Outcome Play(const Schedule& s, double& requestedAt, bool& earned, bool& shown) {
    engine::Engine engine;
    engine::PlatformOptions po;
    po.adMediation.initDelaySeconds = 0.1;
    po.adMediation.fill.loadDelaySeconds = 0.1;
    po.adMediation.fill.loadJitterSeconds = 0;
    po.adMediation.rewardAfterClose = s.rewardAfterClose;
    po.adMediation.adViewRefreshSeconds = 0;
    engine::Platform platform(po);
    auto* sim = platform.Find<engine::AdMediationSimulator>();
    auto* reach = platform.Find<engine::ReachabilitySimulator>();
    game::GamePrefs::OpenInMemory();
    game::GamePrefs::Store().SetInt("done_ads", 1);
    AdsManager::actionFullAds = nullptr;
    AdsManager::actionRewarded = nullptr;
    GoogleMobileAdsManager::actionFullAds = nullptr;
    AppOpenAdManager::actionFullAds = nullptr;

    po.directAds.initDelaySeconds = 0.1;
    po.directAds.fill.loadDelaySeconds = 0.1;
    po.directAds.fill.loadJitterSeconds = 0;
    po.directAds.fill.fillRate = 1;
    auto* go = engine::GameObject::Create("AdsManager");
    go->SetActive(false);
    auto* ads = go->AddComponent<AdsManager>();
    ads->config = {"sdk-key", kInter, kReward, "banner-unit", "mrec-unit", ""};
    auto* gma = go->AddComponent<GoogleMobileAdsManager>();
    gma->InterAdUnitId = kDirectInter;
    gma->BannerAdUnitId = "direct-banner";
    auto* appOpen = go->AddComponent<AppOpenAdManager>();
    appOpen->ID_TIER_1 = kAppOpen;
    go->SetActive(true);
    platform.AttachToEngine(engine);
    engine.RunUntil([&] { return ads->SdkInitialized(); }, 5.f, kDt);
    engine.Frame(kDt);  // the initialised callback reaches the manager
    appOpen->LoadAd();  // the first cycle may have run before the network was up
    engine.RunUntil([&] { return appOpen->IsAdAvailable() && gma->interstitialAd; }, 5.f, kDt);

    const char* unit = s.kind == Kind::Rewarded   ? kReward
                       : s.kind == Kind::Fallback ? kDirectInter
                       : s.kind == Kind::AppOpen  ? kAppOpen
                                                  : kInter;
    engine::AdUnitScript script;
    script.fill = engine::AdUnitScript::Fill::Always;
    script.failDisplay = s.failDisplay;
    script.eventDelivery = s.delivery;
    if (s.kind == Kind::Interstitial || s.kind == Kind::Rewarded)
        sim->ScriptAdUnit(unit, script);
    else
        platform.Find<engine::DirectAdNetworkSimulator>()->ScriptAdUnit(unit, script);
    if (s.offline) {
        reach->Set(engine::NetworkReachability::NotReachable);
    } else if (s.kind == Kind::Interstitial || s.kind == Kind::Rewarded) {
        sim->MakeReady(s.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, unit);
    }
    engine.Frame(kDt);

    Outcome out;
    const auto mainThread = std::this_thread::get_id();
    auto continuation = [&] {
        ++out.runs;
        out.ranAt = engine::Time::realtimeSinceStartupAsDouble();
        if (std::this_thread::get_id() != mainThread) out.offMainThread = true;
    };
    requestedAt = engine::Time::realtimeSinceStartupAsDouble();
    switch (s.kind) {
        case Kind::Rewarded:
            ads->ShowRewardVideo(continuation, "");
            break;
        case Kind::Interstitial:
        case Kind::Fallback:
            ads->ShowAdUnit(continuation, "next");
            break;
        case Kind::AppOpen:
            appOpen->ShowAdIfAvailable(continuation);
            break;
    }

    // The player: closes the ad once it may, after the video ended when watching to the end.
    earned = false;
    shown = false;
    const double end = requestedAt + AdsManager::kShowWatchdogSeconds + kMaxLate + kMaxTwiceGap + 2;
    while (engine::Time::realtimeSinceStartupAsDouble() < end) {
        if (auto ad = platform.Overlay().fullScreenAd) {
            shown = true;
            earned = earned || ad->rewardEarned;
            const bool wantsOut = !s.rewarded || !s.watchToEnd || ad->rewardEarned;
            if (ad->canClose && wantsOut) platform.CloseFullScreenAd();
        }
        engine.Frame(kDt);
        // Settled: nothing on screen and every delayed or duplicate delivery has had its time.
        if (!platform.Overlay().fullScreenAd && out.runs > 0 &&
            engine::Time::realtimeSinceStartupAsDouble() > out.ranAt + kMaxLate + kMaxTwiceGap + 1)
            break;
    }
    engine::Destroy(go);
    engine.Frame(kDt);
    game::GamePrefs::Close();
    return out;
}

TEST(AdsContract, EveryContinuationRunsOnceOnTheMainThreadWhateverTheSdkDoes) {
    // Ten thousand ad lifetimes make a long log.
    const bool console = engine::Log::ConsoleEnabled();
    engine::Log::SetConsoleEnabled(false);
    struct Restore {
        bool on;
        ~Restore() { engine::Log::SetConsoleEnabled(on); }
    } restore{console};
    std::map<Kind, int> kinds;
    int rewardsGranted = 0, rewardsWithheld = 0;
    for (uint64_t seed = 1; seed <= kSchedules; ++seed) {
        const Schedule s = Draw(seed);
        double requestedAt = 0;
        bool earned = false, shown = false;
        const Outcome o = Play(s, requestedAt, earned, shown);
        ASSERT_FALSE(o.offMainThread) << s.text;
        ++kinds[s.kind];
        if (!s.rewarded) {
            ASSERT_EQ(o.runs, 1) << s.text;
            ASSERT_LE(o.ranAt - requestedAt, AdsManager::kShowWatchdogSeconds + 1.5 + 2 * kDt)
                << s.text << ": the game waited too long";
            continue;
        }
        const bool reported = s.delivery.at(AdEvent::RewardReceived).mode != Delivery::Never;
        const bool granted = !s.offline && !s.failDisplay && earned && reported;
        ASSERT_EQ(o.runs, granted ? 1 : 0) << s.text << (earned ? " (earned)" : " (not earned)");
        if (granted) {
            ++rewardsGranted;
        } else {
            ++rewardsWithheld;
        }
    }
    RecordProperty("schedules", kSchedules);
    std::printf(
        "ads contract: %d schedules (%d mediation interstitials, %d fallback interstitials, "
        "%d app-open ads, %d rewarded: %d granted, %d withheld)\n",
        kSchedules, kinds[Kind::Interstitial], kinds[Kind::Fallback], kinds[Kind::AppOpen],
        kinds[Kind::Rewarded], rewardsGranted, rewardsWithheld);
    EXPECT_GT(rewardsGranted, 0);
    EXPECT_GT(rewardsWithheld, 0);
}

}  // namespace
