// The direct network's fallback interstitial and collapsible banner on the simulated network:
// the fallback takes over an interstitial request exactly once when the mediation one is not
// ready, shows 1.5 s later and continues on its close; the collapsible banner replaces the
// mediation banner when it loads, falls back to it (and the MREC) when it fails, and its
// expansion starts the capping timer that only ReloadBanner honours.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
#include "game/services/common/RemoteConfigControl.h"

using game::AdsManager;
using game::GoogleMobileAdsManager;

namespace {

// Both ad managers run side by side here: requests go to AdsManager, whose own interstitial never
// fills, and GoogleMobileAdsManager steps in with the direct network's ads. The two also share the
// banner space, where showing or failing on one side changes what the other displays. SetUp opens
// the first-use gate and brings both managers up, so a test begins with a fallback interstitial
// loaded. Callbacks, interval flags and remote values decide the rest.
constexpr float kDt = 0.05f;

engine::PlatformOptions Options() {
    engine::PlatformOptions po;
    po.adMediation.fill.fillRate = 0;  // the mediation interstitial is never ready
    po.adMediation.initDelaySeconds = 0.1;
    po.directAds.fill.loadDelaySeconds = 0.2;
    po.directAds.fill.loadJitterSeconds = 0;
    po.directAds.fill.fillRate = 1;
    return po;
}

class DirectAds : public ::testing::Test {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        // Opens the first-use gate; without it AdsManager would turn requests away before the
        // fallback was asked.
        game::GamePrefs::Store().SetInt("done_ads", 1);
        AdsManager::actionFullAds = nullptr;
        GoogleMobileAdsManager::actionFullAds = nullptr;
        platform.AttachToEngine(engine);
        direct = platform.Find<engine::DirectAdNetworkSimulator>();
        remote = engine::GameObject::Create("Remote")->AddComponent<game::RemoteConfigControl>();
        auto* a = engine::GameObject::Create("Ads");
        // Both managers are configured on inactive objects, so their unit ids are set before
        // activation.
        a->SetActive(false);
        ads = a->AddComponent<AdsManager>();
        ads->config = {"key", "inter", "reward", "banner", "mrec", ""};
        a->SetActive(true);
        auto* g = engine::GameObject::Create("Direct");
        g->SetActive(false);
        gma = g->AddComponent<GoogleMobileAdsManager>();
        gma->InterAdUnitId = "direct-inter";
        gma->BannerAdUnitId = "direct-banner";
        g->SetActive(true);
        engine.RunFor(3.f, kDt);  // both SDKs up, the fallback interstitial loaded
    }
    void TearDown() override { game::GamePrefs::Close(); }
    // A view counts when it is both visible and loaded, so one still waiting for its ad is not
    // taken for a shown banner.
    bool CollapsibleShown() {
        for (const auto& v : direct->BannerViews())
            if (v.visible && v.loaded) return true;
        return false;
    }

    engine::Engine engine;
    engine::Platform platform{Options()};
    engine::DirectAdNetworkSimulator* direct = nullptr;
    game::RemoteConfigControl* remote = nullptr;
    AdsManager* ads = nullptr;
    GoogleMobileAdsManager* gma = nullptr;
};

TEST_F(DirectAds, TheFallbackTakesOverExactlyOnceShowsAfterOnePointFiveSecondsAndContinuesOnClose) {
    int runs = 0;
    // Taken just before the request, so the difference below is the whole wait the player sees,
    // within 0.1 s.
    const double asked = engine::Time::realtimeSinceStartupAsDouble();
    ads->ShowAdUnit([&] { ++runs; }, "next");
    EXPECT_EQ(runs, 0) << "the game waits for the fallback ad";
    ASSERT_TRUE(engine.RunUntil([&] { return direct->Overlay().has_value(); }, 5.f, kDt));
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - asked, 1.5, 2 * kDt);
    EXPECT_EQ(runs, 0);
    engine.RunUntil([&] { return direct->Overlay()->canClose; }, 5.f, kDt);
    direct->Close();
    engine.RunFor(1.f, kDt);
    EXPECT_EQ(runs, 1);
    // False means the interval is still running; the flag turns true when it is over.
    EXPECT_FALSE(gma->doneAdsInterval) << "its own interval started";

    // Inside that interval the fallback continues at once, without a log line.
    engine::LogCapture log;
    // Skipping AdsManager's interval lets the request get as far as the fallback, whose own
    // interval still refuses it. The continuation then runs inside the call, taking runs from 1 to
    // 2.
    ads->ShowAdUnit([&] { ++runs; }, "next", nullptr, /*ignore_ads_interval=*/true);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(log.Contains("Interstitial ad is not ready yet."));
    // Three seconds is twice the fallback's 1.5 s delay, so an ad or a second continuation that
    // was wrongly scheduled would turn up here.
    engine.RunFor(3.f, kDt);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(direct->Overlay());
}

