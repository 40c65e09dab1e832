/*
 * Drives the simulated direct ad network, consent service and native ads through their public
 * calls and checks what comes back. Each fixture pairs a simulator with a SimClock whose tick
 * calls the simulator's Update, so a test starts a request, advances the clock, then inspects what
 * the callbacks recorded. Ad tests pick the outcome through the fill rate: 1.0 for a successful
 * load, 0.0 for a no-fill error. The consent tests script the region and failures through config()
 * instead.
 */
#include "engine/platform/DirectAdNetworkSimulator.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SimTestSupport.h"
#include "engine/platform/ConsentSimulator.h"
#include "engine/platform/NativeAdSimulator.h"

namespace engine {
namespace {

using testing_support::SimClock;

// Keeps the simulator, its clock and the recorded events together. The callbacks made here capture
// the fixture, so log and paid have to outlive their delivery.
class DirectAdNetworkTest : public ::testing::Test {
  protected:
    // Loads succeed unless a test lowers the fill rate. The half second lets the initialization
    // callback arrive before the test body starts, so log already holds "init" there.
    DirectAdNetworkTest() : clock([this] { sim.Update(); }) {
        sim.fill().fillRate = 1.0;
        sim.Initialize([this] { log.push_back("init"); });
        clock.Advance(0.5);
    }
    // Requests an interstitial and waits three simulated seconds for the answer. Gives kNoDirectAd
    // when the load reports an error or has not answered by then. The callback writes to a local
    // by reference, so the wait has to cover the whole load.
    DirectAdHandle LoadInterstitial() {
        DirectAdHandle got = kNoDirectAd;
        AdRequest req;
        req.keywords = {"engine-integration"};
        sim.LoadInterstitial("inter", req, [&](DirectAdHandle h, const std::optional<AdError>& e) {
            if (!e) got = h;
        });
        clock.Advance(3.0);
        return got;
    }
    // Each event appends one word to log, so comparing the vector once checks which events came,
    // how often and in what order. A paid event also keeps its value for closer checks.
    FullScreenContentEvents Recorder() {
        return {.onOpened = [this] { log.push_back("opened"); },
                .onClosed = [this] { log.push_back("closed"); },
                .onFailedToShow = [this](const AdError&) { log.push_back("failed_to_show"); },
                .onImpression = [this] { log.push_back("impression"); },
                .onClicked = [this] { log.push_back("clicked"); },
                .onPaid =
                    [this](const AdValue& v) {
                        log.push_back("paid");
                        paid.push_back(v);
                    }};
    }

    DirectAdNetworkSimulator sim;
    SimClock clock;
    std::vector<std::string> log;
    std::vector<AdValue> paid;
};

// Follows one handle through its whole life: loaded, shown, closed, shown again and finally
// destroyed.
TEST_F(DirectAdNetworkTest, InterstitialIsAUsedOnceHandleWithOverlayAndPaidEvent) {
    ASSERT_EQ(log, std::vector<std::string>{"init"});
    DirectAdHandle ad = LoadInterstitial();
    ASSERT_NE(ad, kNoDirectAd);
    EXPECT_EQ(sim.LastRequest("inter")->keywords, std::vector<std::string>{"engine-integration"});
    EXPECT_TRUE(sim.CanShowAd(ad));
    EXPECT_FALSE(sim.GetResponseInfo(ad).mediationAdapterClassName.empty());
    sim.SetFullScreenEvents(ad, Recorder());
    sim.ShowAd(ad);
    // The handle is spent by ShowAd itself: it stops being showable before the clock has moved at
    // all.
    EXPECT_FALSE(sim.CanShowAd(ad));
    ASSERT_TRUE(sim.Overlay());
    clock.Advance(2.5);
    EXPECT_TRUE(sim.Close());
    // Runs one more frame so that the close event can be delivered before the log is compared.
    clock.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "opened", "impression", "paid", "closed"}));
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_GT(paid[0].valueMicros, 0);
    EXPECT_EQ(paid[0].currencyCode, "USD");

    // The recorder is still attached, so the refused second show is reported through
    // onFailedToShow.
    sim.ShowAd(ad);  // used up
    clock.Frames(1);
    EXPECT_EQ(log.back(), "failed_to_show");
    sim.DestroyAd(ad);
    sim.ShowAd(ad);  // destroyed handles are ignored
    clock.Frames(1);
    EXPECT_EQ(log.back(), "failed_to_show");
}

// A load without fill still answers its callback, with an error in place of a handle.
TEST_F(DirectAdNetworkTest, FailedLoadGivesNoHandleAndTheError) {
    sim.fill().fillRate = 0.0;
    std::optional<AdError> err;
    // Starts at a number the test does not expect, so the check below passes only if the callback
    // really stored kNoDirectAd.
    DirectAdHandle got = 99;
    sim.LoadAppOpenAd("aoa", {}, [&](DirectAdHandle h, const std::optional<AdError>& e) {
        got = h;
        err = e;
    });
    clock.Advance(3.0);
    EXPECT_EQ(got, kNoDirectAd);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, AdErrorCode::NoFill);
}

