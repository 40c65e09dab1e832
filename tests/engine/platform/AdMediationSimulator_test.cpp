/*
 * Drives the ad mediation simulator through initialising, loading, showing, closing and rewarding,
 * and checks which events reach the listeners and in what order. The fixture hooks a recorder up
 * to five ad formats, and each one writes its callbacks as strings into one shared list, so tests
 * can count events or compare their sequence. Tests move time on through a clock whose callback
 * runs the simulator's Update, so they look for results after an Advance or Frames call, not
 * straight after a request. Init has to come before a load can succeed.
 */
#include "engine/platform/AdMediationSimulator.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SimTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/OneShot.h"

namespace engine {
namespace {

using testing_support::SimClock;

const std::string kInter = "inter-unit", kReward = "reward-unit", kBanner = "banner-unit",
                  kMrec = "mrec-unit";

// Every event of every format, as "format:event:unit" strings.
class AdMediationTest : public ::testing::Test {
  protected:
    // The lambda reads sim when the clock calls it, not now: sim is still null here and is filled
    // by Make from SetUp.
    AdMediationTest() : clock([this] { sim->Update(); }) {}

    // Builds a new simulator and gives it fresh recorders, since listeners belong to the simulator
    // they were added to. The recorders capture the fixture, so events of different formats land
    // in one list in order of arrival.
    void Make(AdMediationSimulatorConfig config) {
        sim = std::make_unique<AdMediationSimulator>(std::move(config));
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                           AdFormat::MRec, AdFormat::AppOpen})
            sim->AddListener(f, Recorder(f));
    }
    // A fill rate of 1 lets ordinary loads succeed. Tests that want a miss lower the rate or
    // script the ad unit.
    void SetUp() override {
        AdMediationSimulatorConfig c;
        c.fill.fillRate = 1.0;
        Make(c);
    }
    // Makes a listener whose callbacks append to events; an interstitial load gives
    // "INTER:loaded:inter-unit". The prefix is captured by value because it is gone once Recorder
    // returns. Errors also go to lastError, which keeps just the latest, and paid impressions are
    // stored whole so that tests can look at their fields.
    AdMediationListener Recorder(AdFormat f) {
        std::string p = std::string(AdFormatLabel(f)) + ":";
        AdMediationListener l;
        l.onLoaded = [this, p](const AdInfo& i) { events.push_back(p + "loaded:" + i.adUnitId); };
        l.onLoadFailed = [this, p](const std::string& id, const AdError& e) {
            events.push_back(p + "load_failed:" + id);
            lastError = e;
        };
        l.onDisplayed = [this, p](const AdInfo& i) {
            events.push_back(p + "displayed:" + i.adUnitId);
        };
        l.onDisplayFailed = [this, p](const AdInfo& i, const AdError& e) {
            events.push_back(p + "display_failed:" + i.adUnitId);
            lastError = e;
        };
        l.onClicked = [this, p](const AdInfo& i) { events.push_back(p + "clicked:" + i.adUnitId); };
        l.onHidden = [this, p](const AdInfo& i) { events.push_back(p + "hidden:" + i.adUnitId); };
        l.onRevenuePaid = [this, p](const AdInfo& i) {
            events.push_back(p + "revenue:" + i.adUnitId);
            revenues.push_back(i);
        };
        l.onRewardReceived = [this, p](const AdInfo& i, const AdReward&) {
            events.push_back(p + "reward:" + i.adUnitId);
        };
        return l;
    }
    // Starts the SDK and allows it a second to finish. The "init" entry this leaves in events
    // comes ahead of the ad events, so tests that compare the whole list cannot expect ad events
    // alone after calling it. A failed ASSERT here leaves Init but does not stop the calling test.
    void Init() {
        sim->Initialize("sdk-key-from-config", [this] { events.push_back("init"); });
        clock.Advance(1.0);
        ASSERT_TRUE(sim->IsInitialized());
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }

    // Declared before clock and so destroyed after it, because the clock's callback uses this
    // pointer.
    std::unique_ptr<AdMediationSimulator> sim;
    SimClock clock;
    std::vector<std::string> events;
    std::vector<AdInfo> revenues;
    AdError lastError;
};

TEST_F(AdMediationTest, RefusesToInitialiseWithoutAKey) {
    LogCapture logs;
    sim->Initialize("", [this] { events.push_back("init"); });
    // Five seconds is well past the one second Init allows, so a start that was merely late would
    // show up too.
    clock.Advance(5.0);
    EXPECT_FALSE(sim->IsInitialized());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "Ad mediation: no SDK key configured; the SDK stays uninitialised"));
}

