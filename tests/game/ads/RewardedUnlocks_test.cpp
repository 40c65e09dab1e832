// Rewarded unlocks through the simulated mediation SDK, as a player gets them: the level list's
// unlock popup and the pen shop's ad-locked pen show a real rewarded video on the overlay; a
// video watched to the end and closed with the overlay's close button unlocks, one closed early
// unlocks nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "game/_Game/Scripts/Ui/Item/ItemNativeAds.h"
#include "game/_Game/Scripts/Ui/Item/NativeAdsLoadOnce.h"
#include "game/levellist/HomeScreensSupport.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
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

namespace screenstest {
namespace {

// The level list's collapsible banner on the overlay: its control expands it (starting the
// capping timer) and collapses it again.
class CollapsibleOnTheList : public HomeScreens {
  protected:
    void SetUp() override {
        HomeScreens::SetUp();
        auto* go = engine::GameObject::Create("Ads");
        go->SetActive(false);
        go->AddComponent<game::AdsManager>()->config = {"sdk-key", "inter", "reward",
                                                        "banner",  "mrec",  ""};
        auto* direct = go->AddComponent<game::GoogleMobileAdsManager>();
        direct->InterAdUnitId = "direct-inter";
        direct->BannerAdUnitId = "direct-banner";
        go->SetActive(true);
        Build(7);
        overlay = scenes::BuildAdOverlay();
        Frames(1);
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
            engine::SceneRenderer renderer;
            EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(dir) + "/" + name));
        }
    }
    scenes::AdOverlayView* overlay = nullptr;
};

TEST_F(CollapsibleOnTheList, TheControlExpandsAndCollapsesTheBanner) {
    auto* network = platform().Find<engine::DirectAdNetworkSimulator>();
    network->fill().fillRate = 1;
    List()->OnShow();
    RunFor(4.f);
    auto views = [&] { return network->BannerViews(); };
    ASSERT_EQ(views().size(), 1u);
    ASSERT_TRUE(views()[0].loaded && views()[0].visible && views()[0].collapsible);
    EXPECT_TRUE(overlay->banner->activeSelf());
    Shot("collapsible_collapsed.png");

    overlay->bannerToggle->Click();
    Frames(3);
    EXPECT_TRUE(views()[0].expanded);
    EXPECT_FALSE(game::GoogleMobileAdsManager::instance->doneCollapInterval)
        << "expanding starts the capping timer";
    Shot("collapsible_expanded.png");

    overlay->bannerToggle->Click();
    Frames(3);
    EXPECT_FALSE(views()[0].expanded);
}

}  // namespace
}  // namespace screenstest

namespace screenstest {
namespace {

// Native entries of the level list and the pen shop, filled from the simulated network once
// their screen is fully visible.
class NativeEntries : public HomeScreens {
  protected:
    void SetUp() override {
        HomeScreens::SetUp();
        game::NativeAdsLoadOnce::configuredUnitId = "native-unit";
        platform().Find<engine::NativeAdSimulator>()->fill().fillRate = 1;
        Build(7);
        Frames(1);
    }
    void TearDown() override {
        game::NativeAdsLoadOnce::configuredUnitId.clear();
        HomeScreens::TearDown();
    }
    static game::ItemNativeAds* ItemOf(const engine::Ref<engine::GameObject>& go) {
        return go ? go->GetComponent<game::ItemNativeAds>() : nullptr;
    }
};

TEST_F(NativeEntries, AnAdArrivingWhileTheScreenFadesInIsFilledOnceItIsFullyOpaque) {
    ASSERT_EQ(Shop()->_nativeItems.size(), 1u);
    game::ItemNativeAds* shopItem = ItemOf(Shop()->_nativeItems[0]);
    ASSERT_NE(shopItem, nullptr);
    Shop()->OnShow();  // the entry's loader runs for the first time and asks for its ad
    Shop()->cvGroup->alpha = 0.5f;  // as if the screen were still fading in
    RunFor(4.f);
    EXPECT_FALSE(shopItem->hasAd) << "not while the shop is not fully opaque";
    EXPECT_TRUE(shopItem->load->activeSelf());

    Shop()->cvGroup->alpha = 1.f;
    Shop()->OnShow();
    Frames(2);
    EXPECT_TRUE(shopItem->hasAd);
    EXPECT_FALSE(shopItem->load->activeSelf()) << "the placeholder gives way";
    EXPECT_FALSE(shopItem->headline->text().empty());
    EXPECT_FALSE(shopItem->cta->text().empty());
    if (const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        engine::SceneRenderer renderer;
        EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(dir) + "/native_shop.png"));
    }
    Shop()->OnHide();

    List()->OnShow();
    RunFor(4.f);
    ASSERT_FALSE(List()->_nativeCells.empty());
    for (auto& cell : List()->_nativeCells) EXPECT_TRUE(ItemOf(cell)->hasAd);
    if (const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        engine::SceneRenderer renderer;
        EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(dir) + "/native_list.png"));
    }

    // A click on the call to action goes to the network; the way back shows no app-open ad.
    game::AppOpenAdManager::ResumeFromAds = false;
    ItemOf(List()->_nativeCells[0])
        ->cta->gameObject()
        ->transform()
        ->parent()
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->Click();
    Frames(3);
    EXPECT_TRUE(game::AppOpenAdManager::ResumeFromAds);
}

}  // namespace
}  // namespace screenstest
