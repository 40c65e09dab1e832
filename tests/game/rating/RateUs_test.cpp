// The rating prompt as the player meets it: stars light one by one, a submit opens the
// interstitial gate, only the fifth star asks for the in-app review, and the prompt closes
// 0.15 s later with its callback. Review failures fall back to the store page.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/rating/KXRate.h"
#include "game/rating/RateManager.h"
#include "game/rating/RateUs.h"
#include "game/rating/ReviewClient.h"
#include "game/services/ads/AdsManager.h"
#include "game/support/GameTestSupport.h"

namespace {

// Builds the prompt by hand on an in-memory store, with the image and the button of a star on the
// same object, so one index means the same star in both arrays. The tests read the outcome from
// the lit stars, the stored done_ads value, the callback count and the platform simulators.
class RatingPrompt : public gametest::EngineTest {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        StartEngine();
        game::ReviewClient::packageIdentifier = "com.example.test";
        ads = engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
        auto* root = engine::CreateUIObject("RateUs", nullptr);
        rate = root->AddComponent<game::RateUs>();
        rate->canvasGroup = root->AddComponent<engine::CanvasGroup>();
        rate->reviewClient = root->AddComponent<game::ReviewClient>();
        rate->goldStar = engine::SpriteLoader::White();
        // Lit compares sprites with goldStar, and unlit stars have a null sprite. With a null gold
        // star every star would count as lit.
        ASSERT_NE(rate->goldStar, nullptr);
        // Unlit stars show no picture, so the lit state can be read back.
        rate->silverStar = nullptr;
        for (int i = 0; i < 5; ++i) {
            auto* star = engine::CreateUIObject("Star", root->transform());
            rate->imgArray.push_back(star->AddComponent<engine::UIImage>());
            rate->btnArray.push_back(star->AddComponent<engine::Button>());
        }
        rate->btnRate =
            engine::CreateUIObject("Rate", root->transform())->AddComponent<engine::Button>();
        rate->btnClose =
            engine::CreateUIObject("Close", root->transform())->AddComponent<engine::Button>();
        Frames(1);
        rate->OnShow();
        rate->CallbackHide([this] { ++callbacks; });
    }
    int Lit() const {
        int n = 0;
        for (auto& img : rate->imgArray) n += img->sprite == rate->goldStar;
        return n;
    }
    // A key that was never written reads as 0, so 0 means that nothing has been submitted yet.
    int DoneAds() const { return game::GamePrefs::Store().GetInt("done_ads", 0); }
    engine::ReviewServiceSimulator* Review() {
        return platform().Find<engine::ReviewServiceSimulator>();
    }
    engine::StorePageSimulator* Store() { return platform().Find<engine::StorePageSimulator>(); }

    game::AdsManager* ads = nullptr;
    game::RateUs* rate = nullptr;
    int callbacks = 0;
};

// The star index is zero-based, so 4 is the fifth star, and review tells whether that star should
// lead to an in-app review.
struct StarCase {
    int star;  // index tapped
    bool review;
};

class RateRoutine : public RatingPrompt, public ::testing::WithParamInterface<StarCase> {};