// Loads twice on one simulator, switching the delivery thread in between, to show that the setting
// applies to the later load.
TEST_F(DirectAdNetworkTest, EventsComeFromAnotherThreadUnlessAskedForTheMainThread) {
    sim.SetRaiseEventsOnMainThread(false);
    std::thread::id on;
    sim.LoadInterstitial("inter", {}, [&](DirectAdHandle, const std::optional<AdError>&) {
        on = std::this_thread::get_id();
    });
    clock.Advance(3.0);
    // A default-constructed id stands for no thread. Without this check the next one would pass
    // even if the callback had never run, because the empty id also differs from the current
    // thread's.
    EXPECT_NE(on, std::thread::id{});
    EXPECT_NE(on, std::this_thread::get_id());
    // The variable still holds the other thread's id here, so the final comparison needs the
    // second callback to overwrite it.
    sim.SetRaiseEventsOnMainThread(true);
    sim.LoadInterstitial("inter", {}, [&](DirectAdHandle, const std::optional<AdError>&) {
        on = std::this_thread::get_id();
    });
    clock.Advance(3.0);
    EXPECT_EQ(on, std::this_thread::get_id());
}

// Takes a banner through load, expand, collapse and destroy, watching both its events and its
// on-screen rectangle.
TEST_F(DirectAdNetworkTest, CollapsibleBannerExpandsAndReportsItsSourceOnPaid) {
    DirectAdHandle b = sim.CreateBannerView("collap", BannerSize::AnchoredAdaptive(411),
                                            AdViewPosition::BottomCenter);
    std::vector<std::string> ev;
    // Designated initializers have to follow the declaration order of the struct's members.
    // Handlers left out keep their defaults.
    sim.SetBannerEvents(b, {.onLoaded = [&] { ev.push_back("loaded"); },
                            .onLoadFailed = [&](const AdError&) { ev.push_back("failed"); },
                            .onPaid = [&](const AdValue&) { ev.push_back("paid"); },
                            .onFullScreenOpened = [&] { ev.push_back("opened"); }});
    AdRequest req;
    // Asks for the collapsible form through the request's extras; the view is later expected to
    // report itself as collapsible.
    req.extras["collapsible"] = "bottom";
    sim.LoadBanner(b, req);
    sim.ShowBannerView(b);
    clock.Advance(3.0);
    EXPECT_EQ(ev, (std::vector<std::string>{"loaded", "paid"}));
    auto info = sim.GetResponseInfo(b);
    EXPECT_FALSE(info.loadedAdSourceName.empty());
    auto views = sim.BannerViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0].collapsible);
    // Saved before expanding, because the later check compares the new height with this one.
    float collapsedHeight = views[0].rect.height;
    EXPECT_TRUE(sim.ExpandBanner(b));
    clock.Frames(1);
    EXPECT_EQ(ev.back(), "opened");
    EXPECT_GT(sim.BannerViews()[0].rect.height, collapsedHeight);

    // Handing over an empty set replaces the earlier handlers. The banner itself keeps working, so
    // collapsing still succeeds.
    sim.SetBannerEvents(b, {});  // unsubscribed: nothing more arrives
    EXPECT_TRUE(sim.CollapseBanner(b));
    clock.Frames(1);
    // The three entries are "loaded", "paid" and "opened"; collapsing added none.
    EXPECT_EQ(ev.size(), 3u);
    sim.DestroyBannerView(b);
    EXPECT_EQ(sim.LiveBannerCount(), 0u);
}

