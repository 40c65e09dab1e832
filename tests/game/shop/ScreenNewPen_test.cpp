// The new-pen screen between levels: the progress over completions, the unlock celebration
// with its two ways forward, and the case where nothing is left to earn.
#include "game/Framework/Data/DataManager.h"
#include "game/_Game/Scripts/Ui/PopupLevelComplete.h"
#include "game/levellist/HomeScreensSupport.h"

namespace screenstest {
namespace {

// Fixture for the screen's own behaviour: the game plays a SPRUNKI level with the level list
// hidden, and a test either completes levels through the profile or feeds the screen its progress
// directly.
class NewPenFlow : public HomeScreens {
  protected:
    void SetUp() override {
        HomeScreens::SetUp();
        Build();
        Frames(1);
        // Playing SPRUNKI level 1, as after a completed level.
        home.gameManager->currentMode = ModeType::SPRUNKI;
        home.gameManager->LoadCurrentLevel();
        List()->OnHide();
    }

    // What a completed level does when it moves on: advance the pen progress and show what
    // the profile reported.
    void CompleteALevel() {
        // The tests look at the screen right after this returns, so they rely on the profile
        // calling back before the update call ends.
        user->UpdateCurrentPenUnlockProgress([this](bool unlocked, int id, int percent) {
            home.inGame->OnHide();
            // The next action and the progress are both set before OnShow, so the screen has them
            // when its timeline starts.
            NewPen()
                ->SetNextButtonAction([this] {
                    // Counting the calls lets a test tell the next button, which runs this action,
                    // from the use-this-pen button, which does not.
                    ++nextActions;
                    home.gameManager->NextLevel();
                    home.ui->ShowScreen<game::ScreenInGame>();
                })
                ->UpdatePenProgress(unlocked, id, percent)
                ->OnShow();
        });
    }
    // A button that was never wired counts as not shown, so a negative check passes for it too.
    // Only the button's own active flag is read, not its parents'.
    bool Shown(const engine::Ref<engine::Button>& b) const {
        return b && b->gameObject()->activeSelf();
    }
    std::string Percent() const { return NewPen()->tmpPercent->text(); }

    int nextActions = 0;
};

// Each completion is worth ten percent and the bar refills from zero on every visit. The whole
// timeline is walked twice to prove that the second show starts as clean as the first.
TEST_F(NewPenFlow, TwoCompletionsShowTenThenTwentyPercent) {
    const int expected[] = {10, 20};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CompleteALevel();
        game::ScreenNewPen* screen = NewPen();
        ASSERT_TRUE(screen->isShowing);
        EXPECT_FALSE(screen->isUnlockPen);
        EXPECT_EQ(screen->percent, expected[round]);
        // Pen 2 is expected in both rounds: at 20 percent it is still the pen being earned.
        EXPECT_EQ(screen->imgPen->sprite, skins->FindById(2)->penAsset.progress)
            << "the progress picture of the pen being earned";
        EXPECT_EQ(screen->imgPenFillAmount->sprite, screen->imgPen->sprite);
        EXPECT_FALSE(home.levels->GetCurrentLevel()->gameObject()->activeSelf())
            << "the level is hidden under the screen";

        // One frame in, only the pen may be visible: no panel, no buttons and an empty bar.
        Frames(1);
        EXPECT_FALSE(Active(screen->progressGo));
        EXPECT_FALSE(Shown(screen->btnNext));
        EXPECT_FALSE(Shown(screen->btnSet));
        EXPECT_EQ(screen->imgProgressFillAmount->fillAmount, 0.f);

        // Stops 0.1 s short of the end of the growth, so the panel must still be hidden.
        RunFor(game::ScreenNewPen::kPenGrowSeconds - 0.1f);
        EXPECT_FALSE(Active(screen->progressGo)) << "the pen grows first";
        // Steps frame by frame to catch the very frame in which the panel appears, because the
        // counter is only certain to read 0 there. The limit of 20 turns a panel that never comes
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 20 && !Active(screen->progressGo); ++i) Frames(1);
        ASSERT_TRUE(Active(screen->progressGo));
        EXPECT_EQ(Percent(), "0") << "the counter starts at 0";
        RunFor(0.1f);
        EXPECT_NEAR(screen->penGo->transform()->localScale().x, 1.3f, 1e-3f);

        // With the 0.1 s already run, this ends 0.15 s after the fill time, so the values below
        // are final and not in the middle of the animation.
        RunFor(game::ScreenNewPen::kFillSeconds + 0.05f);
        EXPECT_EQ(Percent(), std::to_string(expected[round]));
        // The text holds whole percent while the two images hold fractions: in the first round
        // "10" goes with 0.1, in the second "20" with 0.2.
        EXPECT_NEAR(screen->imgProgressFillAmount->fillAmount, expected[round] / 100.f, 1e-4f);
        EXPECT_NEAR(screen->imgPenFillAmount->fillAmount, expected[round] / 100.f, 1e-4f);
        EXPECT_TRUE(Shown(screen->btnNext)) << "progress only: the one way forward";
        EXPECT_FALSE(Shown(screen->btnSet));
        EXPECT_FALSE(Shown(screen->btnNextSmall));
        EXPECT_FALSE(Active(screen->newIconGo));

