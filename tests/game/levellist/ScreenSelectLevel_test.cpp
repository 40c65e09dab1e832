// The level list as the player sees it: the order of cells and ad slots, locks, which picture
// each cell shows (capture, or sketch when the capture is missing or damaged), playing a level
// and the rewarded unlock.
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "game/levellist/HomeScreensSupport.h"

namespace screenstest {
namespace {

// "L<n>" for a level cell showing number n, "AD" for an ad slot, in grid order.
std::vector<std::string> GridOrder(const game::ScreenSelectLevel* list) {
    std::vector<std::string> out;
    // The template cell sits in the same container as the cells made from it, so its parent is the
    // grid itself.
    engine::Transform* content = list->_cellItem->transform()->parent();
    for (auto* child : content->children()) {
        engine::GameObject* go = child->gameObject();
        // Both templates are children of the grid too; counting them would add entries the player
        // never sees.
        if (go == list->_cellItem->gameObject() || go == list->_goNative.Get()) continue;
        if (auto* cell = go->GetComponent<game::LevelSelectUIItem>())
            out.push_back("L" + cell->_txtLevelNumber->text());
        else
            out.push_back("AD");
    }
    return out;
}

TEST_F(HomeScreens, SevenLevelsGiveThreeCellsThenAnAdSlotAndAFreshInstallShowsSketches) {
    Build(7);
    Frames(1);
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->isShowing) << "the UI manager opens on the list";
    EXPECT_FALSE(home.levels->IsExistLevel()) << "and loads no level";

    // An ad slot follows each full group of three cells: seven levels give 3, AD, 3, AD, 1, and
    // the short last group gets none.
    EXPECT_EQ(GridOrder(List()),
              (std::vector<std::string>{"L1", "L2", "L3", "AD", "L4", "L5", "L6", "AD", "L7"}));
    ASSERT_EQ(List()->_levelList.size(), 7u);
    ASSERT_EQ(List()->_nativeCells.size(), 2u);
    for (auto& ad : List()->_nativeCells) EXPECT_TRUE(Active(ad)) << "shown with the list";
    EXPECT_FALSE(List()->_cellItem->gameObject()->activeSelf()) << "the template stays hidden";

    for (int n = 1; n <= 7; ++n) {
        // Adds the level number to any failure message inside the loop, which otherwise would not
        // tell which cell failed.
        SCOPED_TRACE(n);
        game::LevelSelectUIItem* cell = Cell(n);
        EXPECT_EQ(cell->Index(), n);
        EXPECT_EQ(Active(cell->_goLock), n != 1) << "only level 1 is unlocked at first";
        EXPECT_FALSE(cell->_imgUserPaint->gameObject()->activeSelf());
        ASSERT_TRUE(cell->_imgSketch->gameObject()->activeSelf());
        // Compares sprite pointers, not pixels. Each bare level has its own sprite object, so a
        // cell showing a neighbour's sketch fails here.
        EXPECT_EQ(cell->_imgSketch->sprite, SketchOf(n));
    }
    EXPECT_EQ(Cell(7)->_imgSketch->sprite, sprunki->levelsList[0].spriteSketch)
        << "the last number equals the count and selects entry 0";

