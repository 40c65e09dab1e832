// The continuation contract of AdsManager against an ad SDK that misbehaves the ways real ones
// do. Each seeded schedule scripts the simulated mediation SDK (every event on time, late,
// twice, never, from another thread; the reward before or after the close; a display
// failure; no network), makes one request and plays the player who closes the ad (watching
// a rewarded video to the end or not). Whatever the schedule, an interstitial continuation
// runs exactly once, within the show watchdog; a reward callback runs exactly once when the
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

using engine::AdEvent;
using engine::AdFormat;
using engine::Delivery;
using engine::DeliveryScript;
using game::AdsManager;

namespace {

constexpr int kSchedules = 10000;
constexpr float kDt = 0.25f;
constexpr double kMaxLate = 20.0, kMaxTwiceGap = 3.0;
const char* const kInter = "inter-unit";
const char* const kReward = "reward-unit";

struct Schedule {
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
    s.rewarded = rng() % 2 == 0;
    s.offline = rng() % 10 == 0;
    s.failDisplay = rng() % 10 == 0;
    s.rewardAfterClose = rng() % 2 == 0;
    s.watchToEnd = rng() % 4 != 0;
    std::ostringstream t;
    t << "seed " << seed << ": " << (s.rewarded ? "rewarded" : "interstitial")
      << (s.offline ? ", offline" : "") << (s.failDisplay ? ", display fails" : "")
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

    auto* go = engine::GameObject::Create("AdsManager");
    go->SetActive(false);
    auto* ads = go->AddComponent<AdsManager>();
    ads->config = {"sdk-key", kInter, kReward, "banner-unit", "mrec-unit", ""};
    go->SetActive(true);
    platform.AttachToEngine(engine);
    engine.RunUntil([&] { return ads->SdkInitialized(); }, 5.f, kDt);
    engine.Frame(kDt);  // the initialised callback reaches the manager

    const char* unit = s.rewarded ? kReward : kInter;
    engine::AdUnitScript script;
    script.fill = engine::AdUnitScript::Fill::Always;
    script.failDisplay = s.failDisplay;
    script.eventDelivery = s.delivery;
    sim->ScriptAdUnit(unit, script);
    if (s.offline) {
        reach->Set(engine::NetworkReachability::NotReachable);
    } else {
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
    if (s.rewarded)
        ads->ShowRewardVideo(continuation, "");
    else
        ads->ShowAdUnit(continuation, "next");

    // The player: closes the ad once it may, after the video ended when watching to the end.
    earned = false;
    shown = false;
    const double end = requestedAt + AdsManager::kShowWatchdogSeconds + kMaxLate + kMaxTwiceGap + 2;
    while (engine::Time::realtimeSinceStartupAsDouble() < end) {
        if (auto ad = sim->Overlay()) {
            shown = true;
            earned = earned || ad->rewardEarned;
            const bool wantsOut = !s.rewarded || !s.watchToEnd || ad->rewardEarned;
            if (ad->canClose && wantsOut) sim->Close();
        }
        engine.Frame(kDt);
        // Settled: nothing on screen and every delayed or duplicate delivery has had its time.
        if (!sim->Overlay() && out.runs > 0 &&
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
    int interstitials = 0, rewardsGranted = 0, rewardsWithheld = 0;
    for (uint64_t seed = 1; seed <= kSchedules; ++seed) {
        const Schedule s = Draw(seed);
        double requestedAt = 0;
        bool earned = false, shown = false;
        const Outcome o = Play(s, requestedAt, earned, shown);
        ASSERT_FALSE(o.offMainThread) << s.text;
        if (!s.rewarded) {
            ++interstitials;
            ASSERT_EQ(o.runs, 1) << s.text;
            ASSERT_LE(o.ranAt - requestedAt, AdsManager::kShowWatchdogSeconds + 2 * kDt)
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
    std::printf("ads contract: %d schedules (%d interstitials, %d rewards granted, %d withheld)\n",
                kSchedules, interstitials, rewardsGranted, rewardsWithheld);
    EXPECT_GT(rewardsGranted, 0);
    EXPECT_GT(rewardsWithheld, 0);
}

}  // namespace
