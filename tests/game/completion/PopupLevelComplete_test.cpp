// Level completion on the real home interface, headless: the popup's timeline (grade
// animation, stars by grade, streams, buttons), the capture it saves, and the next and replay
// flows with their three ways forward.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/image/JpegCodec.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/PopupLevelComplete.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/data/DataTestSupport.h"
#include "game/rating/RateUs.h"
#include "game/support/GameTestSupport.h"
#include "scenes/HomeUiBuilder.h"
#include "scenes/HomeUiCompletion.h"

namespace {

namespace fs = std::filesystem;
using game::LevelPoint;
using game::ModeType;

// Drives the completion popup on a home interface built in code, using ten-region square levels
// whose grade depends on how many regions receive the correct colour. A test calls Build first,
// which prepares data, interface and a loaded level, and then usually Finish, which colours the
// regions and opens the popup. After that it advances time with RunFor and reads the popup's state
// at chosen moments, so the waits add up and the order of the steps matters. The fixture's
// pointers to the data, the progress and the popup are null until Build has run.
constexpr int kRegions = 10;
const engine::Color kCorrect{0.9f, 0.2f, 0.2f, 1};
const engine::Color kWrong{0.2f, 0.2f, 0.9f, 1};

// Levels whose picture is a red square and whose colouring has ten regions; the test sets how
// many got their correct colour before the popup grades them.
engine::GameObject* SquareLevel(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* level = go->AddComponent<game::Level>();
    auto* icon = engine::GameObject::Create("Icon", go->transform());
    auto* sr = icon->AddComponent<engine::SpriteRenderer>();
    sr->set_sprite(engine::SpriteLoader::White());
    // Scales the sprite to 5 world units high whatever its own size: one that is 0.04 units high
    // gets a scale of 125. The lower bound keeps the division finite for a sprite of zero height.
    const float side = 5.f / std::max(sr->sprite()->WorldSize().y, 1e-4f);
    icon->transform()->set_localScale({side, side, 1});
    sr->set_color(kCorrect);
    level->Icon = sr;
    auto* paint =
        engine::GameObject::Create("Paint", go->transform())->AddComponent<game::PaintController>();
    // Both lists grow together, so index r means the same region in each. Finish indexes
    // paintContents up to kRegions without asking for its size.
    for (int r = 0; r < kRegions; ++r) {
        game::ColorContent cc;
        cc.CorrectColor = kCorrect;
        paint->levelColor.push_back(cc);
        paint->paintContents.push_back(engine::GameObject::Create("Region", paint->transform())
                                           ->AddComponent<game::PaintContent>());
    }
    level->paint = paint;
    return go;
}

// Makes the levels of one mode from SquareLevel. The descriptions count from 1, so the entry at
// index 0 is "Level 1".
std::shared_ptr<const game::LevelAsset> Levels(ModeType mode, int count) {
    auto asset = gametest::MakeLevelAsset("CompletionLevel", mode, count, SquareLevel);
    for (size_t i = 0; i < asset->levelsList.size(); ++i)
        asset->levelsList[i].description = "Level " + std::to_string(i + 1);
    return asset;
}

// One pen of the skin catalogue. Its position in the vector given to Build is the number handed to
// PenRow, and a test unlocks the second pen as number 1.
struct Pen {
    game::GameUnlockMethod method;
    bool unlocked;
};

// SetUp only prepares storage, screen size and engine. Building the interface is left to the test,
// which may pass other pens to Build.
class Completion : public gametest::EngineTest {
  protected:
    // A fatal assertion here makes gtest skip the test body, so no test runs without its data
    // folder and preferences store.
    void SetUp() override {
        ASSERT_FALSE(dataDir_.path().empty()) << "no temporary data directory";
        dir = dataDir_.path();
        ASSERT_TRUE(dataDir_.OpenPrefs());
        engine::Screen::SetSize(540, 960);
        StartEngine();
    }

