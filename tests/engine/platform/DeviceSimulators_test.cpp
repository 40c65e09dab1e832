/*
 * Checks the simulators for toasts, vibration, reachability, store page, system settings and
 * review prompts, which record requests instead of acting on a device. Toast and vibration get a
 * clock with an empty callback, so their expiry has to follow from the time at which they are
 * asked. Reachability and review act on their schedules through Update, which the clock calls.
 */
#include "engine/platform/DeviceSimulators.h"

#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/ReviewServiceSimulator.h"

namespace engine {
namespace {

using testing_support::SimClock;

TEST(ToastSimulator, ShowsTheLatestTextUntilItExpires) {
    ToastSimulator toast;
    SimClock clock([] {});
    LogCapture logs;
    toast.Show("Ads not ready yet!");
    toast.Show("No internet connection!");
    ASSERT_TRUE(toast.Current());
    EXPECT_EQ(toast.Current()->text, "No internet connection!");
    EXPECT_TRUE(logs.Contains("Toast: Ads not ready yet!"));
    // Steps just past the expiry. The text on screen goes, but the history keeps both, including
    // the one that was replaced.
    clock.Advance(ToastSimulator::kShortSeconds + 0.1);
    EXPECT_FALSE(toast.Current());
    EXPECT_EQ(toast.History().size(), 2u);
}

TEST(VibrationSimulator, PulseLastsItsLengthAndARunningLongerOneIsNotCut) {
    VibrationSimulator v;
    SimClock clock([] {});
    // At 0.2 seconds the 500 ms pulse is still running, and at 0.6 it has ended. The 40 ms request
    // is recorded although it did not change the pulse.
    v.Vibrate(500);
    v.Vibrate(40);  // not cancelling: the 500 ms pulse goes on
    clock.Advance(0.2);
    ASSERT_TRUE(v.CurrentPulse());
    EXPECT_EQ(v.CurrentPulse()->milliseconds, 500);
    clock.Advance(0.4);
    EXPECT_FALSE(v.CurrentPulse());
    v.HapticTick();
    ASSERT_TRUE(v.CurrentPulse());
    EXPECT_EQ(v.Requests().size(), 3u);
    EXPECT_EQ(v.Requests()[1].milliseconds, 40);
    EXPECT_EQ(v.Requests()[1].amplitude, IVibration::kDefaultAmplitude);
}

TEST(ReachabilitySimulator, FollowsItsTimeline) {
    ReachabilitySimulator r;
    SimClock clock([&] { r.Update(); });
    EXPECT_TRUE(r.IsReachable());
    // Both delays count from now and not from each other: at 1.5 seconds the network is down, and
    // at 3.5 it is on carrier data.
    r.SetAfter(1.0, NetworkReachability::NotReachable);
    r.SetAfter(3.0, NetworkReachability::ReachableViaCarrierDataNetwork);
    clock.Advance(1.5);
    EXPECT_FALSE(r.IsReachable());
    clock.Advance(2.0);
    EXPECT_EQ(r.Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST(StoreAndSettingsSimulators, RecordWhatTheyWouldOpenAndCanBeMadeToFail) {
    StorePageSimulator store;
    SystemSettingsSimulator settings;
    LogCapture logs;
    EXPECT_TRUE(store.Open("market://details?id=com.example.game"));
    EXPECT_TRUE(settings.OpenWifiSettings());
    EXPECT_EQ(store.OpenedUrls(), std::vector<std::string>{"market://details?id=com.example.game"});
    EXPECT_EQ(settings.WifiSettingsOpenCount(), 1);
    EXPECT_TRUE(logs.Contains("Store page: would open market://details?id=com.example.game"));
    store.failOpen = settings.failOpen = true;
    EXPECT_FALSE(store.Open("https://example.com"));
    EXPECT_FALSE(settings.OpenWifiSettings());
    // A failed open is not recorded, so the list still holds just the first address.
    EXPECT_EQ(store.OpenedUrls().size(), 1u);
}

TEST(ReviewServiceSimulator, TicketLaunchesTheFlowOnceAndFailuresAreReported) {
    ReviewServiceSimulator review;
    SimClock clock([&] { review.Update(); });
    bool requested = false;
    ReviewInfo ticket;
    review.RequestReviewFlow([&](bool ok, ReviewInfo info) {
        requested = ok;
        ticket = info;
    });
    clock.Advance(1.0);
    ASSERT_TRUE(requested);
    std::vector<bool> launches;
    review.LaunchReviewFlow(ticket, [&](bool ok) { launches.push_back(ok); });
    clock.Advance(1.0);
    // The second launch with the same ticket reports false and adds nothing to Launches.
    review.LaunchReviewFlow(ticket, [&](bool ok) { launches.push_back(ok); });  // used up
    clock.Advance(1.0);
    EXPECT_EQ(launches, (std::vector<bool>{true, false}));
    EXPECT_EQ(review.Launches().size(), 1u);

    review.config().failRequest = true;
    // Starts empty so that a callback that does not come is told apart from one that reports
    // failure: an empty optional does not equal false.
    std::optional<bool> second;
    review.RequestReviewFlow([&](bool ok, ReviewInfo) { second = ok; });
    clock.Advance(1.0);
    EXPECT_EQ(second, false);
}

}  // namespace
}  // namespace engine
