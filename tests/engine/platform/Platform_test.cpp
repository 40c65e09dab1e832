/*
 * Tests the Platform object that gathers the platform services behind one global access point. The
 * fixture builds it over a temporary data folder and attaches it to an Engine, whose frames then
 * drive the simulators and the dispatcher. Tests reach services through Platform::Get, run frames,
 * and check callbacks, the overlay or the files left behind.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              (std::string("platform-reg-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        PlatformOptions o;
        o.dataDir = dir.string();
        o.seed = 7;
        // With certain fill, an ad load that fails in these tests has another cause than chance.
        o.adMediation.fill.fillRate = 1.0;
        platform = std::make_unique<Platform>(o);
        platform->AttachToEngine(engine);
    }
    // The platform goes first, so nothing it still writes while shutting down can land in the
    // folder after its removal.
    void TearDown() override {
        platform.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    // Declared before the platform, so it is destroyed after it and the platform never outlives
    // the engine it is attached to.
    Engine engine;
    std::unique_ptr<Platform> platform;
};

TEST_F(PlatformTest, GetReachesTheOneInstanceAndTheEngineDrivesItsSimulators) {
    ASSERT_TRUE(Platform::Exists());
    EXPECT_EQ(&Platform::Get(), platform.get());
    IAdMediation& ads = Platform::Get().adMediation();
    bool ready = false;
    ads.Initialize("key", [&] { ads.LoadInterstitial("inter"); });
    // Added after Initialize but before any frame runs, which is early enough because the load is
    // answered only while the engine runs.
    ads.AddListener(AdFormat::Interstitial, {.onLoaded = [&](const AdInfo&) { ready = true; }});
    EXPECT_TRUE(engine.RunUntil([&] { return ready; }, 10.f, 0.02f));

    ads.ShowInterstitial("inter", "next");
    auto overlay = Platform::Get().Overlay();
    ASSERT_TRUE(overlay.fullScreenAd);
    EXPECT_EQ(overlay.fullScreenAd->placement, "next");
    engine.RunFor(3.f, 0.02f);
    EXPECT_TRUE(Platform::Get().CloseFullScreenAd());
    EXPECT_FALSE(Platform::Get().Overlay().fullScreenAd);
}

TEST_F(PlatformTest, DispatcherIsPumpedEveryFrame) {
    int ran = 0;
    // Joined at once, so the action is surely queued before the count is read; it still has to
    // wait for the frame.
    std::thread([&] { Platform::Get().dispatcher().Enqueue([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    engine.Frame(0.02f);
    EXPECT_EQ(ran, 1);
}

// The fill rate is 1.0, so the network error can only come from the reachability state set here.
TEST_F(PlatformTest, AdLoadsSeeTheReachabilityService) {
    auto* reach = Platform::Get().Find<ReachabilitySimulator>();
    ASSERT_NE(reach, nullptr);
    reach->Set(NetworkReachability::NotReachable);
    IAdMediation& ads = Platform::Get().adMediation();
    std::optional<AdErrorCode> code;
    ads.AddListener(AdFormat::Rewarded,
                    {.onLoadFailed = [&](const std::string&, const AdError& e) { code = e.code; }});
    ads.Initialize("key", [&] { ads.LoadRewardedAd("reward"); });
    EXPECT_TRUE(engine.RunUntil([&] { return code.has_value(); }, 10.f, 0.02f));
    EXPECT_EQ(code, AdErrorCode::NetworkError);
}

TEST_F(PlatformTest, ScriptedInstanceCanBeSwappedIn) {
    struct CountingAnalytics : IAnalytics {
        int events = 0;
        void LogEvent(const std::string&, const std::vector<AnalyticsParam>&) override { ++events; }
        void SetUserProperty(const std::string&, const std::string&) override {}
    };
    auto fake = std::make_unique<CountingAnalytics>();
    // Ownership moves to the platform below; this pointer stays usable only while the platform
    // keeps the instance.
    CountingAnalytics* raw = fake.get();
    Platform::Get().SetAnalytics(std::move(fake));
    Platform::Get().analytics().LogEvent("level_completed", {{"level", "3"}});
    EXPECT_EQ(raw->events, 1);
    // Find looks for the concrete type, so it gives null once another implementation has taken the
    // simulator's place.
    EXPECT_EQ(Platform::Get().Find<AnalyticsSimulator>(), nullptr);
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(PlatformTest, OverlayCarriesToastPulseAndShownBanners) {
    Platform::Get().toast().Show("Ads not ready yet!");
    Platform::Get().vibration().Vibrate(40);
    auto o = Platform::Get().Overlay();
    ASSERT_TRUE(o.toast);
    EXPECT_EQ(o.toast->text, "Ads not ready yet!");
    ASSERT_TRUE(o.vibration);
    EXPECT_EQ(o.vibration->milliseconds, 40);
    // No banner was created, so the list of views is empty while the toast and the pulse are
    // present.
    EXPECT_TRUE(o.adViews.empty());
}

TEST_F(PlatformTest, NotificationsWrittenByThePlatformAreReadByTheNextRun) {
    Platform::Get().notifications().Schedule({0, "T", "x", 1'800'000'000, "c", "s", "l", {}});
    engine.Frame(0.02f);
    // Ends the first run before the second simulator reads the folder. TearDown's own reset then
    // finds a null pointer and does nothing.
    platform.reset();
    NotificationsSimulator next(dir.string());
    EXPECT_EQ(next.List().size(), 1u);
}

// Uses no fixture, since PlatformTest would create the very instance that has to be absent. The
// assertion stops the test early if one exists, as Get would then not abort.
TEST(PlatformDeathTest, GetWithoutAPlatformNamesTheFix) {
    ASSERT_FALSE(Platform::Exists());
    EXPECT_DEATH(Platform::Get(), "No engine::Platform: create one");
}

}  // namespace
}  // namespace engine