TEST_P(RateRoutine, LightsTheStarsOpensTheGateAndClosesWithTheCallback) {
    const StarCase c = GetParam();
    engine::LogCapture log;
    EXPECT_FALSE(ads->IsDone());
    rate->btnArray[c.star]->Click();
    // Star k lights at k × 0.1 s: halfway through, only the first stars are gold.
    RunFor(0.1f * c.star + 0.05f);
    // For index 2 the wait was 0.25 s: the stars due at 0, 0.1 and 0.2 s are lit, which makes
    // three.
    EXPECT_EQ(Lit(), c.star + 1);
    EXPECT_EQ(DoneAds(), 0) << "submitted before the last star of the row was reached";
    // The rate routine starts after the fifth picture's step, 0.5 s after the tap.
    RunFor(0.5f - (0.1f * c.star + 0.05f) + 0.05f);
    // The two waits add up to 0.55 s for every index: 0.05 s after the submit at 0.5 s and 0.1 s
    // before the prompt closes at 0.65 s. Both sides of that gap are checked here.
    EXPECT_EQ(DoneAds(), 1);
    EXPECT_TRUE(ads->IsDone());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "start rate"));
    EXPECT_EQ(callbacks, 0) << "the prompt closes 0.15 s after the submit";
    EXPECT_EQ(rate->canvasGroup->alpha, 1.f);
    // Brings the total to 0.7 s, just past the close.
    RunFor(0.15f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(rate->canvasGroup->alpha, 0.f);
    EXPECT_EQ(Lit(), c.star + 1);
    // Leaves time for the review request and launch to finish, and for a wrong second callback or
    // a stray store page to show up.
    RunFor(2.f);
    EXPECT_EQ(Review()->RequestCount(), c.review ? 1 : 0);
    EXPECT_EQ(Review()->Launches().size(), c.review ? 1u : 0u);
    EXPECT_TRUE(Store()->OpenedUrls().empty());
    EXPECT_EQ(callbacks, 1) << "the callback is cleared after it ran";
    EXPECT_EQ(DoneAds(), 1);
}

// The first, third and fifth star.
INSTANTIATE_TEST_SUITE_P(Stars, RateRoutine,
                         ::testing::Values(StarCase{0, false}, StarCase{2, false},
                                           StarCase{4, true}));

TEST_F(RatingPrompt, TheRateButtonWithoutAChoiceSubmitsTheFirstStar) {
    rate->btnRate->Click();
    EXPECT_EQ(rate->rateCount, 0);
    // No time has passed since the click: without a star tap there is no row to light, so the
    // submit happens at once.
    EXPECT_EQ(DoneAds(), 1);
    RunFor(0.2f);
    EXPECT_EQ(callbacks, 1);
    RunFor(2.f);
    EXPECT_EQ(Review()->RequestCount(), 0);
}

TEST_F(RatingPrompt, TheCloseButtonStartsHiddenAndClosesWithoutTheCallbackOrTheGate) {
    EXPECT_FALSE(rate->btnClose->gameObject()->activeSelf());
    // The button is inactive, so its event is invoked directly to run the handler.
    rate->btnClose->onClick.Invoke();
    RunFor(1.f);
    EXPECT_EQ(rate->canvasGroup->alpha, 0.f);
    // The prompt is hidden as after a submit, but the callback does not run and the gate value is
    // not written.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(DoneAds(), 0);
}