    // Cells are reused on every show, never made again.
    ReshowList();
    EXPECT_EQ(List()->_levelList.size(), 7u);
    // Seven cells plus two ad slots; a second set of either would raise the total.
    EXPECT_EQ(GridOrder(List()).size(), 9u);
}

TEST_F(HomeScreens, ClearedLevelShowsItsCaptureOnlyOnceMarkedCleared) {
    Build(7);
    Frames(1);
    // 80 x 60 differs from the helper's default 64 x 48, so the size checks below can only pass if
    // the sprite came from this file.
    WriteCapture(2, 80, 60);
    WriteCapture(3);
    // Level 3 has a capture as well but no cleared mark, which separates the two conditions. The
    // list was already shown once, so the cells need the reshow to pick up the new state.
    MarkCleared(2);
    ReshowList();

    game::LevelSelectUIItem* cleared = Cell(2);
    ASSERT_TRUE(cleared->_imgUserPaint->gameObject()->activeSelf());
    EXPECT_FALSE(cleared->_imgSketch->gameObject()->activeSelf());
    ASSERT_TRUE(cleared->_imgUserPaint->sprite);
    EXPECT_EQ(cleared->_imgUserPaint->sprite->rect.width, 80);
    EXPECT_EQ(cleared->_imgUserPaint->sprite->rect.height, 60);
    EXPECT_EQ(cleared->_imgUserPaint->sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    // The cell keeps the texture beside the sprite, and both must refer to the same one.
    EXPECT_EQ(cleared->texture, cleared->sprite->texture);

    // A capture of a level that is not cleared (progress reset, say) is not shown.
    EXPECT_FALSE(Cell(3)->_imgUserPaint->gameObject()->activeSelf());
    EXPECT_EQ(Cell(3)->_imgSketch->sprite, SketchOf(3));
}

enum class Damage { Deleted, Truncated, Garbage };

// Joins the home fixture with a parameter, so the one test body below runs in a fresh home for
// each kind of damage.
class DamagedCapture : public HomeScreens, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCapture, ShowsTheSketchAndSaysSo) {
    Build(7);
    Frames(1);
    const std::string path = WriteCapture(4, 96, 96);
    MarkCleared(4);
    ReshowList();
    // Loading the good file first means the cell already holds a picture. The later checks then
    // also prove that a refresh drops it instead of leaving the old one up.
    ASSERT_TRUE(Cell(4)->_imgUserPaint->gameObject()->activeSelf()) << "intact first";

    const auto size = std::filesystem::file_size(path);
    switch (GetParam()) {
        case Damage::Deleted:
            std::filesystem::remove(path);
            break;
        case Damage::Truncated:
            // Keeps the first half of the bytes, so the file still exists and still begins as a
            // JPEG does.
            std::filesystem::resize_file(path, size / 2);
            break;
        case Damage::Garbage: {
            // The braces of this case end the stream's life, which flushes and closes the file
            // before the list reads it again.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "not a picture at all";
            break;
        }
    }
    // Starts after the file is damaged, so the message found below comes from the second refresh
    // and not from the intact load.
    engine::LogCapture logs;
    ReshowList();

