// The ad request contract in its current state, with no ad SDK connected: interstitial
// requests continue once and at once, rewarded requests toast and never pay, and the
// in-game screen swaps the recorded banner formats when popups open and close.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

using game::AdsManager;
using game::BannerPosition;
using game::GoogleMobileAdsManager;
using game::MrecPlacement;

namespace {

// Both managers live on separate objects in one scene, so a call on the direct one can be checked
// through the state of the other.
class AdRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        // Opened before the managers are created, because a new AdsManager already depends on
        // stored values, as the first-use gate test shows.
        game::GamePrefs::OpenInMemory();
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        direct = engine::GameObject::Create("Direct")->AddComponent<GoogleMobileAdsManager>();
    }
    void TearDown() override { game::GamePrefs::Close(); }
    engine::ToastSimulator* Toasts() { return platform.Find<engine::ToastSimulator>(); }

    engine::Engine engine;
    engine::Platform platform;
    AdsManager* ads = nullptr;
    GoogleMobileAdsManager* direct = nullptr;
};

TEST_F(AdRequests, InterstitialContinuationRunsExactlyOnceAtOnceOnEveryPath) {
    // doneAds is the stored first-use gate (0 closed, 1 open), and interval tells whether the
    // waiting time between ads has passed.
    struct Case {
        const char* what;
        int doneAds;
        bool interval, ignoreInterval, debug;
    } cases[] = {
        {"before the first-use gate", 0, true, false, false},
        {"gate open, interval passed", 1, true, false, false},
        {"gate open, inside the interval", 1, false, false, false},
        {"inside the interval, interval ignored", 1, false, true, false},
        {"test mode", 0, true, false, true},
    };
    for (const Case& c : cases) {
        // The rows share one manager, so every row sets all of its inputs again; otherwise the
        // previous row's values would carry over.
        game::GamePrefs::Store().SetInt("done_ads", c.doneAds);
        ads->doneAdsInterval = c.interval;
        ads->isDebug = c.debug;
        int runs = 0, hasAd = 0;
        ads->ShowAdUnit([&] { ++runs; }, "back", [&] { ++hasAd; }, c.ignoreInterval);
        // Checked before any frame runs, which proves that the continuation is called inside
        // ShowAdUnit. The three frames below would expose a delayed second call.
        EXPECT_EQ(runs, 1) << c.what;
        EXPECT_EQ(hasAd, 0) << c.what << ": no ad is ever shown";
        engine.Run(3);
        EXPECT_EQ(runs, 1) << c.what << ": never a second time";
    }
    EXPECT_EQ(AdsManager::forceAdsPosition, "back");
}

TEST_F(AdRequests, InsideTheIntervalTheRequestIsLoggedAsMissTime) {
    game::GamePrefs::Store().SetInt("done_ads", 1);
    ads->doneAdsInterval = false;
    // Created before the request, so that the logged line falls within its lifetime.
    engine::LogCapture log;
    ads->ShowAdUnit([] {}, "undo");
    EXPECT_TRUE(log.Contains("miss time"));
}

TEST_F(AdRequests, RewardedRequestToastsAndNeverPays) {
    int paid = 0;
    ads->ShowRewardVideo([&] { ++paid; }, "");
    // Three seconds leave room for a late payment, which would also break the count.
    engine.RunFor(3.f);
    EXPECT_EQ(paid, 0);
    ASSERT_NE(Toasts(), nullptr);
    EXPECT_EQ(Toasts()->History(), std::vector<std::string>{"Ads not ready yet!"});

    platform.Find<engine::ReachabilitySimulator>()->Set(engine::NetworkReachability::NotReachable);
    ads->ShowRewardVideo([&] { ++paid; }, "");
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Toasts()->History().back(), "No internet connection!");
    // One toast from the first request and two from the offline one, the last of them about the
    // connection: 1 + 2 = 3.
    EXPECT_EQ(Toasts()->History().size(), 3u);
}

TEST_F(AdRequests, MrecHideLeavesOrRestoresTheBottomBanner) {
    ads->ShowBanner();
    ads->ShowMRECsCustom(true);
    EXPECT_FALSE(ads->BannerVisible());
    EXPECT_EQ(ads->CurrentMrecPlacement(), MrecPlacement::Custom);
    // The argument decides what happens to the banner that the MREC replaced: false leaves it
    // hidden, true shows it again at the bottom centre.
    ads->HideMRECs(false);
    EXPECT_FALSE(ads->MrecVisible());
    EXPECT_FALSE(ads->BannerVisible()) << "HideMRECs(false) leaves the banner alone";
    ads->ShowMRECsBottom(false);
    ads->HideMRECs(true);
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_EQ(ads->CurrentBannerPosition(), BannerPosition::BottomCenter);
}

TEST_F(AdRequests, FailedCollapsibleBannerFallsBackToTheMediationBannerAndOptionallyTheMrec) {
    direct->LoadBannerAds(false);
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_FALSE(ads->MrecVisible());
    // The banner is already up from the first call; the flag's effect is the additional MREC.
    direct->LoadBannerAds(true);
    EXPECT_EQ(ads->CurrentMrecPlacement(), MrecPlacement::Custom);
    EXPECT_FALSE(direct->HasCollapsibleBanner());
}

TEST_F(AdRequests, FirstUseGateOpensWithSetDoneAndAtTheStartAfterTheRatingPrompt) {
    EXPECT_FALSE(ads->IsDone());
    ads->SetDone();
    EXPECT_TRUE(ads->IsDone());
    EXPECT_EQ(game::GamePrefs::Store().GetInt("done_ads"), 1);

    game::GamePrefs::Store().SetInt("done_ads", 0);
    // A stored 0 differs from a missing key: the manager from SetUp started without the key and
    // its gate stayed closed, while the next one finds 0 and opens it.
    game::GamePrefs::Store().SetInt("done_rate_us", 0);
    engine::Destroy(ads->gameObject());
    // The old manager must be gone before the next is created, or the new one would count as a
    // second manager and remove itself. From here on, ads must not be used.
    engine.Run(1);
    auto* next = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    EXPECT_EQ(AdsManager::instance.Get(), next);
    EXPECT_TRUE(next->IsDone());
}

TEST_F(AdRequests, ASecondManagerRemovesItselfAndRaisingWithoutListenersIsHarmless) {
    auto* twin = engine::GameObject::Create("Twin")->AddComponent<AdsManager>();
    // The Ref turns empty once the twin is destroyed, whereas the plain pointer would dangle after
    // the frame below.
    engine::Ref<AdsManager> twinRef(twin);
    engine.Run(1);
    EXPECT_FALSE(twinRef);
    EXPECT_EQ(AdsManager::instance.Get(), ads);
    // Has no expectation of its own: returning normally is the check.
    ads->OnPopupShow.Invoke(true);
}

}  // namespace