TEST_F(AdMediationTest, LoadBeforeInitialisationFailsAsNotInitialised) {
    sim->LoadInterstitial(kInter);
    clock.Advance(3.0);
    // Comparing the whole list also proves that the failure came once and that nothing else was
    // reported.
    EXPECT_EQ(events, std::vector<std::string>{"INTER:load_failed:" + kInter});
    EXPECT_EQ(lastError.code, AdErrorCode::NotInitialized);
}

TEST_F(AdMediationTest, InterstitialLoadsAfterADelayShowsAnOverlayAndClosesWithTheCloseButton) {
    Init();
    sim->LoadInterstitial(kInter);
    clock.Advance(0.5);
    EXPECT_FALSE(sim->IsInterstitialReady(kInter)) << "loads take time";
    clock.Advance(3.0);
    ASSERT_TRUE(sim->IsInterstitialReady(kInter));
    EXPECT_EQ(Count("INTER:loaded:" + kInter), 1);

    sim->ShowInterstitial(kInter, "next");
    auto overlay = sim->Overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->format, AdFormat::Interstitial);
    EXPECT_EQ(overlay->placement, "next");
    EXPECT_FALSE(overlay->canClose);
    EXPECT_GT(overlay->secondsLeft, 0);
    // The close button sits inside the 1080 x 1920 canvas.
    EXPECT_GE(overlay->closeButton.x, 0);
    EXPECT_LE(overlay->closeButton.x + overlay->closeButton.width, 1080);
    EXPECT_LE(overlay->closeButton.y + overlay->closeButton.height, 1920);
    EXPECT_FALSE(sim->Close()) << "the close button works only after its countdown";

    // The overlay can be read straight after the show call, but the displayed and revenue events
    // are looked for a frame later, because the simulator does not call back from inside the
    // request.
    clock.Frames(1);
    EXPECT_EQ(Count("INTER:displayed:" + kInter), 1);
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].placement, "next");
    EXPECT_GT(revenues[0].revenue, 0.0);
    EXPECT_FALSE(revenues[0].networkName.empty());
    EXPECT_EQ(revenues[0].revenuePrecision, "estimated");
    EXPECT_FALSE(sim->IsInterstitialReady(kInter)) << "showing uses the ad up";

    // The click is reported but leaves the overlay up. The ad goes away through Close, after 2.5
    // more seconds have taken the countdown to its end.
    EXPECT_TRUE(sim->Click());
    clock.Advance(2.5);
    ASSERT_TRUE(sim->Overlay() && sim->Overlay()->canClose);
    EXPECT_TRUE(sim->Close());
    EXPECT_FALSE(sim->Overlay());
    clock.Frames(1);
    EXPECT_EQ(Count("INTER:clicked:" + kInter), 1);
    EXPECT_EQ(Count("INTER:hidden:" + kInter), 1);
}

TEST_F(AdMediationTest, NoFillReportsTheErrorAndShowingThenFailsToDisplay) {
    // Changes the rate on the existing simulator. The load further down picks it up, so there is
    // no need to rebuild with Make.
    sim->fill().fillRate = 0.0;
    Init();
    sim->LoadInterstitial(kInter);
    clock.Advance(3.0);
    EXPECT_EQ(Count("INTER:load_failed:" + kInter), 1);
    EXPECT_EQ(lastError.code, AdErrorCode::NoFill);
    EXPECT_FALSE(sim->IsInterstitialReady(kInter));

    sim->ShowInterstitial(kInter, "back");
    EXPECT_FALSE(sim->Overlay());
    // Init and the failed load have already added entries, so back() has something to return. At
    // this point the newest entry should still be the load failure.
    EXPECT_TRUE(events.back().find("display_failed") == std::string::npos)
        << "no callback inside the call";
    clock.Frames(1);
    EXPECT_EQ(Count("INTER:display_failed:" + kInter), 1);
    EXPECT_EQ(lastError.code, AdErrorCode::AdNotReady);
}

TEST_F(AdMediationTest, UnreachableNetworkFailsLoadsWithANetworkError) {
    bool online = false;
    // Captures online by reference, so setting the variable later brings the network back without
    // touching the simulator. The variable has to stay alive as long as loads may ask for it.
    sim->fill().networkReachable = [&] { return online; };
    Init();
    sim->LoadRewardedAd(kReward);
    clock.Advance(3.0);
    EXPECT_EQ(lastError.code, AdErrorCode::NetworkError);
    online = true;
    sim->LoadRewardedAd(kReward);
    clock.Advance(3.0);
    EXPECT_TRUE(sim->IsRewardedAdReady(kReward));
}

