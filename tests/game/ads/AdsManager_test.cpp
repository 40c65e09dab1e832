// AdsManager's decisions on the simulated mediation SDK: the first-use gate, the interval
// between full-screen ads, the rewarded video's toasts and delayed reward, the load back-off,
// the revenue reports and the MREC's remote switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/common/RemoteConfigControl.h"

using engine::AdEvent;
using engine::AdFormat;
using game::AdsManager;

namespace {

// The fixture wires AdsManager to platform simulators and steps the engine's clock by hand, so
// seconds of waiting cost a few frames. Start brings the manager up, Ready hands the simulator a
// loaded ad, and Interstitial plays one request through to its continuation. With the fill rate at
// 0, an interstitial or rewarded video is there because a test asked for it, so a missing ad
// points at a decision of the manager. The preference store and the static callbacks are shared by
// the whole process, which is why SetUp resets them. Preferences and remote values that must hold
// from the beginning are written before Start.
constexpr float kDt = 0.05f;
const char* const kInter = "inter-unit";
const char* const kReward = "reward-unit";

// Load delay and jitter are zero, so the gaps the tests measure come from the manager's own
// timers. That is what lets them compare times with a tolerance of two frames, 0.1 s.
engine::PlatformOptions FastSdk() {
    engine::PlatformOptions po;
    po.adMediation.initDelaySeconds = 0.1;
    po.adMediation.fill.loadDelaySeconds = 0;
    po.adMediation.fill.loadJitterSeconds = 0;
    po.adMediation.fill.fillRate = 0;  // nothing loads unless a test makes it ready
    po.adMediation.adViewRefreshSeconds = 0;
    return po;
}

class AdsManagerTest : public ::testing::Test {
  protected:
    // The static callbacks outlive a fixture, so one left by an earlier test would still be set
    // here. The store is opened before the components are created, and Close in TearDown ends its
    // life with the test.
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        AdsManager::actionFullAds = nullptr;
        AdsManager::actionRewarded = nullptr;
        platform.AttachToEngine(engine);
        sim = platform.Find<engine::AdMediationSimulator>();
        engine::GameObject::Create("Analytics")->AddComponent<game::AnalyticsManager>();
        remote = engine::GameObject::Create("Remote")->AddComponent<game::RemoteConfigControl>();
    }
    void TearDown() override { game::GamePrefs::Close(); }

    // Creates the manager and runs until its SDK is up and the formats are set up.
    void Start() {
        auto* go = engine::GameObject::Create("AdsManager");
        // The component is added while the object is inactive, so the unit ids are in config
        // before the manager is activated.
        go->SetActive(false);
        ads = go->AddComponent<AdsManager>();
        ads->config = {"sdk-key", kInter, kReward, "banner-unit", "mrec-unit", ""};
        go->SetActive(true);
        // ASSERT_TRUE compiles only in a function that returns void, so Start hands the manager
        // over through the ads member. A failure here leaves Start but does not by itself end the
        // calling test.
        ASSERT_TRUE(engine.RunUntil([&] { return ads->SdkInitialized(); }, 5.f, kDt));
        engine.Frame(kDt);
    }
    // A format other than Rewarded gets the interstitial unit id, so the helper fits just these
    // two formats. The frame afterwards gives the manager a chance to see the loaded ad.
    void Ready(AdFormat f) {
        sim->MakeReady(f, f == AdFormat::Rewarded ? kReward : kInter);
        engine.Frame(kDt);
    }
    // Shows an interstitial at `placement` and closes it as soon as it may be closed.
    // Returns how often the continuation ran, and whether an ad was on screen.
    std::pair<int, bool> Interstitial(const std::string& placement) {
        // A refused request runs the continuation without an overlay, so the result is {1, false}.
        // A shown ad has to be closed before the continuation runs, giving {1, true}. If it never
        // runs, the loop gives up after 10 s and returns 0 runs.
        int runs = 0;
        ads->ShowAdUnit([&] { ++runs; }, placement);
        bool shown = false;
        engine.RunUntil(
            [&] {
                // The overlay is looked at before runs is tested, so an ad seen in the same check
                // as the continuation still counts as shown. Close waits for canClose because the
                // ad cannot be dismissed from its first moment.
                if (auto ad = sim->Overlay()) {
                    shown = true;
                    if (ad->canClose) sim->Close();
                }
                return runs > 0;
            },
            10.f, kDt);
        return {runs, shown};
    }
    // Gathers the "placement" values of the events with this name; an event without that parameter
    // adds nothing. The tests read back() as the latest report, so at least one such event must
    // have been logged. std::get throws if the value is not a string.
    std::vector<std::string> AnalyticsPlacements(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& r : platform.Find<engine::AnalyticsSimulator>()->EventsNamed(event))
            for (const auto& p : r.params)
                if (p.name == "placement") out.push_back(std::get<std::string>(p.value));
        return out;
    }
    int AttributionCount(const std::string& event) {
        int n = 0;
        for (const auto& r : platform.Find<engine::AttributionSimulator>()->Records())
            n += r.event == event;
        return n;
    }

    // Members are destroyed in reverse order, so the platform goes before the engine it is
    // attached to.
    engine::Engine engine;
    engine::Platform platform{FastSdk()};
    engine::AdMediationSimulator* sim = nullptr;
    game::RemoteConfigControl* remote = nullptr;
    AdsManager* ads = nullptr;
};

