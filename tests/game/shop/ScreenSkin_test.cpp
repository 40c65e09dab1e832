// The pen shop: the grid the catalogue gives, what a tap on each kind of entry does, and
// leaving the shop.
#include "game/levellist/HomeScreensSupport.h"

namespace screenstest {
namespace {

using M = game::GameUnlockMethod;

// "P<id>" for a pen entry, "AD" for a native ad slot, in grid order.
std::vector<std::string> GridOrder(const game::ScreenSkin* shop) {
    std::vector<std::string> out;
    for (auto* child : shop->container->children()) {
        // An entry is a pen exactly when its object carries an ItemSkin; whatever else sits in the
        // container is reported as an ad slot.
        if (auto* item = child->gameObject()->GetComponent<game::ItemSkin>())
            out.push_back("P" + std::to_string(item->content.id));
        else
            out.push_back("AD");
    }
    return out;
}

// The parameter is the native-ads switch handed to Build: 1 is on, 0 is off.
class ShopGrid : public HomeScreens, public ::testing::WithParamInterface<int> {};

TEST_P(ShopGrid, AdsPlayNativePlayGivesABadgeTenAndTwentyLevelsAndAnAdSlotWhenNativeIsOn) {
    const int nativeOn = GetParam();
    // The row with id 900 is not a pen but marks the place of an ad slot. It stands between two
    // play pens to show that it affects neither their order nor their level counts.
    Build(7, {Pen(1, M::Ads), Pen(2, M::PlayGame), Pen(900, M::Native), Pen(3, M::PlayGame)},
          nativeOn);
    Frames(1);
    game::ScreenSkin* shop = Shop();
    ASSERT_NE(shop, nullptr);
    shop->OnShow();
    Frames(1);

    // Only pens are in skinList, so it holds three entries whether native ads are on or off; slots
    // are kept in _nativeItems.
    ASSERT_EQ(shop->skinList.size(), 3u);
    // With native ads on, the slot takes the row's own place between P2 and P3; with them off, the
    // row leaves no gap.
    const std::vector<std::string> expected = nativeOn
                                                  ? std::vector<std::string>{"P1", "P2", "AD", "P3"}
                                                  : std::vector<std::string>{"P1", "P2", "P3"};
    EXPECT_EQ(GridOrder(shop), expected);
    EXPECT_EQ(shop->_nativeItems.size(), nativeOn ? 1u : 0u);
    for (auto& slot : shop->_nativeItems) EXPECT_TRUE(Active(slot)) << "shown with the shop";

    // A pen earned by an ad shows the ad badge and no level panel; the play pens below show the
    // reverse.
    game::ItemSkin* adPen = shop->skinList[0].Get();
    EXPECT_TRUE(Active(adPen->_getAdsGameObject));
    EXPECT_FALSE(Active(adPen->_panelLevelGameObject));
    EXPECT_FALSE(adPen->percentUnlockTmp->gameObject()->activeSelf());
    EXPECT_TRUE(Active(adPen->lockGo));
    EXPECT_TRUE(Active(adPen->lockScreenGo));
    // The counts add up over the play pens in catalogue order: pen 2 needs 10 levels, pen 3 ten
    // more, so 20. The ad pen and the native row add nothing.
    const char* texts[] = {"10 Levels", "20 Levels"};
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        // Indexes 1 and 2 are pens 2 and 3, because index 0 is the ad pen.
        game::ItemSkin* play = shop->skinList[static_cast<size_t>(i)].Get();
        EXPECT_FALSE(Active(play->_getAdsGameObject));
        EXPECT_TRUE(Active(play->_panelLevelGameObject));
        EXPECT_TRUE(play->percentUnlockTmp->gameObject()->activeSelf());
        EXPECT_EQ(play->percentUnlockTmp->text(), texts[i - 1]);
        EXPECT_FALSE(Active(play->tickSelectGo));
    }

