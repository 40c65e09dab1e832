// Rewarded unlocks through the simulated mediation SDK, as a player gets them: the level list's
// unlock popup and the pen shop's ad-locked pen show a real rewarded video on the overlay; a
// video watched to the end and closed with the overlay's close button unlocks, one closed early
// unlocks nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "game/levellist/HomeScreensSupport.h"
#include "scenes/AdOverlayView.h"

namespace screenstest {
namespace {

class RewardedUnlocks : public HomeScreens {
  protected:
    void SetUp() override {
        HomeScreens::SetUp();
        // The manager the game builds, with an SDK key and units, before the home exists.
        auto* go = engine::GameObject::Create("AdsManager");
        go->SetActive(false);
        go->AddComponent<game::AdsManager>()->config = {"sdk-key", "inter", "reward",
                                                        "banner",  "mrec",  ""};
        go->SetActive(true);
        Build(7);
        overlay = scenes::BuildAdOverlay();
        Frames(1);
        sim = platform().Find<engine::AdMediationSimulator>();
        RunFor(2.f);
        ASSERT_TRUE(game::AdsManager::instance->SdkInitialized());
        sim->MakeReady(engine::AdFormat::Rewarded, "reward");
        Frames(2);
    }
    // Plays the rewarded video on screen; taps the overlay's close button once the reward is
    // earned (or as soon as the button works when `toTheEnd` is false).
    void Watch(bool toTheEnd, const std::string& shotPrefix = "") {
        ASSERT_TRUE(sim->Overlay()) << "a rewarded video is on screen";
        const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR");
        bool shotPlaying = false, shotEarned = false;
        for (int i = 0; i < 1000 && sim->Overlay(); ++i) {
            auto ad = sim->Overlay();
            EXPECT_TRUE(overlay->fullScreen->activeSelf()) << "the overlay draws it";
            if (dir && !shotPrefix.empty()) {
                // Looked at by hand: the card, the countdown, the progress bar, the banner.
                if (!shotPlaying && ad->canClose && !ad->rewardEarned) {
                    shotPlaying = Shot(std::string(dir) + "/" + shotPrefix + "_playing.png");
                } else if (!shotEarned && ad->rewardEarned) {
                    shotEarned = Shot(std::string(dir) + "/" + shotPrefix + "_earned.png");
                }
            }
            if (ad->canClose && (ad->rewardEarned || !toTheEnd)) overlay->closeButton->Click();
            Frames(1);
        }
        RunFor(1.f);
    }

    bool Shot(const std::string& path) {
        engine::SceneRenderer renderer;
        return engine::SceneRenderer::SaveScreenshot(path);
    }

    scenes::AdOverlayView* overlay = nullptr;
    engine::AdMediationSimulator* sim = nullptr;
};

TEST_F(RewardedUnlocks, AVideoWatchedToTheEndUnlocksTheLevelAndStartsIt) {
    Cell(5)->_btnUnlock->Click();
    UnlockPopup()->_btnUnlock->Click();
    Frames(2);
    Watch(true, "rewarded_level");
    EXPECT_TRUE(progress->IsLevelUnlocked(ModeType::SPRUNKI, 5));
    EXPECT_FALSE(Active(Cell(5)->_goLock));
    EXPECT_TRUE(home.inGame->isShowing) << "the unlocked level starts";
}

TEST_F(RewardedUnlocks, AVideoClosedEarlyUnlocksNothing) {
    Cell(5)->_btnUnlock->Click();
    UnlockPopup()->_btnUnlock->Click();
    Frames(2);
    Watch(false);
    EXPECT_FALSE(progress->IsLevelUnlocked(ModeType::SPRUNKI, 5));
    EXPECT_EQ(UnlockPopup()->CanvasGroup()->alpha, 1.f) << "the popup stays open";
}

TEST_F(RewardedUnlocks, AVideoWatchedToTheEndUnlocksTheAdPen) {
    Shop()->OnShow();
    Frames(1);
    ASSERT_FALSE(user->IsUnlockPen(1));
    Shop()->FindItem(1)->btnSelect->Click();
    Frames(2);
    Watch(true);
    EXPECT_TRUE(user->IsUnlockPen(1));
    EXPECT_FALSE(Active(Shop()->FindItem(1)->lockGo));
}

}  // namespace
}  // namespace screenstest