// The ad is ready before the first request, so its absence from the screen can only come from the
// gate. The continuation must still run once, or the game would hang on a refused ad.
TEST_F(AdsManagerTest, FirstUseGateHoldsBackInterstitialsUntilTheRatingPrompt) {
    Start();
    Ready(AdFormat::Interstitial);
    auto [runs, shown] = Interstitial("next");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(shown) << "a new player sees no interstitial";
    EXPECT_EQ(AttributionCount("af_inters_logicgame"), 0) << "the gate comes before the event";

    ads->SetDone();  // the rating prompt's rate routine
    EXPECT_EQ(game::GamePrefs::Store().GetInt("done_ads", 0), 1);
    // Ready is not called again: the refused request did not use up the ad, and this one shows it.
    std::tie(runs, shown) = Interstitial("next");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shown) << "the first request after the prompt shows the ready ad";
    EXPECT_EQ(AttributionCount("af_inters_successfullyloaded"), 1);
    // The placement passed to ShowAdUnit is appended to the event name, so "next" gives
    // "InterstitialAdClosedEvent_next".
    EXPECT_EQ(AnalyticsPlacements("inter_ad").back(), "InterstitialAdClosedEvent_next");
}

TEST_F(AdsManagerTest, OnceOfferedThePromptLaterStartsPassTheGate) {
    // The stored value is 0 and the gate still opens, so having the key counts here, not a value
    // of 1. In the first-use test neither key is written and the request is refused.
    game::GamePrefs::Store().SetInt("done_rate_us", 0);
    Start();
    EXPECT_TRUE(ads->IsDone());
}

// The remote interval is left at its default of 25 s. The refused request at 10 s must not restart
// the timer: if it did, only 15 s would have passed when the request at 25 s is made, and no ad
// would show.
TEST_F(AdsManagerTest, IntervalSkipsARequestTenSecondsAfterACloseAndAllowsOneAfterTwentyFive) {
    game::GamePrefs::Store().SetInt("done_ads", 1);
    Start();
    Ready(AdFormat::Interstitial);
    ASSERT_TRUE(Interstitial("next").second);
    const double closedAt = engine::Time::realtimeSinceStartupAsDouble();
    // The first ad is used up and nothing refills by itself, so a second one is made ready.
    // Without it the refusal below could be blamed on a missing ad.
    Ready(AdFormat::Interstitial);

    // Ready has already spent a frame since closedAt, so the time used is subtracted to land 10 s
    // after the close instead of 10 s after this line.
    engine.RunFor(
        10.f - static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - closedAt), kDt);
    {
        engine::LogCapture log;
        auto [runs, shown] = Interstitial("undo");
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(shown);
        EXPECT_TRUE(log.Contains("miss time"));
    }
    // The additional frame keeps the request clear of the boundary, since closedAt is read a
    // little after the close itself.
    engine.RunUntil(
        [&] { return engine::Time::realtimeSinceStartupAsDouble() >= closedAt + 25.0 + kDt; }, 30.f,
        kDt);
    auto [runs, shown] = Interstitial("back");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shown) << "25 s of real time after the close the next ready ad shows";
}