TEST_F(DirectAds, WithNoFallbackReadyTheRequestContinuesAtOnceWithItsLogLine) {
    // The script affects loads made from now on; the ad loaded in SetUp stays usable until the
    // next line replaces it.
    direct->ScriptAdUnit("direct-inter", {engine::AdUnitScript::Fill::Never});
    gma->LoadInterstitialAd();  // the loaded one is replaced by a load that fails
    engine.RunFor(1.f, kDt);
    engine::LogCapture log;
    int runs = 0;
    ads->ShowAdUnit([&] { ++runs; }, "back");
    EXPECT_EQ(runs, 1);
    // The log line separates this case from a fallback held back by its interval, which continues
    // silently.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
}

TEST_F(DirectAds, CollapsibleBannerReplacesTheMediationBannerOrFallsBackWithTheMrec) {
    // The mediation banner is requested first, so the later check that it is hidden has something
    // to detect.
    ads->ShowBanner();
    gma->LoadBannerAds(true);
    EXPECT_EQ(direct->LastRequest("direct-banner")->extras.at("collapsible"), "bottom");
    engine.RunFor(1.f, kDt);
    EXPECT_TRUE(CollapsibleShown());
    EXPECT_FALSE(ads->BannerVisible()) << "a loaded collapsible hides the mediation banner";
    gma->DestroyBanner();
    EXPECT_FALSE(gma->HasCollapsibleBanner());
    // Destroying must also remove the view from the network, not just clear the manager's
    // reference.
    EXPECT_EQ(direct->LiveBannerCount(), 0u);

    // The mediation banner comes back in all three rows. The MREC joins it only when the backup
    // argument is true and mrec_on_off is 1; the second and third rows take away one of these
    // each.
    struct Case {
        bool backup;
        int mrecOnOff;
        bool mrec;
    } cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}};
    for (const Case& c : cases) {
        direct->ScriptAdUnit("direct-banner", {engine::AdUnitScript::Fill::Never});
        remote->mrec_on_off = c.mrecOnOff;
        // Clears what the previous row left showing, so the checks below see the result of this
        // failure alone.
        ads->HideMRECs(false);
        ads->HideBanner();
        gma->LoadBannerAds(c.backup);
        engine.RunFor(1.f, kDt);
        EXPECT_TRUE(ads->BannerVisible()) << "the mediation banner instead";
        EXPECT_EQ(ads->CurrentMrecPlacement() == game::MrecPlacement::Custom, c.mrec)
            << c.backup << " " << c.mrecOnOff;
        gma->DestroyBanner();
    }
}

TEST_F(DirectAds, ExpandingTheBannerStartsTheCappingThatOnlyReloadBannerHonours) {
    // Set before the expansion, because that is what starts the timer. The 0.5 s and 10 s runs
    // below add up to 10.5 s, just past the 10 s capping.
    remote->collap_capping = 10;
    gma->LoadBannerAds(false);
    engine.RunFor(1.f, kDt);
    // A banner must be loaded before it can be expanded; the second before this covers the 0.2 s
    // load.
    ASSERT_TRUE(direct->ExpandBanner(gma->bannerViewAd));
    engine.RunFor(0.5f, kDt);
    EXPECT_FALSE(gma->doneCollapInterval);
    gma->ReloadBanner();
    EXPECT_FALSE(gma->HasCollapsibleBanner()) << "inside the capping ReloadBanner only destroys";
    gma->LoadBannerAds(false);
    // No frame has run since LoadBannerAds, so HasCollapsibleBanner means that a banner view
    // exists, not that its ad has loaded.
    EXPECT_TRUE(gma->HasCollapsibleBanner()) << "LoadBannerAds ignores the capping";
    engine.RunFor(10.f, kDt);
    EXPECT_TRUE(gma->doneCollapInterval);
    remote->collap_on_off = 0;
    // The capping is over, so the remote switch alone stops the reload. The banner from the
    // earlier LoadBannerAds is still removed by this call.
    gma->ReloadBanner();
    EXPECT_FALSE(gma->HasCollapsibleBanner()) << "collap_on_off 0 prevents the reload";
    remote->collap_on_off = 1;
    gma->ReloadBanner();
    EXPECT_TRUE(gma->HasCollapsibleBanner());
}

}  // namespace
