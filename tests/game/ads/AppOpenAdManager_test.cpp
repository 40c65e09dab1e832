// App-open ads on the simulated direct network: shown at the end of loading when one is ready,
// on the return to the foreground unless the player comes back from another full-screen ad,
// never with "NoAds" or "appOpenAds" 0, and not once the loaded ad has expired.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/common/RemoteConfigControl.h"

using game::AppOpenAdManager;

namespace {

// The tests put an AppOpenAdManager with a single ad unit on the simulated network, let it load,
// and then trigger a show either by calling ShowAdIfAvailable or by pausing and resuming the
// engine. CloseIfShown tells whether an ad came up and clears it away for the next step.
// ResumeFromAds and ConfigResumeApp are static, so SetUp puts them back to known values before a
// manager exists.
constexpr float kDt = 0.05f;

// A load takes a fixed 0.2 s and fills, so the 2 s that Start runs are enough for the first ad to
// arrive.
engine::PlatformOptions Options() {
    engine::PlatformOptions po;
    po.directAds.fill.loadDelaySeconds = 0.2;
    po.directAds.fill.loadJitterSeconds = 0;
    po.directAds.fill.fillRate = 1;
    return po;
}

class AppOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        AppOpenAdManager::ResumeFromAds = false;
        AppOpenAdManager::ConfigResumeApp = true;
        AppOpenAdManager::actionFullAds = nullptr;
        platform.AttachToEngine(engine);
        direct = platform.Find<engine::DirectAdNetworkSimulator>();
        direct->Initialize({});  // as the direct network manager does at start
        remote = engine::GameObject::Create("Remote")->AddComponent<game::RemoteConfigControl>();
        engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
    }
    void TearDown() override { game::GamePrefs::Close(); }
    AppOpenAdManager* Start(bool fill = true) {
        // The script has to be in place before the manager is activated, or its first load would
        // still fill.
        if (!fill) direct->ScriptAdUnit("aoa", {engine::AdUnitScript::Fill::Never});
        auto* go = engine::GameObject::Create("AppOpen");
        go->SetActive(false);
        auto* m = go->AddComponent<AppOpenAdManager>();
        m->ID_TIER_1 = "aoa";
        go->SetActive(true);
        engine.RunFor(2.f, kDt);
        return m;
    }
    // Closes whatever app-open ad is up; returns whether one was.
    bool CloseIfShown() {
        // The ad gets 0.2 s to appear. The wait for canClose reads through the overlay, so it must
        // stay up until Close, and the second afterwards leaves time for the close to reach the
        // manager and its continuation.
        engine.RunFor(0.2f, kDt);
        if (!direct->Overlay()) return false;
        engine.RunUntil([&] { return direct->Overlay()->canClose; }, 5.f, kDt);
        direct->Close();
        engine.RunFor(1.f, kDt);
        return true;
    }

    engine::Engine engine;
    engine::Platform platform{Options()};
    engine::DirectAdNetworkSimulator* direct = nullptr;
    game::RemoteConfigControl* remote = nullptr;
};

TEST_F(AppOpen, AtTheEndOfLoadingTheReadyAdShowsAndTheContinuationRunsOnce) {
    // The first row shows the ad; the other three each change one condition: no fill, the remote
    // switch at 0, or "NoAds" set.
    struct Case {
        bool fill;
        int appOpenAds;
        bool noAds;
        bool shown;
    } cases[] = {{true, 1, false, true},
                 {false, 1, false, false},
                 {true, 0, false, false},
                 {true, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << c.appOpenAds << c.noAds);
        remote->appOpenAds = c.appOpenAds;
        game::GamePrefs::Store().SetInt("NoAds", c.noAds ? 1 : 0);
        AppOpenAdManager* m = Start(c.fill);
        // Availability follows the fill alone, even with the switch at 0 or "NoAds" set. Those two
        // settings hold the ad back when it is shown, not when it is loaded.
        EXPECT_EQ(m->IsAdAvailable(), c.fill);
        int runs = 0;
        m->ShowAdIfAvailable([&] { ++runs; });
        if (!c.shown) {
            EXPECT_EQ(runs, 1) << "no ad: at once";
        }
        EXPECT_EQ(CloseIfShown(), c.shown);
        // For the row that shows an ad, the continuation has run by the time CloseIfShown returns;
        // for the others it ran inside ShowAdIfAvailable.
        EXPECT_EQ(runs, 1);
        engine.RunFor(3.f, kDt);
        EXPECT_EQ(runs, 1) << "never twice";
        // The old manager is removed so the next row starts with a fresh one, and the empty script
        // undoes Fill::Never, which would otherwise carry over.
        engine::DestroyImmediate(m->gameObject());
        direct->ScriptAdUnit("aoa", {});
    }
}

TEST_F(AppOpen, ReturningToTheForegroundShowsOneExceptAfterAnotherFullScreenAd) {
    AppOpenAdManager* m = Start();
    m->isStart = false;
    // Start has left an ad loaded, so the flag alone explains why nothing shows. The ad stays
    // loaded and is the one that appears in the next step.
    AppOpenAdManager::ResumeFromAds = true;  // a rewarded video was just on screen
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_FALSE(CloseIfShown());

    AppOpenAdManager::ResumeFromAds = false;  // a plain switch to another application
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_TRUE(CloseIfShown());
    // Waiting for the reload matters for the last step: with an ad ready again, the refusal there
    // must come from isStart.
    EXPECT_TRUE(engine.RunUntil([&] { return m->IsAdAvailable(); }, 5.f, kDt)) << "reloaded";

    m->isStart = true;  // the loading screen has not finished
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_FALSE(CloseIfShown());
}

TEST_F(AppOpen, AnExpiredAdIsNotShownAndIsReplaced) {
    AppOpenAdManager* m = Start();
    ASSERT_TRUE(m->IsAdAvailable());
    const auto first = m->ad;
    // The lifetime is crossed in steps of 30 s instead of 0.05 s to keep the number of frames
    // small.
    engine.RunFor(static_cast<float>(AppOpenAdManager::kAdLifetimeSeconds) + 1.f, 30.f);
    EXPECT_FALSE(m->IsAdAvailable());
    int runs = 0;
    // An expired ad is treated like a missing one: the continuation runs at once, and a new ad is
    // loaded within the following 5 s.
    m->ShowAdIfAvailable([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(CloseIfShown());
    EXPECT_TRUE(engine.RunUntil([&] { return m->IsAdAvailable(); }, 5.f, kDt));
    // The kept handle proves that a different ad was loaded and the old one did not become valid
    // again.
    EXPECT_NE(m->ad, first);
}

}  // namespace