TEST_F(AdMediationTest, ScriptedDisplayFailureUsesTheAdUp) {
    Init();
    AdUnitScript s;
    s.failDisplay = true;
    sim->ScriptAdUnit(kInter, s);
    // MakeReady supplies a loaded ad without a load request, so the error below is DisplayFailed
    // and not the AdNotReady that comes from showing with nothing loaded. The ad is spent even
    // though it was not seen, so a game has to load again.
    sim->MakeReady(AdFormat::Interstitial, kInter);
    sim->ShowInterstitial(kInter, "undo");
    clock.Frames(2);
    EXPECT_FALSE(sim->Overlay());
    EXPECT_EQ(Count("INTER:display_failed:" + kInter), 1);
    EXPECT_EQ(lastError.code, AdErrorCode::DisplayFailed);
    EXPECT_FALSE(sim->IsInterstitialReady(kInter));
}

TEST_F(AdMediationTest, RewardIsEarnedByWatchingAndArrivesBeforeTheCloseByDefault) {
    Init();
    sim->MakeReady(AdFormat::Rewarded, kReward);
    sim->ShowRewardedAd(kReward, "");
    // Long enough to earn the reward. The 2.5 seconds used in the early-close test are enough for
    // the close button but not for this.
    clock.Advance(5.5);
    EXPECT_EQ(Count("REWARDED:reward:" + kReward), 1);
    ASSERT_TRUE(sim->Close());
    clock.Frames(1);
    // Takes the last two events to check their order, not just that they came. The init and reward
    // entries already guarantee two elements, so the iterator arithmetic stays in range.
    std::vector<std::string> tail(events.end() - 2, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"REWARDED:reward:" + kReward,
                                              "REWARDED:hidden:" + kReward}));
}

TEST_F(AdMediationTest, RewardCanArriveAfterTheClosedEventLikeSomeRealSdks) {
    // Swaps the last two events: after 5.5 seconds the reward is earned but held back, then Close
    // brings hidden first and reward second, within one frame. A game that decides at the hidden
    // event that no reward is due would get this case wrong.
    sim->config().rewardAfterClose = true;
    Init();
    sim->MakeReady(AdFormat::Rewarded, kReward);
    sim->ShowRewardedAd(kReward, "");
    clock.Advance(5.5);
    EXPECT_EQ(Count("REWARDED:reward:" + kReward), 0);
    ASSERT_TRUE(sim->Close());
    clock.Frames(1);
    std::vector<std::string> tail(events.end() - 2, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"REWARDED:hidden:" + kReward,
                                              "REWARDED:reward:" + kReward}));
}

TEST_F(AdMediationTest, ClosingARewardedVideoEarlyForfeitsTheReward) {
    Init();
    sim->MakeReady(AdFormat::Rewarded, kReward);
    sim->ShowRewardedAd(kReward, "");
    clock.Advance(2.5);  // the close button works, the video is not over
    ASSERT_TRUE(sim->Close());
    // Brings the total to 8.5 seconds, beyond the 5.5 at which a watched video has paid, so a
    // reward that was only delayed would be caught.
    clock.Advance(6.0);
    EXPECT_EQ(Count("REWARDED:hidden:" + kReward), 1);
    EXPECT_EQ(Count("REWARDED:reward:" + kReward), 0);
}

TEST(AdMediationSimulator, SameSeedGivesTheSameFillsAndRevenues) {
    // Plays 16 load rounds and returns them as text, with "L" and the network name for a fill and
    // "F" for a miss. Each call builds its own simulator and clock, so the seed is the one input
    // that differs between runs.
    auto run = [](uint64_t seed) {
        AdMediationSimulatorConfig c;
        c.fill.seed = seed;
        c.fill.fillRate = 0.5;
        AdMediationSimulator s(c);
        std::string outcome;
        s.AddListener(
            AdFormat::Interstitial,
            {.onLoaded = [&](const AdInfo& i) { outcome += "L" + i.networkName; },
             .onLoadFailed = [&](const std::string&, const AdError&) { outcome += "F"; }});
        SimClock clock([&] { s.Update(); });
        s.Initialize("key", nullptr);
        clock.Advance(1.0);
        for (int i = 0; i < 16; ++i) {
            s.LoadInterstitial("u");
            clock.Advance(3.0);
            if (s.IsInterstitialReady("u")) {
                // Showing and closing uses the ad up, so the next round starts with nothing loaded
                // and nothing on screen. The 2.5 seconds let the close button finish its
                // countdown.
                s.ShowInterstitial("u", "");
                clock.Advance(2.5);
                (void)s.Close();
            }
        }
        return outcome;
    };
    std::string a = run(42);
    EXPECT_EQ(a, run(42));
    EXPECT_NE(a, run(43));
    // With a fill rate of 0.5 both letters should turn up in 16 rounds. If one were absent, the
    // comparisons above would say little about the random choices. The seeds are fixed, so the
    // result does not vary from run to run.
    EXPECT_NE(a.find('F'), std::string::npos);
    EXPECT_NE(a.find('L'), std::string::npos);
}