    // By default pen 0 is owned and pen 1 is a locked play-to-earn pen. The locked one decides
    // where Next leads: while it is still to be earned the new-pen screen comes up, and once it is
    // owned the next level's preview starts directly.
    void Build(std::vector<Pen> pens = {{game::GameUnlockMethod::Ads, true},
                                        {game::GameUnlockMethod::PlayGame, false}}) {
        data = gametest::CreateDataManager({ModeType::SPRUNKI, ModeType::HUGGY});
        auto skins = std::make_shared<game::SkinAsset>();
        for (size_t i = 0; i < pens.size(); ++i)
            skins->skinContents.push_back(
                gametest::PenRow(static_cast<int>(i), pens[i].method, pens[i].unlocked));
        data->assetsList.push_back(skins);
        const gametest::HomeBlocks blocks = gametest::AddHomeBlocks(data);
        user = blocks.user;
        progress = blocks.progress;
        // Level 1 of each mode to play.
        progress->LevelSave().levelDatas.clear();
        // The list was emptied just before, so each of the two modes ends up with exactly one
        // progress row.
        for (auto m : {ModeType::SPRUNKI, ModeType::HUGGY}) {
            game::LevelData d;
            d.modeType = m;
            d.indexLevel = 1;
            d.currentLevel = 1;
            progress->LevelSave().levelDatas.push_back(d);
        }
        home = scenes::BuildHomeUi(nullptr);
        // Adds the completion part only if the home build did not bring a popup already, so there
        // is no second one.
        if (!home.inGame->popupLevelComplete) scenes::BuildHomeUiCompletion(home, nullptr);
        popup = home.inGame->popupLevelComplete.Get();
        ASSERT_NE(popup, nullptr);
        // Five levels per mode leave room for the tests that move on to level 2 or 3.
        for (auto m : {ModeType::SPRUNKI, ModeType::HUGGY})
            home.levels->levelAssets.push_back(Levels(m, 5));
        RunFor(2.5f);  // the first level loads and its preview ends
        ASSERT_NE(Live(), nullptr);
    }

    // What the level does when its last region is confirmed: grade colours, the move under
    // the level camera, and the popup opening.
    void Finish(int correctRegions) {
        game::Level* level = Live();
        ASSERT_NE(level, nullptr);
        // With correctRegions = 6, regions 0 to 5 get kCorrect and 6 to 9 get kWrong, so six of
        // ten match. The colours are set before OnShow, so they are final whenever the popup works
        // out its grade.
        for (int r = 0; r < kRegions; ++r)
            level->paint->paintContents[r]->SetColorBrush(r < correctRegions ? kCorrect : kWrong);
        level->transform()->set_position({40, 0, 0});
        popup->OnShow(nullptr);
    }

    // Asks the level controller on each call instead of keeping a pointer, because replay and next
    // put another level object in place of the current one.
    game::Level* Live() const { return home.levels->GetCurrentLevel(); }
    game::ScreenBase* Screen(const char* name) const { return home.ui->GetScreen(name); }

    // The path of dataDir_ as text; the saved pictures are looked for below it, in
    // UserPaintCapture.
    std::string dir;
    game::DataManager* data = nullptr;
    game::DataUser* user = nullptr;
    game::DataLevel* progress = nullptr;
    scenes::HomeUi home;
    game::PopupLevelComplete* popup = nullptr;

  private:
    // Closes the store (again, after TearDown) and removes the folder once the fixture goes.
    gametest::TempDataDir dataDir_;
};

// A number of correct regions and what the popup must show for it. A and A+ both light three
// stars, so only the grade and its animation tell them apart.
struct GradeCase {
    int correct;  // of ten regions
    LevelPoint grade;
    const char* animation;
    int stars;
};

// Adds the GradeCase to the fixture, so each row runs as a separate test with its own Build.
class CompletionGrade : public Completion, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(CompletionGrade, TheGradePlaysItsAnimationAndLightsItsStarsThenTheButtonsSlideIn) {
    const GradeCase c = GetParam();
    Build();
    Finish(c.correct);
    EXPECT_TRUE(popup->IsShowPopup);
    EXPECT_TRUE(popup->_board->gameObject()->activeSelf());
    RunFor(0.6f);  // the board has grown
    EXPECT_EQ(popup->_grade, c.grade);
    EXPECT_EQ(popup->_gradeAnimation->CurrentAnimation(0), c.animation);
    // Zero at 0.6 s shows that the stars belong to a later step and are not lit by the opening
    // itself.
    EXPECT_EQ(popup->StarsPlayed(), 0);
    RunFor(2.1f);  // 2 s: banner rises for 0.5 s, then the stars start
    RunFor(0.5f);
    EXPECT_EQ(popup->StarsPlayed(), c.stars);
    // StarsPlayed is the popup's own count. This loop counts the star objects that are really
    // active, so the two must agree with the table independently.
    int lit = 0;
    for (auto& s : popup->_listStarLit) lit += s->activeSelf();
    EXPECT_EQ(lit, c.stars);
    EXPECT_NEAR(popup->tfImgComplete->anchoredPosition.y, -350.f, 1.f);
    // The clock stands at 0.6 + 2.1 + 0.5 = 3.2 s. The button waits at x = 1000 and ends at 200,
    // so a value above 900 means it has hardly moved. The next wait takes the clock to 4.9 s, when
    // it must have arrived.
    EXPECT_GT(popup->rectBtnNext->anchoredPosition.x, 900.f) << "buttons wait for the stars";
    RunFor(1.7f);
    EXPECT_NEAR(popup->rectBtnNext->anchoredPosition.x, 200.f, 0.5f);
    EXPECT_NEAR(popup->rectBtnReplay->anchoredPosition.x, -200.f, 0.5f);
}

// Five against six regions pins the border between C and B. The other two borders are only
// bracketed, between 6 and 8 and between 8 and 10.
INSTANTIATE_TEST_SUITE_P(Grades, CompletionGrade,
                         ::testing::Values(GradeCase{5, LevelPoint::C, "C", 1},
                                           GradeCase{6, LevelPoint::B, "B", 2},
                                           GradeCase{8, LevelPoint::A, "A", 3},
                                           GradeCase{10, LevelPoint::APlus, "A+", 3}));

TEST_F(Completion, TheCaptureIsTheFinishedLevelAtTheRenderTextureSize) {
    Build();
    // The capture is named after the mode and its current level number: 3 gives SPRUNKI3, where
    // the level 1 stored by Build would give SPRUNKI1. The number has to be set before Finish
    // opens the popup.
    progress->SetCurrentLevel(ModeType::SPRUNKI, 3);
    Finish(10);
    RunFor(0.6f);
    EXPECT_EQ(popup->LastCaptureName(), "SPRUNKI3");
    ASSERT_TRUE(popup->LastCaptureStored());
    const std::string path = dir + "/UserPaintCapture/SPRUNKI3.jpg";
    // Decoding straight away could meet a file that is absent or half written, so the capture is
    // waited for first.
    game::CaptureHelper::WaitForCapture(path);
    auto image = engine::JpegCodec::DecodeFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), scenes::kCaptureTextureSize);
    EXPECT_EQ(image->Height(), scenes::kCaptureTextureSize);
    const auto centre = image->At(image->Width() / 2, image->Height() / 2);
    const auto corner = image->At(4, 4);
    // kCorrect has red 0.9 and blue 0.2, about 230 and 51 of 255, so the limits of 180 and 100
    // leave room for JPEG loss. The corner's blue must exceed 230, which fails if the square fills
    // the whole frame.
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.b, 100) << "the level's picture, not the camera's background";
    EXPECT_GT(corner.b, 230);
}

