// Desktop habits in the real game: Escape leaves the level for the level list, and from the
// list, the pen shop or a popup returns to where the player came from; Ctrl+Z undoes in a
// level (Z alone does not).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/_Game/Scripts/Ui/ScreenSkin.h"
#include "game/data/DataTestSupport.h"
#include "scenes/GameScenes.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Boots the whole game headless into its first level, feeds it key events and steps it in frames
// of a sixtieth of a second. Setup waits until the level accepts drawing, then looks up the
// screens whose isShowing flags the cases compare before and after a key. A key press needs frames
// to run before it has an effect, and slower changes are awaited with a limit in game seconds. The
// data directory is new for each case, so no progress carries over.
constexpr float kDt = 1.f / 60.f;

class DesktopKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        // Input state is static, so a key left down by an earlier test would otherwise still be
        // held here.
        Input::Reset();
        engine_ = std::make_unique<engine::Engine>();
        scenes::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.path();
        engine::SceneManager::LoadScene(scenes::Boot(options));
        ASSERT_TRUE(Until([this] { return Playing(); }, 15.f)) << "the first level never started";
        // The screens exist only once the game has booted. They belong to the scene, so these
        // pointers must not be used after teardown.
        ui = game::UIManager::Instance();
        inGame = ui->GetScreen<game::ScreenInGame>();
        list = ui->GetScreen<game::ScreenSelectLevel>();
        shop = ui->GetScreen<game::ScreenSkin>();
        ASSERT_TRUE(inGame && list && shop);
    }
    void TearDown() override {
        Input::Reset();
        // Quit and Shutdown both run while the engine object still exists; it is destroyed last.
        engine_->Quit();
        scenes::Shutdown();
        engine_.reset();
    }
    bool Until(const std::function<bool()>& pred, float seconds) {
        return engine_->RunUntil(pred, seconds, kDt);
    }
    // The level pointer is tested first because there is no current level while the level list is
    // shown.
    bool Playing() const {
        game::Level* l = game::LevelController::Instance()->GetCurrentLevel();
        return l && l->draw && !l->draw->isBlock;
    }
    // The frame between down and up lets the game see the key held; the frame after the release
    // makes a second press of the same key count as a new one.
    void Press(KeyCode key) {
        Input::FeedKeyDown(key);
        engine_->Run(1, kDt);
        Input::FeedKeyUp(key);
        engine_->Run(1, kDt);
    }

    // Declared before engine_ and so destroyed after it: the directory is removed only once the
    // engine is gone.
    gametest::TempDataDir dir;
    std::unique_ptr<engine::Engine> engine_;
    game::UIManager* ui = nullptr;
    game::ScreenInGame* inGame = nullptr;
    game::ScreenSelectLevel* list = nullptr;
    game::ScreenSkin* shop = nullptr;
};

TEST_F(DesktopKeys, EscapeGoesToTheListAndBackToTheLevel) {
    Press(KeyCode::Escape);
    ASSERT_TRUE(Until([this] { return list->isShowing; }, 3.f)) << "Escape did not leave";
    EXPECT_FALSE(inGame->isShowing);
    EXPECT_EQ(game::LevelController::Instance()->GetCurrentLevel(), nullptr);

    Press(KeyCode::Escape);
    EXPECT_FALSE(list->isShowing);
    EXPECT_TRUE(inGame->isShowing);
    // The screens have already swapped within the two frames of Press, but the level needs longer
    // before it can be drawn on.
    EXPECT_TRUE(Until([this] { return Playing(); }, 5.f)) << "the level did not come back";
}

TEST_F(DesktopKeys, EscapeLeavesThePenShopForTheLevel) {
    inGame->OnSkinPenButtonClicked();
    engine_->Run(2, kDt);
    ASSERT_TRUE(shop->isShowing);
    Press(KeyCode::Escape);
    ASSERT_TRUE(Until([this] { return inGame->isShowing; }, 3.f));
    EXPECT_FALSE(shop->isShowing);
    EXPECT_FALSE(list->isShowing) << "Escape went through the shop to the level's back button";
    // Unlike going to the list, which leaves no current level, a visit to the shop keeps the
    // level.
    EXPECT_NE(game::LevelController::Instance()->GetCurrentLevel(), nullptr);
}

TEST_F(DesktopKeys, EscapeOnAPopupClosesOnlyThePopup) {
    auto* tutorial = ui->ShowPopup<game::TutorialPaintPopup>();
    ASSERT_NE(tutorial, nullptr);
    engine_->RunFor(4.6f, kDt);  // the OK button grows in after 4 s
    Press(KeyCode::Escape);
    engine_->RunFor(0.5f, kDt);
    // Either outcome counts as closed: the object is inactive, or it is still active but faded to
    // alpha 0.
    EXPECT_TRUE(!tutorial->gameObject()->activeInHierarchy() || tutorial->CanvasGroup()->alpha == 0)
        << "the tutorial is still up";
    EXPECT_TRUE(inGame->isShowing) << "Escape went on to the level's back button";
    EXPECT_FALSE(list->isShowing);
}

TEST_F(DesktopKeys, CtrlZUndoesAndZAloneDoesNot) {
    int undos = 0;
    const int id = game::ScreenInGame::OnUndoButtonClicked.AddListener([&] { ++undos; });
    Press(KeyCode::Z);
    // The wait gives a wrongly triggered undo time to arrive before the count is checked.
    engine_->RunFor(0.5f, kDt);
    EXPECT_EQ(undos, 0);
    Input::FeedKeyDown(KeyCode::LeftControl);
    // Control stays down through both frames of this press and is released only afterwards.
    Press(KeyCode::Z);
    Input::FeedKeyUp(KeyCode::LeftControl);
    EXPECT_TRUE(Until([&] { return undos == 1; }, 3.f)) << "Ctrl+Z did not undo";
    // The event is static and the listener refers to the local counter, so it must be removed
    // before the counter goes out of scope.
    game::ScreenInGame::OnUndoButtonClicked.RemoveListener(id);
}

}  // namespace