// The scripted deliveries a game-side manager has to survive.
TEST_F(AdMediationTest, HiddenDeliveredTwiceContinuesOnceThroughOneShot) {
    Init();
    AdUnitScript s;
    // Doubles the hidden event alone; the entry is keyed by event, so the unit's other events keep
    // their normal delivery.
    s.eventDelivery[AdEvent::Hidden] = {Delivery::Twice, 0, 0.5, false};
    sim->ScriptAdUnit(kInter, s);
    int continued = 0;
    OneShot<void()> actionDone([&] { ++continued; });
    // This listener joins the recorder added in Make, and both hear each hidden event. The
    // recorder therefore counts 2 while the OneShot lets its action run once, which shows that the
    // duplicate is dropped on the game's side and not by the simulator.
    sim->AddListener(AdFormat::Interstitial,
                     {.onHidden = [actionDone](const AdInfo&) { actionDone(); }});
    sim->MakeReady(AdFormat::Interstitial, kInter);
    sim->ShowInterstitial(kInter, "next");
    clock.Advance(2.5);
    ASSERT_TRUE(sim->Close());
    // Leaves time for the second copy, which does not come together with the first.
    clock.Advance(1.0);
    EXPECT_EQ(Count("INTER:hidden:" + kInter), 2) << "the duplicate really arrives";
    EXPECT_EQ(continued, 1);
}

TEST_F(AdMediationTest, LateAndNeverDeliveries) {
    Init();
    AdUnitScript late;
    late.fill = AdUnitScript::Fill::Never;
    // This load misses, and the news is held back for 71 seconds. The test looks at 10 seconds,
    // when nothing may have arrived, and again at 75, when the failure must have.
    late.delivery = {Delivery::Late, 71.0, 0, false};
    sim->ScriptAdUnit(kInter, late);
    AdUnitScript never;
    never.fill = AdUnitScript::Fill::Always;
    // Drops the loaded event while the ad itself still becomes ready. A manager that waits for the
    // event alone would wait forever, whereas one that asks IsRewardedAdReady finds the ad.
    never.eventDelivery[AdEvent::Loaded] = {Delivery::Never};
    sim->ScriptAdUnit(kReward, never);

    sim->LoadInterstitial(kInter);
    sim->LoadRewardedAd(kReward);
    clock.Advance(10.0);
    EXPECT_EQ(Count("INTER:load_failed:" + kInter), 0);
    EXPECT_TRUE(sim->IsRewardedAdReady(kReward)) << "the state changes even if the event is lost";
    EXPECT_EQ(Count("REWARDED:loaded:" + kReward), 0);
    clock.Advance(65.0);
    EXPECT_EQ(Count("INTER:load_failed:" + kInter), 1);
}

TEST_F(AdMediationTest, CallbackFromAnotherThreadReachesTheGameOnlyThroughThePump) {
    Init();
    AdUnitScript s;
    s.fill = AdUnitScript::Fill::Always;
    s.delivery.fromOtherThread = true;
    sim->ScriptAdUnit(kInter, s);
    MainThreadDispatcher dispatcher;
    std::thread::id sdkThread, gameThread;
    bool loaded = false;
    // Runs on the simulator's other thread, so it notes the thread id and queues the rest. The
    // queued part changes game state on whichever thread calls Pump.
    sim->AddListener(AdFormat::Interstitial, {.onLoaded = [&](const AdInfo&) {
                         sdkThread = std::this_thread::get_id();
                         dispatcher.Enqueue([&] {
                             gameThread = std::this_thread::get_id();
                             loaded = true;
                         });
                     }});
    sim->LoadInterstitial(kInter);
    clock.Advance(3.0);
    // An empty id would mean the callback did not run at all, and it would also differ from this
    // thread's id, so this check has to come before the next one.
    EXPECT_NE(sdkThread, std::thread::id{});
    EXPECT_NE(sdkThread, std::this_thread::get_id());
    // The callback has already run during Advance, but its queued work waits for Pump.
    EXPECT_FALSE(loaded);
    dispatcher.Pump();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(gameThread, std::this_thread::get_id());
}