        const int before = progress->GetLevel(ModeType::SPRUNKI);
        screen->btnNext->Click();
        // The counter is not reset between rounds, so it must read 1 and then 2: one call for each
        // click.
        EXPECT_EQ(nextActions, round + 1);
        EXPECT_FALSE(screen->isShowing);
        EXPECT_EQ(progress->GetLevel(ModeType::SPRUNKI), before + 1);
        EXPECT_TRUE(home.inGame->isShowing);
    }
    EXPECT_EQ(user->PenUnlockPercent(), 20);
}

// The unlock flag, not the percentage, decides which buttons and effects come. The progress is
// handed to the screen directly with 100 and false, so the profile is left alone.
TEST_F(NewPenFlow, FullBarWithoutAnUnlockStillOffersOnlyNext) {
    NewPen()->SetNextButtonAction([] {})->UpdatePenProgress(false, 2, 100)->OnShow();
    // 3.7 s is enough for the pen to grow and the bar to fill, which the "100" below confirms.
    RunFor(3.7f);
    EXPECT_EQ(Percent(), "100");
    EXPECT_NEAR(NewPen()->imgProgressFillAmount->fillAmount, 1.f, 1e-4f);
    EXPECT_TRUE(Shown(NewPen()->btnNext));
    EXPECT_FALSE(Shown(NewPen()->btnSet));
    EXPECT_FALSE(Active(NewPen()->_circleGameObject));
}

TEST_F(NewPenFlow, UnlockCelebratesAndUseThisPenSelectsItAndPlaysOn) {
    // Nine completions with an ignored result bring the pen to 90 percent without opening the
    // screen. The tenth goes through CompleteALevel, so the screen receives the unlock.
    for (int i = 0; i < 9; ++i) user->UpdateCurrentPenUnlockProgress([](bool, int, int) {});
    CompleteALevel();  // the tenth: pen 2 unlocks
    game::ScreenNewPen* screen = NewPen();
    ASSERT_TRUE(screen->isUnlockPen);
    // The pen is already owned when the screen opens; the celebration only shows it, and no button
    // has to be pressed to keep it.
    EXPECT_TRUE(user->IsUnlockPen(2));
    EXPECT_TRUE(user->GetNotificationNewPicture());

    RunFor(3.7f);
    EXPECT_TRUE(Active(screen->newIconGo));
    EXPECT_FALSE(screen->tmpPercent->gameObject()->activeSelf());
    EXPECT_FALSE(Active(screen->progressGo));
    EXPECT_TRUE(Shown(screen->btnSet));
    EXPECT_FALSE(Shown(screen->btnNext));
    EXPECT_FALSE(Shown(screen->btnNextSmall)) << "the small next button waits 2 s";
    EXPECT_TRUE(Active(screen->_circleGameObject));
    EXPECT_TRUE(screen->_confettiParticleSystem->isPlaying());
    EXPECT_TRUE(screen->_magicDustParticleSystem->isPlaying());
    // The small button was still hidden at 3.7 s and must be there at 5.75 s, once its wait of 2 s
    // is over.
    RunFor(2.05f);
    EXPECT_TRUE(Shown(screen->btnNextSmall));

    const int before = progress->GetLevel(ModeType::SPRUNKI);
    // This button selects the pen and advances the level itself. The action given to
    // SetNextButtonAction must stay unused, or the level would move on twice.
    screen->btnSet->Click();
    EXPECT_EQ(user->GetSelectedPen(), 2);
    EXPECT_EQ(progress->GetLevel(ModeType::SPRUNKI), before + 1);
    EXPECT_EQ(nextActions, 0) << "use-this-pen moves on by itself";
    EXPECT_FALSE(screen->isShowing);
    EXPECT_TRUE(home.inGame->isShowing);
    EXPECT_FALSE(Active(screen->_circleGameObject)) << "hiding stops the effects";
    EXPECT_FALSE(screen->_magicDustParticleSystem->isPlaying());
}

