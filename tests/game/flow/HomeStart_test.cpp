// The first screen of a run: which mode and level the game opens on, what the other screens
// look like, the preview that blocks the buttons, and the level data the level starts with.
#include "game/flow/HomeFlowSupport.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using game::ModeType;

namespace flowtest {
namespace {

// Builds the home and checks what its first frame decides: the mode, the level and the screen the
// player sees. That frame runs the start code, so stored progress has to be written before Build,
// and the first-time flag changed between Build and the frame. A loaded level keeps index 0 until
// its two-second preview ends; only then does it receive its mode and number. Cases that look at a
// started level therefore run 2.1 seconds first.
TEST_F(HomeFlow, FirstStartOpensTheInGameScreenOnLevelOneOfTheFirstMode) {
    Build();
    Frames(1);

    ASSERT_NE(LiveLevel(), nullptr);
    EXPECT_EQ(home.gameManager->GetCurrentMode(), ModeType::RAINTBOW);
    EXPECT_EQ(LiveLevel()->IndexLevel(), 0) << "the level is not started before the preview ends";
    EXPECT_EQ(home.levels->CurrentLevelData().Id, 1);
    EXPECT_EQ(InGame()->_levelText->text(), "RAINTBOW 1");
    EXPECT_EQ(LevelNumberText(), "关卡 1");
    EXPECT_TRUE(InGame()->tfTap->gameObject()->activeSelf());
    EXPECT_EQ(Key("rainbown_lv"), 1);
    EXPECT_FALSE(home.ui->IsFirstTimeLoadGame);

    EXPECT_TRUE(InGame()->isShowing);
    EXPECT_EQ(Alpha(InGame()->cvGroup), 1.f);
    EXPECT_TRUE(Blocks(InGame()->cvGroup));
    // Hidden screens stay in the scene, merely transparent, so one that still blocked raycasts
    // would swallow taps meant for the in-game screen.
    for (const auto& ref : home.ui->arrScreens) {
        if (ref.Get() == InGame()) continue;
        EXPECT_EQ(Alpha(ref->cvGroup), 0.f) << ref->GetName();
        EXPECT_FALSE(Blocks(ref->cvGroup)) << ref->GetName() << " must let touches through";
    }
    for (const auto& ref : home.ui->arrPopups) {
        EXPECT_EQ(ref->CanvasGroup()->alpha, 0.f) << ref->GetName();
        EXPECT_FALSE(ref->CanvasGroup()->blocksRaycasts) << ref->GetName();
    }
}

TEST_F(HomeFlow, PreviewBlocksEveryButtonAndTheBackKeyForTwoSecondsThenStartsTheLevel) {
    Build();
    Frames(1);
    int undos = 0;
    const int listener = game::ScreenInGame::OnUndoButtonClicked.AddListener([&] { ++undos; });
    // Held as a Ref so that the end of the case can see the level destroyed.
    engine::Ref<game::Level> first = LiveLevel();

    EXPECT_EQ(ReviewRect()->sizeDelta, game::ScreenInGame::_cachedShowSizeReviewImage);
    EXPECT_EQ(ReviewRect()->anchoredPosition,
              game::ScreenInGame::_cachedShowAnchoredPositionReviewImage);

    // Stopping at 1.9 seconds leaves room for the frames of the key press below while the preview
    // is still running.
    RunFor(1.9f);
    InGame()->btnNextLevel->Click();
    InGame()->btnUndo->Click();
    engine::Input::FeedKeyDown(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::FeedKeyUp(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(undos, 0);
    EXPECT_EQ(LiveLevel(), first.Get()) << "next and back did nothing";
    // A working next button would have raised this to 2.
    EXPECT_EQ(progress->GetLevel(ModeType::RAINTBOW), 1);
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->isShowing);
    EXPECT_EQ(first->IndexLevel(), 0) << "not started yet";

    // This carries the time past two seconds, and the same controls are then tried again with the
    // opposite result.
    RunFor(0.2f);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "OnShowReviewDone reached the controller";
    EXPECT_EQ(first->IndexLevel(), 1);
    EXPECT_EQ(first->currentMode, ModeType::RAINTBOW);
    EXPECT_FALSE(InGame()->_isDisableAllButtons);
    EXPECT_EQ(ReviewRect()->sizeDelta, game::ScreenInGame::_cachedHideSizeReviewImage);
    EXPECT_EQ(ReviewRect()->anchoredPosition,
              game::ScreenInGame::_cachedHideAnchorPositionReviewImage);

    InGame()->btnUndo->Click();
    // The event is raised within the click, without a frame in between.
    EXPECT_EQ(undos, 1) << "undo passes the interstitial request and is raised";

    engine::Input::FeedKeyDown(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::FeedKeyUp(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(first) << "back destroys the level";
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->isShowing);
    EXPECT_FALSE(InGame()->isShowing);
    EXPECT_EQ(Alpha(select->cvGroup), 1.f);
    // The listener refers to the local counter while the event is static, so it may not outlive
    // this case.
    game::ScreenInGame::OnUndoButtonClicked.RemoveListener(listener);
}

TEST_F(HomeFlow, APlayerWhoFinishedTheFirstModeOpensOnTheSecondWithItsOwnLevelData) {
    // With five levels per mode, a stored level of 5 counts as finished, so the search moves on to
    // HUGGY, which is still at level 1.
    game::LevelData done(ModeType::RAINTBOW, 5, 3);
    game::LevelData fresh(ModeType::HUGGY, 1, 1);
    StoreProgress({done, fresh});
    Build({ModeType::RAINTBOW, ModeType::HUGGY}, 5);
    Frames(1);

    EXPECT_EQ(home.gameManager->GetCurrentMode(), ModeType::HUGGY);
    EXPECT_EQ(InGame()->_levelText->text(), "HUGGY 1");
    EXPECT_EQ(Key("huggy_lv"), 1);
    EXPECT_EQ(Key("rainbown_lv"), -1) << "the finished mode was not loaded";

    RunFor(2.1f);
    ASSERT_NE(LiveLevel(), nullptr);
    // The controller's start ran in the same frame as the load: the level still gets the
    // data of the level that was loaded, not the start-up default (0, RAINTBOW).
    EXPECT_EQ(LiveLevel()->currentMode, ModeType::HUGGY);
    EXPECT_EQ(LiveLevel()->IndexLevel(), 1);
}

TEST_F(HomeFlow, EveryModeFinishedOpensOnTheFirstMode) {
    // Levels 9 and 5 both reach the catalogue size of five, so no unfinished mode is left and the
    // first one is used. Its label still shows the stored 9, not a number capped at five.
    StoreProgress(
        {game::LevelData(ModeType::RAINTBOW, 9, 2), game::LevelData(ModeType::HUGGY, 5, 2)});
    Build();
    Frames(1);
    EXPECT_EQ(home.gameManager->GetCurrentMode(), ModeType::RAINTBOW);
    EXPECT_EQ(LevelNumberText(), "关卡 9");
}

TEST_F(HomeFlow, NotFirstTimeOpensTheLevelListWithoutLoadingALevel) {
    Build();
    // With the flag off the start code shows the list and loads nothing, which is why the mode's
    // key stays absent and reads -1.
    home.ui->IsFirstTimeLoadGame = false;
    Frames(1);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->isShowing);
    EXPECT_EQ(Alpha(select->cvGroup), 1.f);
    EXPECT_FALSE(InGame()->isShowing);
    EXPECT_EQ(Alpha(InGame()->cvGroup), 0.f);
    EXPECT_FALSE(home.levels->IsExistLevel());
    EXPECT_EQ(Key("rainbown_lv"), -1);
}

TEST_F(HomeFlow, NextButtonAdvancesTheModeAndReplaysThePreviewOnTheNextLevel) {
    Build();
    Frames(1);
    RunFor(2.1f);
    engine::Ref<game::Level> first = LiveLevel();

    // The progress and the new preview change within the click; the old level is checked only
    // after a frame has run.
    InGame()->btnNextLevel->Click();
    EXPECT_EQ(progress->GetLevel(ModeType::RAINTBOW), 2);
    EXPECT_TRUE(InGame()->_isDisableAllButtons) << "the preview plays again";
    Frames(1);
    EXPECT_FALSE(first) << "the previous level is destroyed";
    ASSERT_NE(LiveLevel(), nullptr);
    EXPECT_EQ(InGame()->_levelText->text(), "RAINTBOW 2");
    EXPECT_EQ(LevelNumberText(), "关卡 2");
    // The first load stored 1, and loading level 2 raises that to one more than the level, 3.
    EXPECT_EQ(Key("rainbown_lv"), 3);
    RunFor(2.1f);
    // The index turns to 2 only after the second preview has run out as well.
    EXPECT_EQ(LiveLevel()->IndexLevel(), 2);
}

}  // namespace
}  // namespace flowtest