TEST_F(RatingPrompt, AFailedReviewRequestOpensTheStorePageInTheStoreApp) {
    // Set before the tap, because the prompt asks for its review only after the submit.
    Review()->config().failRequest = true;
    rate->btnArray[4]->Click();
    RunFor(3.f);
    ASSERT_EQ(Store()->OpenedUrls().size(), 1u);
    EXPECT_EQ(Store()->OpenedUrls()[0], "market://details?id=com.example.test");
    // A failed request gives no ticket, so there is nothing to launch.
    EXPECT_TRUE(Review()->Launches().empty());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(RatingPrompt, AFailedLaunchOpensTheStorePageAfterTheFlowWasTried) {
    Review()->config().failLaunch = true;
    // Submits the fifth star directly, without tapping it and waiting for the row to light.
    rate->RateForUs(4);
    RunFor(3.f);
    EXPECT_EQ(Review()->RequestCount(), 1);
    ASSERT_EQ(Store()->OpenedUrls().size(), 1u);
    EXPECT_EQ(Store()->OpenedUrls()[0], "market://details?id=com.example.test");
    // A token of 0 means that no ticket is held. A launch uses up its ticket even when it fails,
    // so the same one is not tried again.
    EXPECT_EQ(rate->reviewClient->playReviewInfo.token, 0u);
}

// The self-contained rating panel.
class RatingPanel : public RatingPrompt {
  protected:
    // Opens the panel through KXRate, from a prefab built in code. Settings that affect the first
    // review request must be made before this call, because the panel fetches its ticket early.
    game::KX::Rate::RateManager* Open() {
        auto prefab = engine::Templates::Register("TestRatePanel", [](engine::Transform* parent) {
            auto* root = engine::CreateUIObject("Panel", parent);
            // Holds back the start of the components until the builder returns, so that
            // RateManager starts with its references and sizes already set.
            engine::ConstructionScope scope;
            auto* m = root->AddComponent<game::KX::Rate::RateManager>();
            m->canvasGroup = root->AddComponent<engine::CanvasGroup>();
            m->btnBackdrop = root->AddComponent<engine::Button>();
            m->container = engine::CreateUIObject("Container", root->transform())
                               ->GetComponent<engine::RectTransform>();
            m->feedbackObj = engine::CreateUIObject("Feedback", root->transform());
            m->titleObject = engine::CreateUIObject("Title", root->transform());
            m->starRow = engine::CreateUIObject("Row", root->transform())
                             ->GetComponent<engine::RectTransform>();
            m->topPoint = engine::CreateUIObject("Top", root->transform())->transform();
            for (int i = 0; i < 5; ++i)
                m->starsOn.push_back(engine::CreateUIObject("On", root->transform()));
            // The tests wait 0.5 s for this 0.3 s effect, so the slide and the fade are over when
            // they check the end values.
            m->effectTime = 0.3f;
            m->panelHeight = 800;
            return root;
        });
        auto* opener = engine::GameObject::Create("KXRate")->AddComponent<game::KXRate>();
        opener->ratePrefab = prefab;
        return opener->CallRatePopup();
    }
};

TEST_F(RatingPanel, SlidesInAndALowStarShowsTheFeedbackOnce) {
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    // No frame has run yet, so the container is still at its starting place, one panelHeight (800)
    // below its rest position.
    EXPECT_EQ(panel->container->anchoredPosition.y, -800.f);
    RunFor(0.5f);
    EXPECT_NEAR(panel->container->anchoredPosition.y, 0.f, 1e-3f);
    EXPECT_NEAR(panel->canvasGroup->alpha, 1.f, 1e-3f);
    panel->OnStarClick(2);
    // The second tap lowers the choice while the feedback is already due. It may change the stars
    // but must not show the feedback again.
    panel->OnStarClick(1);
    RunFor(0.5f);
    EXPECT_EQ(panel->FeedbackShows(), 1);
    EXPECT_FALSE(panel->titleObject->activeSelf());
    // The row follows the last tap: index 1 lights the first two stars and turns the third off
    // again.
    EXPECT_TRUE(panel->starsOn[1]->activeSelf());
    EXPECT_FALSE(panel->starsOn[2]->activeSelf());
    EXPECT_EQ(Review()->Launches().size(), 0u);
}

TEST_F(RatingPanel, ATopStarLaunchesTheFetchedReviewAndHidesThePanel) {
    auto* panel = Open();
    RunFor(0.5f);  // the pre-fetched ticket has arrived
    EXPECT_NE(panel->_playReviewInfo.token, 0u);
    panel->OnStarClick(4);
    RunFor(1.5f);
    EXPECT_EQ(Review()->RequestCount(), 1) << "the pre-fetched ticket is used";
    EXPECT_EQ(Review()->Launches().size(), 1u);
    EXPECT_NEAR(panel->canvasGroup->alpha, 0.f, 1e-3f);
    // A group with alpha 0 can still catch taps, so the hidden panel must also stop blocking what
    // lies under it.
    EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(Store()->OpenedUrls().empty());
}

TEST_F(RatingPanel, WithoutATicketTheStoreWebPageOpens) {
    // Must come before Open, or the early fetch would succeed and the panel would hold a ticket.
    Review()->config().failRequest = true;
    auto* panel = Open();
    RunFor(0.5f);
    panel->OnStarClick(4);
    RunFor(1.5f);
    ASSERT_EQ(Store()->OpenedUrls().size(), 1u);
    // The panel falls back to the web address of the store page, whereas the prompt above opens
    // the store app.
    EXPECT_EQ(Store()->OpenedUrls()[0],
              "https://play.google.com/store/apps/details?id=com.example.test");
    EXPECT_TRUE(Review()->Launches().empty());
}

}  // namespace