TEST_F(NewPenFlow, SmallNextKeepsThePenAndLightsTheRedDot) {
    for (int i = 0; i < 9; ++i) user->UpdateCurrentPenUnlockProgress([](bool, int, int) {});
    CompleteALevel();
    // 6 s is past the 5.75 s at which the unlock test finds the small button, so it can be clicked
    // here.
    RunFor(6.f);
    const int before = progress->GetLevel(ModeType::SPRUNKI);
    NewPen()->btnNextSmall->Click();
    // Pen 0 stays selected although pen 2 is now owned, and the notification is what still points
    // the player to the new pen.
    EXPECT_EQ(user->GetSelectedPen(), 0);
    EXPECT_TRUE(user->GetNotificationNewPen());
    EXPECT_EQ(progress->GetLevel(ModeType::SPRUNKI), before + 1);
    EXPECT_FALSE(NewPen()->isShowing);
    EXPECT_TRUE(home.inGame->isShowing);
}

TEST_F(NewPenFlow, HidingEarlyCancelsTheRestOfTheTimeline) {
    for (int i = 0; i < 9; ++i) user->UpdateCurrentPenUnlockProgress([](bool, int, int) {});
    CompleteALevel();
    // At this moment the celebration is up but the small button is still pending, so hiding now
    // leaves a step of the timeline to cancel.
    RunFor(3.7f);
    NewPen()->OnHide();
    // 2.5 s outlasts the 2 s wait; a step that survived the hide would have shown the button by
    // now.
    RunFor(2.5f);
    EXPECT_FALSE(Shown(NewPen()->btnNextSmall)) << "no button appears on a hidden screen";
}

// The completion popup's next flow decides whether the new-pen screen comes at all.
class CompletionHandOver : public HomeScreens, public ::testing::WithParamInterface<bool> {};

// The parameter says whether pen 2 is already owned. If it is, the popup goes straight to the next
// level; if not, the new-pen screen comes in between.
TEST_P(CompletionHandOver, NewPenScreenComesUnlessEveryPlayPenIsOwned) {
    const bool allOwned = GetParam();
    using M = game::GameUnlockMethod;
    // Pen 0 is owned and pen 1 comes from ads, so pen 2 is the only one that playing can still
    // earn.
    Build(7, {Pen(0, M::PlayGame, true), Pen(1, M::Ads), Pen(2, M::PlayGame, allOwned)});
    Frames(1);
    home.gameManager->currentMode = ModeType::SPRUNKI;
    home.gameManager->LoadCurrentLevel();
    List()->OnHide();
    home.inGame->OnShow();
    game::PopupLevelComplete* popup = home.inGame->popupLevelComplete.Get();
    ASSERT_NE(popup, nullptr) << "the home builder wires the completion popup";

    const int before = progress->GetLevel(ModeType::SPRUNKI);
    // Both counters are read right before the call, so the differences below belong to
    // ChooseNextScreen alone.
    const int commits = game::DataManager::Prefs().CommitCount();
    popup->ChooseNextScreen();
    // Pen and picture credit and the level's advance: one commit, so that a kill can never
    // keep the credit without the advance (the next run would credit the level again).
    EXPECT_EQ(game::DataManager::Prefs().CommitCount(), commits + 1);
    if (allOwned) {
        EXPECT_FALSE(NewPen()->isShowing) << "straight to the next level";
        EXPECT_EQ(progress->GetLevel(ModeType::SPRUNKI), before + 1);
        EXPECT_TRUE(home.inGame->isShowing);
        // With nothing left to earn, the completion must not leave any percentage behind.
        EXPECT_EQ(user->PenUnlockPercent(), 0);
        return;
    }
    ASSERT_TRUE(NewPen()->isShowing);
    EXPECT_FALSE(home.inGame->isShowing);
    // The advance is committed with the pen credit; the next level loads with next.
    EXPECT_EQ(progress->GetLevel(ModeType::SPRUNKI), before + 1);
    EXPECT_FALSE(game::DataManager::Prefs().HasUnsavedChanges());
    RunFor(3.7f);
    EXPECT_EQ(NewPen()->tmpPercent->text(), "10");
    NewPen()->btnNext->Click();
    // Here the popup has already advanced the level, so the button may only load it. In NewPenFlow
    // the fixture's own action does the advancing, which is why the same click adds one there.
    EXPECT_EQ(progress->GetLevel(ModeType::SPRUNKI), before + 1) << "advanced once";
    EXPECT_TRUE(home.inGame->isShowing);
    EXPECT_FALSE(NewPen()->isShowing);
}

INSTANTIATE_TEST_SUITE_P(Owned, CompletionHandOver, ::testing::Values(false, true));

// Groups of three are counted from the right: 100 gets no comma, 1234 gets one and 1234567 gets
// two. FormatCount is static, so no home is built.
TEST(NewPenText, CounterUsesThousandsSeparators) {
    EXPECT_EQ(game::ScreenNewPen::FormatCount(0), "0");
    EXPECT_EQ(game::ScreenNewPen::FormatCount(100), "100");
    EXPECT_EQ(game::ScreenNewPen::FormatCount(1234), "1,234");
    EXPECT_EQ(game::ScreenNewPen::FormatCount(1234567), "1,234,567");
}

}  // namespace
}  // namespace screenstest