TEST_F(Completion, HidingEarlyStopsTheStreamsAndSkipsTheDelayedSteps) {
    Build();
    Finish(10);
    // Hides at 1 s, before the stars, streams and buttons are due. The following 4 s bring the
    // clock to 5 s, past the time they would have run, so the zeros below mean the steps were
    // dropped and are not merely late.
    RunFor(1.f);
    popup->OnHide();
    RunFor(4.f);
    EXPECT_EQ(popup->StreamCopiesSpawned(), 0);
    EXPECT_EQ(popup->StarsPlayed(), 0);
    EXPECT_FALSE(popup->tfImgComplete->gameObject()->activeSelf());
    EXPECT_NEAR(popup->rectBtnNext->anchoredPosition.x, 1000.f, 0.5f);
}

TEST_F(Completion, StreamsFlyWhileShownAndStopWithTheHide) {
    Build();
    Finish(10);
    RunFor(4.5f);
    // At 4.5 s the streams have had 2 s. Even at the slowest pace of one copy a second each side
    // gives two, hence at least four. The number is kept before the hide so that the later
    // comparison can be exact.
    const int spawned = popup->StreamCopiesSpawned();
    EXPECT_GE(spawned, 4) << "two sides, one copy every 0.5 to 1 s from 2.5 s on";
    popup->OnHide();
    RunFor(3.f);
    EXPECT_EQ(popup->StreamCopiesSpawned(), spawned);
}

TEST_F(Completion, TheNextButtonTappedTwiceStartsOneFlowToTheNewPenScreen) {
    Build();
    Finish(10);
    RunFor(5.f);
    ASSERT_NE(Screen("ScreenNewPen"), nullptr) << "the pen screens are part of the home build";
    // No time passes between these three calls, so the popup must refuse the second and third by
    // its own state. The direct call also goes past anything the button itself might do about
    // repeated clicks.
    popup->btnNext->Click();
    popup->btnNext->Click();
    popup->OnNextButtonClicked();
    EXPECT_EQ(popup->NextFlowsStarted(), 1);
    RunFor(0.1f);
    // One flow credits 10; a second one could show up here as 20.
    EXPECT_EQ(user->DataSave().PenProgressPercent, 10);
    EXPECT_TRUE(Screen("ScreenNewPen")->isShowing);
    EXPECT_FALSE(home.inGame->isShowing);
    EXPECT_FALSE(popup->IsShowPopup);
    // The advance is stored with the pen credit; the next level loads only when the player
    // moves on from the new-pen screen.
    EXPECT_EQ(progress->GetCurrentLevel(ModeType::SPRUNKI), 2);
}