TEST_F(AdMediationTest, BannerStartsHiddenAndPaysOnceWhenShown) {
    // The screen size is static state shared between tests, so each test that checks rectangles
    // sets it for itself.
    Screen::SetSize(1080, 1920);
    Init();
    sim->CreateBanner(kBanner, AdViewPosition::BottomCenter);
    sim->SetBannerExtraParameter(kBanner, "adaptive_banner", "false");
    sim->SetBannerBackgroundColor(kBanner, Color::Black());
    sim->SetBannerWidth(kBanner, 1080);
    clock.Advance(3.0);
    EXPECT_EQ(Count("BANNER:loaded:" + kBanner), 1);
    EXPECT_EQ(Count("BANNER:revenue:" + kBanner), 0) << "a hidden banner earns nothing";
    EXPECT_EQ(sim->ExtraParameter(kBanner, "adaptive_banner"), "false");

    sim->ShowBanner(kBanner);
    clock.Frames(2);
    EXPECT_EQ(Count("BANNER:revenue:" + kBanner), 1);
    auto views = sim->AdViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0].visible && views[0].loaded);
    // View rectangles measure y upwards from the bottom of the canvas, so a banner at the bottom
    // has y = 0.
    EXPECT_FLOAT_EQ(views[0].rect.x, 0);
    EXPECT_FLOAT_EQ(views[0].rect.y, 0) << "bottom of the canvas";
    EXPECT_FLOAT_EQ(views[0].rect.width, 1080);
    EXPECT_EQ(views[0].background, Color::Black());

    sim->HideBanner(kBanner);
    sim->ShowBanner(kBanner);
    clock.Frames(2);
    EXPECT_EQ(Count("BANNER:revenue:" + kBanner), 1) << "same ad, same impression";
    sim->DestroyBanner(kBanner);
    EXPECT_TRUE(sim->AdViews().empty());
}

TEST_F(AdMediationTest, MRecCustomPositionIsInDensityIndependentPixelsFromTheTopLeft) {
    Screen::SetSize(1080, 1920);
    Init();
    float d = sim->ScreenDensity();
    sim->CreateMRec(kMrec, AdViewPosition::BottomCenter);
    // Works out the top-left corner in pixels and divides by the density. With d = 3 the view is
    // 900 by 750 pixels: its left edge is at 540 - 450 = 90 pixels, or 30 dp, and its top is at
    // 1651.2 - 750 = 901.2 pixels, or 300.4 dp.
    float xDp = (0.5f * 1080 - 0.5f * 300 * d) / d, yDp = (0.86f * 1920 - 250 * d) / d;
    sim->UpdateMRecPosition(kMrec, xDp, yDp);
    sim->ShowMRec(kMrec);
    clock.Advance(3.0);
    auto views = sim->AdViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_NEAR(views[0].rect.x + views[0].rect.width * 0.5f, 540, 0.5) << "centred";
    // The position was given from the top but the rectangle counts from the bottom, so a lower
    // edge 1651.2 pixels down reads as 1920 - 1651.2 = 268.8.
    EXPECT_NEAR(views[0].rect.y, 1920 * 0.14f, 0.5) << "lower edge at 86 % from the top";
    EXPECT_NEAR(views[0].rect.height, 250 * d, 0.5);
}

TEST_F(AdMediationTest, FailedBannerLoadIsReportedAndTheGameCreatesItAgain) {
    Init();
    AdUnitScript s;
    s.fill = AdUnitScript::Fill::Never;
    sim->ScriptAdUnit(kBanner, s);
    sim->CreateBanner(kBanner, AdViewPosition::BottomCenter);
    clock.Advance(3.0);
    EXPECT_EQ(Count("BANNER:load_failed:" + kBanner), 1);
    // Replaces the script with a default one, so the unit is no longer forced to miss.
    sim->ScriptAdUnit(kBanner, {});
    sim->fill().fillRate = 1.0;
    // Creating the unit again without destroying it first starts a new load, which makes the
    // request count 2.
    sim->CreateBanner(kBanner, AdViewPosition::BottomCenter);
    clock.Advance(3.0);
    EXPECT_EQ(Count("BANNER:loaded:" + kBanner), 1);
    EXPECT_EQ(sim->LoadRequestCount(kBanner), 2);
}

TEST_F(AdMediationTest, EmptyAppOpenUnitFailsAsInvalid) {
    Init();
    sim->LoadAppOpenAd("");
    clock.Advance(3.0);
    EXPECT_EQ(Count("APPOPEN:load_failed:"), 1);
    EXPECT_EQ(lastError.code, AdErrorCode::InvalidAdUnit);
}

}  // namespace
}  // namespace engine