    shop->OnHide();
    for (auto& slot : shop->_nativeItems) EXPECT_FALSE(Active(slot)) << "hidden with the shop";
}

INSTANTIATE_TEST_SUITE_P(NativeOnOff, ShopGrid, ::testing::Values(1, 0));

TEST_F(HomeScreens, ShopWithoutACatalogueStaysEmpty) {
    Build();
    // The catalogue is removed by position, so this depends on Build putting it second in
    // assetsList. It happens after Build but before the first frame.
    data->assetsList.erase(data->assetsList.begin() + 1);  // the SkinAsset
    Frames(1);
    Shop()->OnShow();
    EXPECT_TRUE(Shop()->skinList.empty());
    EXPECT_TRUE(Shop()->container->children().empty());
}

// Fixture for taps: the shop is open and one frame has run. Tests address entries by pen id
// through Item, because grid positions shift with the native row.
class ShopTaps : public HomeScreens {
  protected:
    void SetUp() override {
        HomeScreens::SetUp();
        // Pens: 0 unlocked and selected, 1 Ads, 2 PlayGame, (native), 3 PlayGame; 4 is also
        // unlocked so that a free pen can be chosen.
        auto pens = DefaultPens();
        // Pen 4 has the Ads method but is unlocked, which shows that an owned pen is chosen
        // without a rewarded video.
        pens.push_back(Pen(4, M::Ads, true));
        Build(7, pens);
        Frames(1);
        Shop()->OnShow();
        Frames(1);
    }
    game::ItemSkin* Item(int id) const { return Shop()->FindItem(id); }
};

TEST_F(ShopTaps, TappingTheSelectedPenOnlyClicks) {
    ASSERT_EQ(user->GetSelectedPen(), 0);
    ASSERT_EQ(Shop()->currentItemSkinPen.Get(), Item(0));
    EXPECT_TRUE(Active(Item(0)->tickSelectGo));

    Item(0)->btnSelect->Click();
    // Leaves time for the press animation, so that the scale checked below is the resting one.
    RunFor(0.5f);
    EXPECT_EQ(game::AdsManager::forceAdsPosition, "") << "no interstitial";
    EXPECT_EQ(game::AdsManager::rewardAdsPosition, "(none)") << "no rewarded video";
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(user->GetSelectedPen(), 0);
    EXPECT_TRUE(Active(Item(0)->tickSelectGo));
    EXPECT_EQ(Item(0)->container->localScale().x, 1.f) << "the press animation ended";
}

// A pen that has to be earned by playing reacts to the tap but changes nothing: no ad is requested
// and pen 0 stays selected.
TEST_F(ShopTaps, LockedPlayPenOnlyClicks) {
    Item(2)->btnSelect->Click();
    EXPECT_EQ(game::AdsManager::forceAdsPosition, "");
    EXPECT_EQ(game::AdsManager::rewardAdsPosition, "(none)");
    EXPECT_EQ(user->GetSelectedPen(), 0);
    EXPECT_FALSE(Active(Item(2)->tickSelectGo));
}

TEST_F(ShopTaps, UnlockedPenIsChosenAfterTheClickPenInterstitial) {
    Item(4)->btnSelect->Click();
    EXPECT_EQ(game::AdsManager::forceAdsPosition, "click_pen");
    // No frame runs between the click and these checks, so the interstitial hands control back
    // within the click itself. The tick moves from pen 0 to pen 4.
    EXPECT_EQ(user->GetSelectedPen(), 4);
    EXPECT_EQ(Shop()->currentItemSkinPen.Get(), Item(4));
    EXPECT_TRUE(Active(Item(4)->tickSelectGo));
    EXPECT_FALSE(Active(Item(0)->tickSelectGo));
}

// Selecting and unlocking are separate: the tap makes pen 1 the profile's pen at once, while
// ownership would need the reward.
TEST_F(ShopTaps, AdPenIsSelectedAtOnceButStaysLockedWhenTheRewardNeverComes) {
    Item(1)->btnSelect->Click();
    EXPECT_EQ(game::AdsManager::rewardAdsPosition, "");
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Ads not ready yet!"});
    EXPECT_EQ(user->GetSelectedPen(), 1) << "selected without waiting for the ad";
    EXPECT_FALSE(user->IsUnlockPen(1));
    EXPECT_TRUE(Active(Item(1)->tickSelectGo));
    EXPECT_FALSE(Active(Item(0)->tickSelectGo));

    // The next visit shows it locked (and without a tick), still the profile's pen.
    Shop()->OnHide();
    // Showing again redraws the entries from the profile. The lock wins over the tick, yet
    // currentItemSkinPen still follows the selected pen.
    Shop()->OnShow();
    EXPECT_TRUE(Active(Item(1)->lockGo));
    EXPECT_FALSE(Active(Item(1)->tickSelectGo));
    EXPECT_EQ(Shop()->currentItemSkinPen.Get(), Item(1));
}

TEST_F(ShopTaps, LeavingPassesBackShopShowsTheGameAndRunsTheCallbackOnce) {
    int calls = 0;
    Shop()->HideCallback([&] { ++calls; });
    Shop()->OnBackToGame();
    EXPECT_EQ(game::AdsManager::forceAdsPosition, "back_shop");
    EXPECT_FALSE(Shop()->isShowing);
    EXPECT_TRUE(home.inGame->isShowing);
    EXPECT_EQ(calls, 1);

    Shop()->OnShow();
    // No new callback was set for this second visit, so the count must stay at 1.
    Shop()->OnBackToGame();
    EXPECT_EQ(calls, 1) << "the callback is cleared after it ran";
}

TEST_F(ShopTaps, EveryShowPopsTheEntriesInAgain) {
    Shop()->OnHide();
    Shop()->OnShow();
    Frames(1);
    // One frame after the show the entry is still below half size, so the pop-in really restarted;
    // 0.4 s later it is back at full size.
    EXPECT_LT(Item(3)->container->localScale().x, 0.5f);
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(Item(3)->container->localScale().x, 1.f);
}

}  // namespace
}  // namespace screenstest