TEST_F(AdsManagerTest, ARemoteIntervalAppliesToTheNextTimer) {
    game::GamePrefs::Store().SetInt("done_ads", 1);
    // 40 is larger than the default of 25, so the refusal after 30 s proves the remote value is in
    // use. Another 11 s brings the wait to at least 41 s, and the ad that was ready all along
    // shows.
    remote->ads_interval_android = 40;
    Start();
    Ready(AdFormat::Interstitial);
    ASSERT_TRUE(Interstitial("next").second);
    Ready(AdFormat::Interstitial);
    engine.RunFor(30.f, kDt);
    EXPECT_FALSE(Interstitial("next").second) << "30 s < 40 s";
    engine.RunFor(11.f, kDt);
    EXPECT_TRUE(Interstitial("next").second);
}

TEST_F(AdsManagerTest, RewardedRequestWithoutAnAdToastsAndNeverPays) {
    Start();
    auto* toasts = platform.Find<engine::ToastSimulator>();
    auto* reach = platform.Find<engine::ReachabilitySimulator>();
    // The connection decides how many toasts appear: one when online, two in this order when
    // offline. The analytics event differs too, though neither case pays a reward.
    struct Case {
        bool online;
        std::vector<std::string> toasts;
        const char* event;
    } cases[] = {
        {true, {"Ads not ready yet!"}, "RewardedVideoAdNotReady_InternetReady"},
        {false,
         {"Ads not ready yet!", "No internet connection!"},
         "RewardedVideoAdNotReady_InternetNotReady"},
    };
    // The toast history keeps growing over both cases, so seen marks where the current case
    // begins.
    size_t seen = 0;
    for (const Case& c : cases) {
        reach->Set(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                            : engine::NetworkReachability::NotReachable);
        int paid = 0;
        ads->ShowRewardVideo([&] { ++paid; }, "");
        // Three seconds is far longer than the reward delay, so a reward granted late by mistake
        // would be counted as well.
        engine.RunFor(3.f, kDt);
        EXPECT_EQ(paid, 0);
        std::vector<std::string> shown(toasts->History().begin() + seen, toasts->History().end());
        seen = toasts->History().size();
        EXPECT_EQ(shown, c.toasts);
        EXPECT_EQ(AnalyticsPlacements("reward_ad").back(), c.event);
    }
}

TEST_F(AdsManagerTest, RewardRunsAFifthOfASecondAfterTheEventAndBlocksTheNextInterstitial) {
    game::GamePrefs::Store().SetInt("done_ads", 1);
    Start();
    Ready(AdFormat::Rewarded);
    Ready(AdFormat::Interstitial);
    // Realtime is never negative, so -1 means the reward has not run yet; the same holds for
    // rewardAt below.
    double paidAt = -1;
    ads->ShowRewardVideo([&] { paidAt = engine::Time::realtimeSinceStartupAsDouble(); }, "");
    ASSERT_TRUE(engine.RunUntil([&] { return paidAt >= 0; }, 10.f, kDt));
    EXPECT_TRUE(sim->Overlay()) << "the reward runs while the video is still on screen";
    double rewardAt = -1;
    for (const auto& e : sim->History())
        if (e.event == AdEvent::RewardReceived) rewardAt = e.realtime;
    // Both times are on the realtime clock: the simulator's stamp for the reward event and the
    // moment the callback ran. Two frames of slack cover the rounding of the delay to whole
    // frames.
    EXPECT_NEAR(paidAt - rewardAt, AdsManager::kWaitRewardedSeconds, 2 * kDt);
    EXPECT_EQ(AnalyticsPlacements("reward_ad").back(), "RewardedVideoAdRewardedEvent_");
    sim->Close();
    engine.RunFor(1.f, kDt);
    // The gate is open and an interstitial is ready, so the running interval is the one thing left
    // to refuse it.
    EXPECT_FALSE(Interstitial("next").second) << "inside the interval the reward restarted";
}