    game::LevelSelectUIItem* cell = Cell(4);
    EXPECT_FALSE(cell->_imgUserPaint->gameObject()->activeSelf());
    ASSERT_TRUE(cell->_imgSketch->gameObject()->activeSelf());
    EXPECT_EQ(cell->_imgSketch->sprite, SketchOf(4));
    EXPECT_FALSE(cell->sprite) << "the damaged picture is not kept";
    EXPECT_TRUE(logs.Contains("failed to load user paint image SPRUNKI4, load the sketch"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedCapture,
                         ::testing::Values(Damage::Deleted, Damage::Truncated, Damage::Garbage));

TEST_F(HomeScreens, MissingCatalogueEntryShowsNoPictureAndLogsBothLines) {
    Build(7);
    Frames(1);
    // Empties the controller's catalogue after the cells were built. The cells belong to the list,
    // so Cell(5) stays valid while the lookup of its level finds nothing.
    home.levels->levelAssets.clear();
    engine::LogCapture logs;
    // Calls the cell directly with its own mode content, so the absent catalogue entry is the only
    // thing that differs from a normal refresh. The sketch shown at the first frame must go too.
    Cell(5)->SetData(Cell(5)->ModeContent(), 5, true);
    EXPECT_FALSE(Cell(5)->_imgSketch->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(5)->_imgUserPaint->gameObject()->activeSelf());
    EXPECT_TRUE(logs.Contains("CHECK 2"));
    EXPECT_TRUE(logs.Contains("failed to load sketch imageSPRUNKI5"));
}

TEST_F(HomeScreens, PlayingAnUnlockedLevelPassesTheInterstitialAndStartsIt) {
    Build(7);
    Frames(1);
    // Unlocking changes the stored progress only; the lock on the cell follows at the reshow.
    progress->UnlockLevel(ModeType::SPRUNKI, 5);
    ReshowList();
    ASSERT_FALSE(Active(Cell(5)->_goLock));

    // No frame runs between the click and the checks, so the ad call, the change of current level
    // and mode, the loading and the switch of screens must all happen inside the click.
    Cell(5)->_btnPlay->Click();
    EXPECT_EQ(game::AdsManager::forceAdsPosition, "click_level_item");
    EXPECT_EQ(progress->GetCurrentLevel(ModeType::SPRUNKI), 5);
    EXPECT_EQ(home.gameManager->GetCurrentMode(), ModeType::SPRUNKI);
    ASSERT_TRUE(home.levels->IsExistLevel());
    EXPECT_EQ(home.levels->CurrentLevelData().Id, 5);
    EXPECT_FALSE(List()->isShowing);
    EXPECT_TRUE(home.inGame->isShowing);
    for (auto& ad : List()->_nativeCells) EXPECT_FALSE(Active(ad)) << "hidden with the list";
}

TEST_F(HomeScreens, UnlockWithoutAnyRewardChangesNothingAndCancelCloses) {
    Build(7);
    Frames(1);
    game::AdsManager* ads = game::AdsManager::instance.Get();
    ASSERT_NE(ads, nullptr);

    // The unlock button only opens the popup and hands it the action to run on a reward; nothing
    // is unlocked yet.
    Cell(3)->_btnUnlock->Click();
    game::PopupUnlockLevel* popup = UnlockPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CanvasGroup()->alpha, 1.f);
    EXPECT_TRUE(popup->callbackAction);
    EXPECT_EQ(ads->CurrentMrecPlacement(), game::MrecPlacement::BottomCenter);
    for (auto& ad : List()->_nativeCells) EXPECT_FALSE(Active(ad)) << "hidden while a popup is up";

    // No rewarded video is ever ready: the toast says so and the reward never comes.
    popup->_btnUnlock->Click();
    RunFor(1.f);
    EXPECT_EQ(game::AdsManager::rewardAdsPosition, "");
    // Comparing the whole history also proves that one click gives exactly one toast.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Ads not ready yet!"});
    EXPECT_EQ(popup->CanvasGroup()->alpha, 1.f) << "the popup stays open";
    EXPECT_FALSE(progress->IsLevelUnlocked(ModeType::SPRUNKI, 3));
    EXPECT_TRUE(Active(Cell(3)->_goLock));
    EXPECT_FALSE(home.levels->IsExistLevel());

    // Cancelling has to undo everything the popup set up: its callback, the MREC ad and the hidden
    // ad slots of the list behind it.
    popup->_btnCancel->Click();
    EXPECT_EQ(popup->CanvasGroup()->alpha, 0.f);
    EXPECT_FALSE(popup->callbackAction) << "a late reward would run nothing";
    EXPECT_FALSE(ads->MrecVisible());
    for (auto& ad : List()->_nativeCells) EXPECT_TRUE(Active(ad)) << "back once the popup closed";
    EXPECT_TRUE(Active(Cell(3)->_goLock));
    EXPECT_TRUE(List()->isShowing);
}

TEST_F(HomeScreens, GrantedRewardUnlocksTheLevelAndStartsItAtOnce) {
    Build(7);
    Frames(1);
    // This click has to come first, because it gives the popup the action for level 6 that the
    // reward then runs.
    Cell(6)->_btnUnlock->Click();
    game::PopupUnlockLevel* popup = UnlockPopup();
    popup->OnRewardGranted();  // what the ad manager calls when the reward is granted

    EXPECT_TRUE(progress->IsLevelUnlocked(ModeType::SPRUNKI, 6));
    EXPECT_FALSE(Active(Cell(6)->_goLock));
    EXPECT_EQ(progress->GetCurrentLevel(ModeType::SPRUNKI), 6);
    ASSERT_TRUE(home.levels->IsExistLevel());
    EXPECT_EQ(home.levels->CurrentLevelData().Id, 6);
    EXPECT_EQ(home.levels->CurrentLevelData().Type, ModeType::SPRUNKI);
    EXPECT_TRUE(home.inGame->isShowing);
    EXPECT_FALSE(List()->isShowing);
    EXPECT_EQ(popup->CanvasGroup()->alpha, 0.f);

    // The unlock survives the next show of the list.
    home.inGame->OnHide();
    List()->OnShow();
    EXPECT_FALSE(Active(Cell(6)->_goLock));
}

}  // namespace
}  // namespace screenstest