// After a failed load the caller has to ask again; the simulator does not do so on its own.
TEST_F(DirectAdNetworkTest, BannerLoadFailureIsReportedAndNotRetriedByItself) {
    sim.fill().fillRate = 0.0;
    DirectAdHandle b = sim.CreateBannerView("collap", {}, AdViewPosition::BottomCenter);
    int failed = 0;
    sim.SetBannerEvents(b, {.onLoadFailed = [&](const AdError&) { ++failed; }});
    sim.LoadBanner(b, {});
    // Ten times the three seconds other loads here are given, so an automatic retry would have
    // time to show up in either counter.
    clock.Advance(30.0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(sim.LoadRequestCount("collap"), 1);
}

// Consent.

class ConsentTest : public ::testing::Test {
  protected:
    // Makes no request and moves no time, so a test can change config() before its first consent
    // update.
    ConsentTest() : clock([this] { sim.Update(); }) {}
    ConsentSimulator sim;
    SimClock clock;
};

TEST_F(ConsentTest, RegionWithoutConsentNeedsNoFormAndMayRequestAds) {
    bool done = false;
    // Storing !e makes done true only when the callback ran and carried no error. The region
    // setting is left at its default, which needs no consent.
    sim.RequestConsentInfoUpdate({.tagForUnderAgeOfConsent = false},
                                 [&](const std::optional<ConsentError>& e) { done = !e; });
    clock.Advance(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(sim.GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(sim.IsConsentFormAvailable());
    EXPECT_TRUE(sim.CanRequestAds());
}

// Walks the full order of calls: update the info, load the form, show it, answer it. Ads may not
// be requested until the answer is in.
TEST_F(ConsentTest, RequiredConsentIsObtainedThroughTheShownForm) {
    sim.config().regionRequiresConsent = true;
    // A null callback is accepted; the outcome is read from the getters instead.
    sim.RequestConsentInfoUpdate({}, nullptr);
    clock.Advance(1.0);
    ASSERT_EQ(sim.GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(sim.CanRequestAds());
    ASSERT_TRUE(sim.IsConsentFormAvailable());
    // Begins with an error in it, so the check below passes only if the callback ran and cleared
    // it.
    std::optional<ConsentError> loadError{ConsentError{}};
    sim.LoadConsentForm([&](const std::optional<ConsentError>& e) { loadError = e; });
    clock.Advance(1.0);
    ASSERT_FALSE(loadError);
    bool dismissed = false;
    sim.ShowConsentForm([&](const std::optional<ConsentError>& e) { dismissed = !e; });
    EXPECT_TRUE(sim.FormVisible());
    clock.Advance(5.0);
    EXPECT_FALSE(dismissed) << "the form waits for the player";
    EXPECT_TRUE(sim.AnswerForm(false));
    clock.Frames(1);
    EXPECT_TRUE(dismissed);
    // The status records that an answer was given, not which one: the answer was false, yet
    // consent counts as obtained. LastAnswer holds the choice itself.
    EXPECT_EQ(sim.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(sim.CanRequestAds());
    EXPECT_EQ(sim.LastAnswer(), false);
}

TEST_F(ConsentTest, FailuresAreReportedThroughTheCallbacks) {
    sim.config().failInfoUpdate = true;
    std::optional<ConsentError> err;
    sim.RequestConsentInfoUpdate({}, [&](const std::optional<ConsentError>& e) { err = e; });
    clock.Advance(1.0);
    EXPECT_TRUE(err);
    // Cleared so that the second check cannot pass on the first failure's error.
    err.reset();
    sim.ShowConsentForm([&](const std::optional<ConsentError>& e) { err = e; });
    clock.Frames(1);
    EXPECT_TRUE(err) << "no form loaded";
    EXPECT_FALSE(sim.FormVisible());
}

// Native ads.

class NativeAdTest : public ::testing::Test {
  protected:
    // Unlike the direct network fixture, this one loads without an Initialize call.
    NativeAdTest() : clock([this] { sim.Update(); }) { sim.fill().fillRate = 1.0; }
    NativeAdSimulator sim;
    SimClock clock;
};

TEST_F(NativeAdTest, LoadedAdHasItsPartsCountsOneImpressionAndReportsClickThenClose) {
    // Zero serves as "no ad yet"; the assertion after the wait relies on a loaded ad having
    // another handle.
    NativeAdHandle ad = 0;
    NativeAdContent content;
    std::vector<std::string> ev;
    sim.LoadNativeAd("native", {},
                     {.onLoaded =
                          [&](NativeAdHandle h, const NativeAdContent& c) {
                              ad = h;
                              content = c;
                          },
                      .onImpression = [&](NativeAdHandle) { ev.push_back("impression"); },
                      .onClicked = [&](NativeAdHandle) { ev.push_back("clicked"); },
                      .onClosed = [&](NativeAdHandle) { ev.push_back("closed"); }});
    clock.Advance(3.0);
    ASSERT_NE(ad, 0u);
    EXPECT_FALSE(content.headline.empty());
    EXPECT_FALSE(content.callToAction.empty());
    EXPECT_FALSE(content.iconImageName.empty());
    EXPECT_EQ(sim.Content(ad)->headline, content.headline);
    EXPECT_FALSE(sim.ClickNativeAd(ad)) << "an ad that is not on screen cannot be tapped";
    // Shown twice on purpose: the event list below must still hold a single impression.
    sim.ShowNativeAd(ad);
    sim.ShowNativeAd(ad);
    clock.Frames(1);
    EXPECT_TRUE(sim.ClickNativeAd(ad));
    // Gives the close that follows a click time to arrive; the test itself makes no call to close
    // anything.
    clock.Advance(2.0);
    EXPECT_EQ(ev, (std::vector<std::string>{"impression", "clicked", "closed"}));
    sim.DestroyNativeAd(ad);
    EXPECT_FALSE(sim.Content(ad));
}

TEST_F(NativeAdTest, NoFillReportsFailure) {
    sim.fill().fillRate = 0.0;
    std::optional<AdError> err;
    sim.LoadNativeAd("native", {}, {.onFailedToLoad = [&](const AdError& e) { err = e; }});
    clock.Advance(3.0);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, AdErrorCode::NoFill);
    // A failed load leaves no ad behind that would need destroying.
    EXPECT_TRUE(sim.LiveAds().empty());
}

}  // namespace
}  // namespace engine