TEST_F(AdsManagerTest, LoadFailuresBackOffExponentiallyAndASuccessResetsTheSeries) {
    // The delay doubles from 2 s and stops growing at 64 s, so attempts 6 and 7 give the same
    // value. Powers of two are exact in a float, which makes EXPECT_EQ fine here.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(AdsManager::RetryDelay(i + 1), expected[i]);

    Start();
    engine.RunFor(6.f, kDt);  // the first interstitial load, 6 s after set-up, fails
    // Returns the times of the failed interstitial loads, leaving out failures of other formats,
    // which would break up the series.
    auto failures = [&] {
        std::vector<double> at;
        for (const auto& e : sim->History())
            if (e.event == AdEvent::LoadFailed && e.format == AdFormat::Interstitial)
                at.push_back(e.realtime);
        return at;
    };
    // Five failures enclose four gaps of 2 + 4 + 8 + 16 = 30 s, well within the 60 s limit.
    engine.RunUntil([&] { return failures().size() >= 5; }, 60.f, kDt);
    auto at = failures();
    ASSERT_GE(at.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(at[i + 1] - at[i], expected[i], 2 * kDt) << i;
    EXPECT_EQ(ads->interstitialRetryAttempt, 5);

    sim->fill().fillRate = 1;
    // After the fifth failure the next try is 32 s away, so 33 s is enough for it to run with the
    // fill rate now at 1.
    engine.RunFor(33.f, kDt);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0) << "a load that fills resets the series";
}

TEST_F(AdsManagerTest, RevenueGoesToAnalyticsTwiceAndToAttributionWithItsParametersInOrder) {
    game::GamePrefs::Store().SetInt("done_ads", 1);
    Start();
    Ready(AdFormat::Interstitial);
    ASSERT_TRUE(Interstitial("next").second);
    auto* analytics = platform.Find<engine::AnalyticsSimulator>();
    // Both events carry the same six parameters in the same order, so the indices below hold for
    // either name.
    for (const char* name : {"ad_impression", "ad_impression_abi"}) {
        auto events = analytics->EventsNamed(name);
        ASSERT_EQ(events.size(), 1u) << name;
        const auto& p = events[0].params;
        std::vector<std::string> names;
        for (const auto& param : p) names.push_back(param.name);
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                                   "ad_format", "value", "currency"}));
        EXPECT_EQ(std::get<std::string>(p[0].value), "AppLovin");
        EXPECT_EQ(std::get<std::string>(p[2].value), kInter);
        EXPECT_EQ(std::get<std::string>(p[3].value), "INTER");
        EXPECT_GT(std::get<double>(p[4].value), 0);
        EXPECT_EQ(std::get<std::string>(p[5].value), "USD");
    }
    const engine::AttributionRecord* report = nullptr;
    // Ad revenue records share the list with ordinary events, and isAdRevenue tells them apart.
    for (const auto& r : platform.Find<engine::AttributionSimulator>()->Records())
        if (r.isAdRevenue) report = &r;
    ASSERT_NE(report, nullptr);
    std::vector<std::string> keys;
    for (const auto& [k, v] : report->revenue.additionalParameters) keys.push_back(k);
    // Attribution has a placement at index 4, which moves value from 4 to 5 compared with the
    // analytics events.
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                              "ad_format", "placement", "value", "currency"}));
    // The platform name begins with a small letter here and a capital in analytics; the two
    // spellings must stay as they are.
    EXPECT_EQ(report->revenue.additionalParameters[0].second, "appLovin");
    EXPECT_EQ(report->revenue.additionalParameters[4].second, "next");
    // The value is sent as text, and an "e" would mean scientific notation such as 1e-05.
    EXPECT_EQ(report->revenue.additionalParameters[5].second.find('e'), std::string::npos)
        << "a plain decimal number";
}

TEST_F(AdsManagerTest, MrecRemoteSwitchGuardsOnlyTheCustomPosition) {
    Start();
    // Loads now fill, so the MREC exists and is loaded before the switch is tried; otherwise an
    // invisible view would prove nothing.
    sim->fill().fillRate = 1;
    engine.RunFor(3.f, kDt);  // the MREC is created 1 s after set-up and loads
    remote->mrec_on_off = 0;
    ads->ShowMRECsCustom(false);
    EXPECT_FALSE(ads->MrecVisible());
    ads->ShowMRECsBottom(false);
    engine.Frame(kDt);
    bool shown = false;
    // Asks the simulator's views instead of the manager's flag, so the check covers what is really
    // on screen. The bottom position shows even though the switch is still 0.
    for (const auto& v : sim->AdViews()) shown |= v.format == AdFormat::MRec && v.visible;
    EXPECT_TRUE(shown);
}

}  // namespace