TEST_F(Completion, WithEveryPlayToEarnPenOwnedNextGoesStraightToTheNextPreview) {
    Build();
    user->UnlockPen(1);  // the only play-to-earn pen, owned
    ASSERT_TRUE(user->IsAllSkinPlayToEarnUnlock());
    Finish(10);
    RunFor(5.f);
    popup->btnNext->Click();
    RunFor(0.1f);
    EXPECT_EQ(progress->GetCurrentLevel(ModeType::SPRUNKI), 2);
    // The screen must exist and yet not be showing, which separates a skipped screen from one that
    // was never built.
    ASSERT_NE(Screen("ScreenNewPen"), nullptr);
    EXPECT_FALSE(Screen("ScreenNewPen")->isShowing);
    EXPECT_TRUE(home.inGame->isShowing);
    EXPECT_TRUE(home.inGame->_isDisableAllButtons) << "the preview of the next level plays";
    EXPECT_FALSE(popup->IsShowPopup);
    // At 0.1 s after the click the preview still blocks the buttons. By 2.2 s it must have ended,
    // and only then is the live level's number read.
    RunFor(2.1f);
    EXPECT_FALSE(home.inGame->_isDisableAllButtons);
    EXPECT_EQ(Live()->IndexLevel(), 2);
}

TEST_F(Completion, ReplayMarksTheLevelClearedAndLoadsItAgainWithItsNumber) {
    Build();
    Finish(10);
    RunFor(5.f);
    // Keeps the id and not the pointer: the old level may be gone after the replay, and a new
    // object could be given the same address.
    const engine::ObjectId before = Live()->Id();
    popup->btnReplay->Click();
    RunFor(0.1f);
    EXPECT_TRUE(progress->IsLevelCleared(ModeType::SPRUNKI, 1));
    // Replay marks the level as cleared but leaves the current level at 1, whereas Next moves it
    // to 2.
    EXPECT_EQ(progress->GetCurrentLevel(ModeType::SPRUNKI), 1);
    ASSERT_NE(Live(), nullptr);
    EXPECT_NE(Live()->Id(), before) << "a fresh copy of the level";
    EXPECT_FALSE(popup->IsShowPopup);
    EXPECT_TRUE(home.inGame->_isDisableAllButtons);
    EXPECT_EQ(user->DataSave().PenProgressPercent, 0) << "replay does not advance the pen";
}

// The in-game screen offers the rating prompt before the first completion popup.
TEST_F(Completion, TheFirstCompletionShowsTheRatingPromptFirstAndWritesItsKey) {
    Build();
    auto* rate = home.ui->GetPopup<game::RateUs>();
    ASSERT_NE(rate, nullptr);
    // Goes through the in-game screen instead of Finish, because the choice between prompt and
    // popup is made there and opening the popup directly would skip it.
    home.inGame->ShowPopupLevelComplete(nullptr);
    // The key is present before the player has answered the prompt.
    EXPECT_TRUE(game::GamePrefs::Store().HasKey("done_rate_us"));
    EXPECT_EQ(rate->canvasGroup->alpha, 1.f);
    EXPECT_FALSE(popup->IsShowPopup);
    rate->btnArray[2]->Click();
    RunFor(0.7f);
    EXPECT_TRUE(popup->IsShowPopup);
    // Without this hide the last check would pass on the popup still open from before.
    popup->OnHide();
    home.inGame->ShowPopupLevelComplete(nullptr);
    EXPECT_TRUE(popup->IsShowPopup) << "later completions go straight to the popup";
}

// Not a check: with COLORGAME_SCREENSHOT_DIR set, writes what the player sees at the steps of
// the timeline (for looking at the layout).
TEST_F(Completion, Screenshots) {
    const char* out = std::getenv("COLORGAME_SCREENSHOT_DIR");
    if (!out) GTEST_SKIP() << "set COLORGAME_SCREENSHOT_DIR to write screenshots";
    Build();
    Finish(8);
    engine::SceneRenderer renderer;
    RunFor(1.f);
    EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(out) + "/completion_1s.png"));
    RunFor(3.5f);
    EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(out) + "/completion_4_5s.png"));
    // An earlier run may have left a picture in the folder; without overwrite_existing the copy
    // would throw when the target exists.
    fs::copy_file(dir + "/UserPaintCapture/SPRUNKI1.jpg", std::string(out) + "/SPRUNKI1.jpg",
                  fs::copy_options::overwrite_existing);
    auto* rate = home.ui->ShowPopup<game::RateUs>();
    rate->btnArray[4]->Click();
    RunFor(0.45f);
    EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(out) + "/rate_us.png"));
}

}  // namespace
