// The album list as the catalogue and the profile make it: the play-lock indices and texts
// of the items, the markers of each state, and the native ad slots the remote setting asks
// for.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/NativeAdSimulator.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Ui/Item/ItemNativeAds.h"
#include "game/_Game/Scripts/Ui/Item/ItemPaintingLevel.h"
#include "game/_Game/Scripts/Ui/Item/ItemPicture.h"
#include "game/_Game/Scripts/Ui/Item/NativeAdsLoadOnce.h"
#include "game/_Game/Scripts/Ui/PopupPictureDetail.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"
#include "game/levellist/HomeScreensSupport.h"
#include "game/support/GameTestSupport.h"

namespace screenstest {
namespace {

using M = game::GameUnlockMethod;
using State = game::ItemPaintingLevel::PaintingPictureState;

// The picture files repeat after six ids: id 0 gives album/01.svg, id 5 gives album/06.svg and id
// 6 is back at album/01.svg. The catalogue keeps the relative path, while the file is the same
// path under the test asset directory.
game::PaintingPictureContent Entry(int id, M method, bool unlocked = false) {
    game::PaintingPictureContent c;
    c.Id = id;
    c.UnlockMethod = method;
    c.IsUnlocked = unlocked;
    c.path = "album/0" + std::to_string(id % 6 + 1) + ".svg";
    c.file = gametest::AssetDir() + "/" + c.path;
    return c;
}

class AlbumList : public HomeScreens {
  protected:
    // The home with the album catalogue `entries`; the album builds its items at the start.
    game::ScreenPaintingAlbum* BuildAlbum(std::vector<game::PaintingPictureContent> entries,
                                          int nativeAdOnOff = 1) {
        Build(7, DefaultPens(), nativeAdOnOff);
        // The catalogue must be in the data list before the frame below runs, because that frame
        // is where the album makes one item per entry; added later, it would leave the album
        // without these items.
        auto pictures = std::make_shared<game::PaintingPictureAsset>();
        pictures->Contents = std::move(entries);
        data->assetsList.push_back(pictures);
        Frames(1);
        return home.ui->GetScreen<game::ScreenPaintingAlbum>();
    }
    // An index past the built items throws from at() instead of reading beyond the list.
    static game::ItemPaintingLevel* Item(const game::ScreenPaintingAlbum* album, size_t i) {
        return album->_listItemPaintings.at(i).Get();
    }
};

TEST_F(AlbumList, PlayLockedItemsCountUpInTensAndShowTheirTextOnlyWhileLocked) {
    auto* album = BuildAlbum({Entry(0, M::Ads), Entry(1, M::PlayGame), Entry(2, M::PlayGame),
                              Entry(3, M::Ads), Entry(4, M::PlayGame)});
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->_listItemPaintings.size(), 5u);
    // The index is a running count of the play-locked entries so far, and the text is ten times
    // that. Ad, play, play, ad, play gives 0, 1, 2, 2, 3: the ad entry in fourth place does not
    // count up but repeats the 2 before it, hence "20 LEVELS" twice.
    const int indices[] = {0, 1, 2, 2, 3};
    const char* texts[] = {"0 LEVELS", "10 LEVELS", "20 LEVELS", "20 LEVELS", "30 LEVELS"};
    album->OnShow();
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        game::ItemPaintingLevel* item = Item(album, i);
        EXPECT_EQ(item->Index(), indices[i]);
        EXPECT_EQ(item->_levelText->text(), texts[i]);
        // The unlock method alone decides which markers a locked item shows: the level text and
        // its panel for play, the ad marker for ads. The lock and the lock screen are common to
        // both.
        const bool byPlay = item->_asset.UnlockMethod == M::PlayGame;
        EXPECT_EQ(item->GetCurrentState(item->GetCurrentStateData(item->_asset.Id)),
                  byPlay ? State::ItemLockByProcess : State::ItemLockByAd);
        EXPECT_EQ(item->_levelText->gameObject()->activeSelf(), byPlay);
        EXPECT_EQ(Active(item->_levelPanelObject), byPlay);
        EXPECT_EQ(Active(item->_adsObject), !byPlay);
        EXPECT_TRUE(Active(item->_lockObject));
        EXPECT_TRUE(Active(item->_lockScreenObject));
    }
    // Unlocked and finished records change the markers at the next showing.
    user->UnlockPaintingPicture(game::PaintingPicture(1, false, 2));
    user->UnlockPaintingPicture(game::PaintingPicture(2, true, 6));
    // The records alone do not touch the items on screen; hiding and showing the album makes it
    // read them again. Picture 1 is now unlocked but not done, picture 2 is done.
    album->OnHide();
    album->OnShow();
    EXPECT_FALSE(Item(album, 1)->_levelText->gameObject()->activeSelf());
    EXPECT_FALSE(Active(Item(album, 1)->_lockObject));
    EXPECT_TRUE(Active(Item(album, 1)->_notificationObject));
    EXPECT_TRUE(Active(Item(album, 2)->_tickObject));
    EXPECT_FALSE(Active(Item(album, 2)->_notificationObject));
    EXPECT_NE(Item(album, 2)->_pictureImage->sprite, Item(album, 1)->_pictureImage->sprite)
        << "a finished picture shows its finished icon, not its outline";
}

TEST_F(AlbumList, APlayLockedItemOpensNothing) {
    auto* album = BuildAlbum({Entry(0, M::PlayGame)});
    game::ItemPaintingLevel* item = Item(album, 0);
    item->OnSelectClicked();
    Frames(2);
    EXPECT_EQ(game::AdsManager::forceAdsPosition, "") << "no interstitial for a locked item";
    // "(none)" means that no reward was asked for at all, which differs from the empty string a
    // request with an empty placement leaves, as in the next test.
    EXPECT_EQ(game::AdsManager::rewardAdsPosition, "(none)");
}

