// The game manager's level keys and reloads, and what the in-game screen shows for a level:
// its number and the red dots.
#include "game/flow/HomeFlowSupport.h"

using game::ModeType;

namespace flowtest {
namespace {

// Drives the game manager on the home that HomeFlow builds, and reads the outcome from the stored
// keys, the live level, the labels, the red dots and the ad state. Build only wires the home; the
// first frame runs the start code, which loads a level and begins its preview. Cases therefore run
// one frame before they act, and about two seconds more when they need the level active. Load
// writes a mode's progress first, so that LoadLevel picks the wanted level.
class GameManagerFlow : public HomeFlow {
  protected:
    void Load(ModeType mode, int currentLevel) {
        // A mode without a record keeps its progress as it is and is still loaded.
        if (game::LevelData* r = progress->FindRecord(mode)) r->currentLevel = currentLevel;
        home.gameManager->LoadLevel(mode);
    }
};

TEST_F(GameManagerFlow, LevelKeyStartsAtOneThenKeepsOneMoreThanTheHighestLevelLoaded) {
    Build();
    Frames(1);
    // The start-up load has already written this key, so it is deleted to begin from an absent
    // one.
    game::GamePrefs::Store().DeleteKey("rainbown_lv");
    struct Step {
        int load;
        int expected;
    } steps[] = {{4, 1}, {2, 3}, {1, 3}, {3, 4}};
    // With no key the first load stores 1, even for level 4. Level 2 then raises it to 3, level 1
    // would give 2 and so leaves 3, and level 3 raises it to 4.
    for (const Step& s : steps) {
        Load(ModeType::RAINTBOW, s.load);
        EXPECT_EQ(Key("rainbown_lv"), s.expected) << "after loading level " << s.load;
    }
    // Key returns -1 for an absent key, so this also shows that nothing was ever written.
    EXPECT_EQ(Key("huggy_lv"), -1) << "another mode's key is untouched";
    Load(ModeType::HUGGY, 2);
    EXPECT_EQ(Key("huggy_lv"), 1);
}

TEST_F(GameManagerFlow, ModesWithoutAKeyReadZeroAndWriteNothing) {
    // SPRUNKI comes first in the catalogue, which makes it the mode the game opens on.
    Build({ModeType::SPRUNKI, ModeType::RAINTBOW});
    Frames(1);
    EXPECT_EQ(home.gameManager->GetCurrentMode(), ModeType::SPRUNKI);
    EXPECT_EQ(home.gameManager->GetLevelByMode(ModeType::SPRUNKI), 0);
    home.gameManager->SetLevelByMode(ModeType::SPRUNKI, 7);
    EXPECT_EQ(home.gameManager->GetLevelByMode(ModeType::SPRUNKI), 0);
    EXPECT_EQ(Key("rainbown_lv"), -1);
}

TEST_F(GameManagerFlow, ReloadWithALiveLevelOnlyEnablesIt) {
    Build();
    Frames(1);
    // Just past the two-second preview, so the level is active before it is disabled by hand.
    RunFor(2.1f);
    // A Ref becomes empty when its level is destroyed, so the comparison below cannot match a
    // dangling pointer.
    engine::Ref<game::Level> live = LiveLevel();
    home.gameManager->EnableCurrentLevel(false);
    EXPECT_FALSE(live->gameObject()->activeSelf());

    home.gameManager->ReloadCurrentLevel();
    Frames(1);
    EXPECT_EQ(LiveLevel(), live.Get()) << "no reload";
    EXPECT_TRUE(live->gameObject()->activeSelf());
    EXPECT_FALSE(InGame()->_isDisableAllButtons) << "no preview";
}

TEST_F(GameManagerFlow, ReloadWithoutALevelLoadsTheCurrentOneAndPlaysThePreview) {
    Build();
    Frames(1);
    RunFor(2.1f);
    home.gameManager->DestroyCurrentLevel();
    Frames(1);
    ASSERT_FALSE(home.levels->IsExistLevel());

    home.gameManager->ReloadCurrentLevel();
    // No frame runs in between: the load and the start of the preview both happen inside the
    // reload call.
    ASSERT_TRUE(home.levels->IsExistLevel());
    EXPECT_TRUE(InGame()->_isDisableAllButtons);
    EXPECT_FALSE(LiveLevel()->gameObject()->activeSelf());
    RunFor(2.1f);
    EXPECT_TRUE(LiveLevel()->gameObject()->activeSelf());
    EXPECT_EQ(LiveLevel()->IndexLevel(), 1);
}

TEST_F(GameManagerFlow, LevelNumberIsTheModesProgressNotTheCatalogueIndex) {
    Build();
    Frames(1);
    // Six updates take the progress from 1 to 7, past the five levels of the catalogue, so the
    // number shown and the catalogue entry have to differ.
    for (int i = 0; i < 6; ++i) progress->UpdateLevel(ModeType::RAINTBOW);
    home.gameManager->LoadCurrentLevel();
    EXPECT_EQ(LevelNumberText(), "关卡 7");
    const int entry = progress->GetCurrentLevel(ModeType::RAINTBOW);
    EXPECT_EQ(InGame()->_levelText->text(), "RAINTBOW " + std::to_string(entry));
}

TEST_F(GameManagerFlow, RedDotsAlwaysShowUntilTheFirstUseGateOpens) {
    Build();
    Frames(1);
    user->SetActiveNotificationNewPen(false);
    user->SetActiveNotificationNewPicture(false);
    // With done_ads at 0 both dots show whatever the flags say; from 1 on each dot follows its own
    // flag.
    struct Case {
        int doneAds;
        bool penFlag, pictureFlag;
        bool penDot, albumDot;
    } cases[] = {
        {0, false, false, true, true},   {0, true, false, true, true},
        {1, false, false, false, false}, {1, true, false, true, false},
        {2, false, true, false, true},
    };
    for (const Case& c : cases) {
        game::GamePrefs::Store().SetInt("done_ads", c.doneAds);
        user->SetActiveNotificationNewPen(c.penFlag);
        user->SetActiveNotificationNewPicture(c.pictureFlag);
        // The dots are refreshed when the screen is shown, so OnShow has to follow the changes.
        InGame()->OnShow();
        EXPECT_EQ(InGame()->penRedDot->activeSelf(), c.penDot) << "done_ads " << c.doneAds;
        EXPECT_EQ(InGame()->albumRedDot->activeSelf(), c.albumDot) << "done_ads " << c.doneAds;
    }
}

TEST_F(GameManagerFlow, DestroyingWithoutALevelIsHarmless) {
    Build();
    Frames(1);
    home.gameManager->DestroyCurrentLevel();
    home.gameManager->DestroyCurrentLevel();
    Frames(1);
    EXPECT_FALSE(home.levels->IsExistLevel());
    // With no level loaded, these calls must return without touching one.
    home.levels->EnableCurrentLevel(true);
    home.levels->DisableLevel();
    home.levels->UpdatePen();
}

TEST_F(GameManagerFlow, SpriteCollectionSkipsTheLastEntryAndUnknownModes) {
    Build();
    Frames(1);
    EXPECT_EQ(home.levels->GetCount(ModeType::RAINTBOW), 5);
    EXPECT_NE(home.levels->GetSpriteCollection(ModeType::RAINTBOW, 3), nullptr);
    // The mode has five levels, at indexes 0 to 4. Index 3 still gives a collection, while index 4
    // gives null although GetCount includes it.
    EXPECT_EQ(home.levels->GetSpriteCollection(ModeType::RAINTBOW, 4), nullptr);
    EXPECT_EQ(home.levels->GetSpriteCollection(ModeType::SPRUNKI, 0), nullptr);
    EXPECT_TRUE(home.levels->GetListLevel(ModeType::SPRUNKI).empty());
}

TEST_F(GameManagerFlow, PopupNotificationSwapsBannerFormatsOnlyWhileTheScreenIsShown) {
    Build();
    Frames(1);
    game::AdsManager* ads = game::AdsManager::instance.Get();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->BannerVisible()) << "the shown in-game screen puts the banner at the bottom";
    // An opening popup replaces the banner with the custom MREC placement, and a closing one
    // reverses that.
    ads->OnPopupShow.Invoke(true);
    EXPECT_FALSE(ads->BannerVisible());
    EXPECT_EQ(ads->CurrentMrecPlacement(), game::MrecPlacement::Custom);
    ads->OnPopupShow.Invoke(false);
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_FALSE(ads->MrecVisible());

    // Hiding the screen leaves the banner up, so a banner lost after the next notification could
    // only come from handling it.
    InGame()->OnHide();
    ads->OnPopupShow.Invoke(true);
    EXPECT_TRUE(ads->BannerVisible()) << "a hidden screen ignores the notification";
}

}  // namespace
}  // namespace flowtest