TEST_F(AlbumList, AnItemLockedByAdAsksForTheRewardWithAnEmptyPlacement) {
    auto* album = BuildAlbum({Entry(0, M::Ads)});
    Item(album, 0)->OnSelectClicked();
    EXPECT_EQ(game::AdsManager::rewardAdsPosition, "");
    // No rewarded video is ready on the desktop: the picture stays locked.
    EXPECT_EQ(user->GetDataPaintingPictureUnlocked(0).Id, -1);
}

TEST_F(AlbumList, ACollectionThumbnailOpensTheDetailPopupWhichPopsInAndCloses) {
    BuildAlbum({Entry(0, M::PlayGame, true)});
    auto* detail = home.ui->GetPopup<game::PopupPictureDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->tfPanel->localScale().x, 0.f);
    // The thumbnail stands alone, outside any collection screen, so its click has to reach the
    // popup by itself and hand over the sprite given to Init.
    auto* thumb = engine::GameObject::Create("Thumb")->AddComponent<game::ItemPicture>();
    const engine::SpritePtr sprite = engine::SpriteLoader::White();
    thumb->Init(sprite);
    thumb->OnPictureClicked();
    EXPECT_EQ(detail->imgCharacter->sprite, sprite);
    // No frame has run since the click, so the popup is opaque at once and only the panel's scale
    // is animated.
    EXPECT_TRUE(gametest::Alpha(detail->canvasGroup) > 0.99f);
    RunFor(0.1f);
    // 0.1 s is halfway through the growth from 0 to 1.2; the wide bounds leave room for the
    // easing.
    EXPECT_GT(detail->tfPanel->localScale().x, 0.3f);
    EXPECT_LT(detail->tfPanel->localScale().x, 1.f);
    RunFor(0.15f);  // 1.2 at 0.2 s, back to 1 over 0.1 s
    // 0.25 s after the click the panel is halfway through shrinking from 1.2 to 1, so it is still
    // above its final size.
    EXPECT_GT(detail->tfPanel->localScale().x, 1.f);
    RunFor(0.2f);
    EXPECT_NEAR(detail->tfPanel->localScale().x, 1.f, 1e-3);
    EXPECT_TRUE(detail->fx->isPlaying());
    detail->btnClose->onClick.Invoke();
    // Closing is immediate too: alpha, scale and effect are checked without running a frame, and
    // the scale is back at 0, ready for the next pop-in.
    EXPECT_EQ(gametest::Alpha(detail->canvasGroup), 0.f);
    EXPECT_EQ(detail->tfPanel->localScale().x, 0.f);
    EXPECT_FALSE(detail->fx->isPlaying());
}

// The parameter is the remote native ad setting handed to BuildAlbum: 1 for on, 0 for off.
class AlbumNativeSlots : public AlbumList, public ::testing::WithParamInterface<int> {};

TEST_P(AlbumNativeSlots, SixPicturesGetSlotsAfterTheFirstAndTheFourthWhenNativeAdsAreOn) {
    const int nativeOn = GetParam();
    std::vector<game::PaintingPictureContent> entries;
    for (int i = 0; i < 6; ++i) entries.push_back(Entry(i, M::PlayGame, i == 0));
    auto* album = BuildAlbum(entries, nativeOn);
    std::string order;
    for (engine::Transform* child : album->_container->children())
        order += child->gameObject()->GetComponent<game::ItemPaintingLevel>() ? "I" : "A";
    // With ads on, one picture comes before the first slot, three between the slots and two after
    // the second: 1 + 3 + 2 = 6 pictures and 2 slots.
    EXPECT_EQ(order, nativeOn ? "IAIIIAII" : "IIIIII");
    album->OnShow();
    for (auto& slot : album->_nativeItems) EXPECT_TRUE(Active(slot)) << "shown with the album";
    album->OnHide();
    for (auto& slot : album->_nativeItems) EXPECT_FALSE(Active(slot));
}

// With an ad unit and a network that fills, the slots become real entries once the album is
// fully visible: headline and call to action drawn from the simulated ad.
TEST_F(AlbumList, NativeSlotsAreFilledOnceTheAlbumIsFullyVisible) {
    // The unit id is static and outlives the fixture, so it is set before the album is built and
    // cleared at the end to keep it out of other tests.
    game::NativeAdsLoadOnce::configuredUnitId = "native-unit";
    platform().Find<engine::NativeAdSimulator>()->fill().fillRate = 1;
    std::vector<game::PaintingPictureContent> entries;
    for (int i = 0; i < 6; ++i) entries.push_back(Entry(i, M::PlayGame, i == 0));
    auto* album = BuildAlbum(entries, 1);
    ASSERT_EQ(album->_nativeItems.size(), 2u);
    album->OnShow();
    // Entries are filled only while their screen is fully opaque, so the alpha is set directly
    // instead of waiting for a fade.
    album->cvGroup->alpha = 1.f;
    RunFor(4.f);
    for (auto& slot : album->_nativeItems) {
        auto* item = slot ? slot->GetComponent<game::ItemNativeAds>() : nullptr;
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->hasAd);
        EXPECT_FALSE(item->headline->text().empty());
    }
    // The screenshot is for looking at by hand and is taken only when the variable names a
    // directory.
    if (const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        engine::SceneRenderer renderer;
        EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(dir) + "/native_album.png"));
    }
    game::NativeAdsLoadOnce::configuredUnitId.clear();
}

INSTANTIATE_TEST_SUITE_P(NativeOnOff, AlbumNativeSlots, ::testing::Values(1, 0));

}  // namespace
}  // namespace screenstest
