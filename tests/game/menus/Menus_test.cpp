// The settings popup, the detail popup, the mode menu with its centre card, the collection
// and the no-connection panel, in the home interface the scene builder makes from the shipped
// content, headless at 1080 x 1920. Each screen is also written as a PNG ($COLORGAME_SCREENSHOT_DIR
// when set, otherwise the test's data directory).
#include <cstdio>
#include <cstdlib>

#include "engine/render/SceneRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Ui/Item/ItemMode.h"
#include "game/_Game/Scripts/Ui/Item/ItemPicture.h"
#include "game/_Game/Scripts/Ui/PanelMode.h"
#include "game/_Game/Scripts/Ui/PopupDetail.h"
#include "game/_Game/Scripts/Ui/PopupPictureDetail.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/_Game/Scripts/Ui/ScreenCollection.h"
#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"
#include "game/levellist/HomeScreensSupport.h"
#include "game/services/common/PopupNointernet.h"

namespace menustest {
namespace {

using game::ModeType;
using gametest::Active;
using gametest::Alpha;

// Exercises the menu screens and popups of a home built from the shipped catalogue, calling their
// button handlers directly and checking visibility, sprites, scales and stored settings. A test
// calls BuildShipped first and then runs a frame so that every Start has run; after that it
// fetches a screen or popup from the UI manager, shows it, and lets time pass where something
// animates. The data manager, user data and home interface live in fields inherited from
// HomeScreens, so its helpers work on the shipped content as well. Shot saves a picture along the
// way but compares nothing.
class Menus : public screenstest::HomeScreens {
  protected:
    // Takes the place of Build and must not be combined with it. It returns void because
    // GoogleTest's fatal assertions need that.
    void BuildShipped() {
        catalogue = game::ContentCatalogue::Load(engine::FileSystem::AssetRoot());
        ASSERT_TRUE(catalogue && catalogue->Ok());
        // Awake calls wait until this scope closes, so the data manager wakes with the catalogue
        // registered and its blocks attached, and the UI manager with its flag set.
        engine::ConstructionScope scope;
        data = engine::GameObject::Create("DataManager")->AddComponent<game::DataManager>();
        catalogue->RegisterWith(*data);
        const gametest::HomeBlocks blocks = gametest::AddHomeBlocks(data);
        user = blocks.user;
        progress = blocks.progress;
        home = scenes::BuildHomeUi(catalogue);
        home.ui->IsFirstTimeLoadGame = false;
    }
    void Shot(const std::string& name) {
        // getenv gives null when the variable is unset, and the picture then goes to the test's
        // data directory. That is a temporary folder removed with the fixture, so set the variable
        // to keep the pictures.
        const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR");
        const std::string path =
            (dir ? std::string(dir) : game::GamePrefs::DataDirectory()) + "/" + name;
        // A failed write fails the test but does not stop it, so the checks after the picture
        // still run.
        EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(path)) << path;
        std::printf("screenshot: %s\n", path.c_str());
    }
    template <class T>
    T* Popup() const {
        return home.ui->GetPopup<T>();
    }
    template <class T>
    T* Screen() const {
        return home.ui->GetScreen<T>();
    }
    std::shared_ptr<game::ContentCatalogue> catalogue;
};

TEST_F(Menus, SettingsSwitchesWriteTheProfileMuteTheMusicAndCloseOnceWithTheirCallback) {
    BuildShipped();
    Frames(1);
    game::AudioManager* audio = game::AudioManager::Instance();
    audio->OnInit();
    List()->OnHide();
    home.inGame->OnShow();
    home.inGame->OnSoundButtonClicked();
    auto* popup = Popup<game::PopupSetting>();
    ASSERT_NE(popup, nullptr);
    RunFor(0.5f);
    EXPECT_EQ(Alpha(popup->canvasGroup), 1.f);
    EXPECT_EQ(popup->_iconMusic->sprite, popup->_musicOnSprite);
    Shot("settings.png");

    // Invoke runs the button's handlers on the spot. No frame follows, so the profile, the audio
    // manager and the icon must all change within the handler.
    popup->_btnMusic->onClick.Invoke();
    EXPECT_FALSE(user->HasMusic());
    EXPECT_FALSE(audio->isMusicOn) << "the running music is muted at once";
    EXPECT_EQ(popup->_iconMusic->sprite, popup->_musicOffSprite);
    popup->_btnSound->onClick.Invoke();
    EXPECT_FALSE(user->HasSound());
    EXPECT_EQ(popup->_iconSound->sprite, popup->_soundOffSprite);
    Shot("settings_off.png");

    int hidden = 0;
    // Subscribed after the popup opened and counted by reference; the first close must bring the
    // count to exactly 1.
    popup->SubscribeCallback([&] { ++hidden; });
    popup->_closeFullButton->onClick.Invoke();
    EXPECT_EQ(Alpha(popup->canvasGroup), 0.f);
    EXPECT_EQ(hidden, 1);
    // Opened again without a new subscription, so a callback kept from the first close would raise
    // the count to 2.
    home.ui->ShowPopup<game::PopupSetting>();
    popup->_btnClose->onClick.Invoke();
    EXPECT_EQ(hidden, 1) << "a hide callback lasts for one hide";

    // The switch flips the stored value, so a second press turns music back on. The handler works
    // although the popup is closed by now.
    popup->_btnMusic->onClick.Invoke();
    EXPECT_TRUE(user->HasMusic());
    EXPECT_TRUE(audio->isMusicOn);
}

TEST_F(Menus, DetailPopupGrowsFromNothingWithTheLevelsPicture) {
    BuildShipped();
    Frames(1);
    List()->OnHide();
    home.inGame->OnShow();
    // No level is loaded in this home, so the picture for the popup is made by hand from level 1
    // of the mode.
    home.inGame->spriteReview = engine::SpriteLoader::FromSvg(
        catalogue->PathOf(catalogue->GetLevelAsset(ModeType::RAINTBOW)->GetLevel(1).svgPath), 512,
        100.f);
    home.inGame->OnDetailButtonClicked();
    auto* detail = Popup<game::PopupDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Alpha(detail->canvasGroup), 1.f);
    EXPECT_EQ(detail->imgRef->sprite, home.inGame->spriteReview);
    // Read before any frame has run, which catches the panel at the start of its growth; 0.4 s
    // later it must have reached full size.
    EXPECT_LT(detail->_panel->localScale().x, 0.01f);
    RunFor(0.4f);
    EXPECT_NEAR(detail->_panel->localScale().x, 1.f, 1e-3f);
    Shot("detail.png");
    detail->_closeButton->onClick.Invoke();
    EXPECT_EQ(Alpha(detail->canvasGroup), 0.f);
}

TEST_F(Menus, ModeMenuEnlargesTheCardAtTheCentreAndOnlyThatOneTaps) {
    BuildShipped();
    Frames(1);
    List()->OnHide();
    auto* menu = Screen<game::ScreenMenuMode>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->ListItems.size(), 4u);
    menu->OnShow();
    // Gives the menu time to open and choose a card before the selection is read.
    RunFor(0.6f);
    EXPECT_EQ(menu->selected.Get(), menu->ListItems[0].Get());
    EXPECT_TRUE(menu->ListItems[0]->btnMode->interactable);
    EXPECT_FALSE(menu->ListItems[1]->btnMode->interactable);
    Shot("mode_menu.png");

    // One card further along the row: the second card comes under the marker.
    menu->_scroll->content->anchoredPosition.x -= 460;
    RunFor(0.2f);
    EXPECT_EQ(menu->selected.Get(), menu->ListItems[1].Get());
    EXPECT_FALSE(menu->ListItems[0]->btnMode->interactable);
    // The chosen card's icon stands at full size and the others at 0.8. The tight tolerance also
    // requires the change of size to be finished after 0.2 s.
    EXPECT_NEAR(menu->ListItems[1]->imgIcon->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(menu->ListItems[0]->imgIcon->transform()->localScale().x, 0.8f, 1e-4f);
    Shot("mode_menu_second.png");
    menu->OnHide();
    // Puts the first card back under the marker while the menu is hidden. If selection still ran,
    // ListItems[0] would be chosen again.
    menu->_scroll->content->anchoredPosition.x += 460;
    RunFor(0.3f);
    EXPECT_EQ(menu->selected.Get(), menu->ListItems[1].Get()) << "no selection while hidden";
}

TEST_F(Menus, ModePanelColoursTheActiveTitleLetterByLetterAndLightsItsDotsAtTheSecondShow) {
    BuildShipped();
    Frames(1);
    auto* panel = engine::FindObjectOfType<game::PanelMode>(true);
    ASSERT_NE(panel, nullptr);
    panel->OnShow();
    const std::string alpha = panel->tmpAlphaMode->text();
    // Counts the opening colour tags. Each search starts one character after the last hit, so no
    // tag is counted twice and the loop ends at npos.
    size_t tags = 0;
    for (size_t at = alpha.find("<color=#"); at != std::string::npos;
         at = alpha.find("<color=#", at + 1))
        ++tags;
    // Eight tags mean eight separately coloured letters, while the inactive title below is wrapped
    // whole in a single tag.
    EXPECT_EQ(tags, 8u) << alpha;
    EXPECT_EQ(panel->tmpNumberMode->text(), "<color=#9AA5B1>Number</color>");
    EXPECT_FALSE(panel->tfNumberRedPoint->gameObject()->activeSelf());
    // The same call again, with nothing else changed: the dots depend on the panel having been
    // shown before. The active mode's own dot stays off even then.
    panel->OnShow();
    EXPECT_TRUE(panel->tfNumberRedPoint->gameObject()->activeSelf());
    EXPECT_TRUE(panel->tfCollectionPoint->gameObject()->activeSelf());
    EXPECT_FALSE(panel->tfAlphaRedPoint->gameObject()->activeSelf());
}

TEST_F(Menus, CollectionShowsAThumbnailPerLevelWithAPictureAndSlidesOutOnBack) {
    BuildShipped();
    const int count = catalogue->GetLevelAsset(ModeType::HUGGY)->GetCount();
    // Written before the first frame, because the collection has built its thumbnails by the time
    // PictureCount is read, without ever being shown. The two entries are the first and the last
    // level of the mode, and only the first has a picture.
    user->GetCollection() = {{ModeType::HUGGY, 0}, {ModeType::HUGGY, count - 1}};
    Frames(1);
    List()->OnHide();
    auto* collection = Screen<game::ScreenCollection>();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->PictureCount(), 1) << "the last level has no collection picture";
    EXPECT_FALSE(collection->tfEmpty->gameObject()->activeSelf());
    EXPECT_EQ(Alpha(collection->cvGroup), 0.f);
    // A thumbnail opens the album's picture detail with its picture.
    auto* thumb = engine::FindObjectOfType<game::ItemPicture>(false);
    ASSERT_NE(thumb, nullptr);
    thumb->btnPicture->onClick.Invoke();
    auto* pictureDetail = Popup<game::PopupPictureDetail>();
    ASSERT_NE(pictureDetail, nullptr);
    EXPECT_EQ(Alpha(pictureDetail->canvasGroup), 1.f);
    // The detail must show the very sprite of the thumbnail that was tapped, so the pointers are
    // compared.
    EXPECT_EQ(pictureDetail->imgCharacter->sprite, thumb->imgPicture->sprite);
    pictureDetail->OnHide();
    int backs = 0;
    // The setter returns the screen, which lets the show follow in the same statement with the
    // callback already in place.
    collection->SetCallbackOnHide([&] { ++backs; })->OnShow();
    RunFor(0.6f);
    Shot("collection.png");
    collection->btnBack->onClick.Invoke();
    // The callback comes at once with the press, not at the end of the slide. The two waits below
    // place that end between 0.3 s and 0.6 s.
    EXPECT_EQ(backs, 1);
    RunFor(0.3f);
    EXPECT_EQ(Alpha(collection->cvGroup), 1.f) << "visible while it slides out";
    RunFor(0.3f);
    EXPECT_EQ(Alpha(collection->cvGroup), 0.f);
}

TEST_F(Menus, EmptyCollectionShowsOnlyTheNotice) {
    BuildShipped();
    Frames(1);
    auto* collection = Screen<game::ScreenCollection>();
    ASSERT_NE(collection, nullptr);
    // Nothing was added to the fresh profile's collection, so there are no thumbnails and the
    // notice takes their place.
    EXPECT_EQ(collection->PictureCount(), 0);
    EXPECT_TRUE(collection->tfEmpty->gameObject()->activeSelf());
    List()->OnHide();
    collection->OnShow();
    RunFor(0.6f);
    Shot("collection_empty.png");
}

TEST_F(Menus, NoConnectionPanelFollowsReachabilityAndItsButtonOpensTheWifiSettings) {
    BuildShipped();
    Frames(1);
    auto* panel = engine::FindObjectOfType<game::PopupNointernet>(true);
    ASSERT_NE(panel, nullptr);
    auto* net = platform().Find<engine::ReachabilitySimulator>();
    auto* settings = platform().Find<engine::SystemSettingsSimulator>();
    ASSERT_TRUE(net && settings);
    EXPECT_FALSE(Active(panel->content));
    net->Set(engine::NetworkReachability::NotReachable);
    // The panel looks at the network as frames run, so each change of the simulator needs a frame
    // before it shows.
    Frames(1);
    EXPECT_TRUE(Active(panel->content));
    Shot("no_internet.png");
    panel->btnOk->onClick.Invoke();
    EXPECT_EQ(settings->WifiSettingsOpenCount(), 1);
    // Opening the settings must not close the panel by itself; only a reachable network does.
    Frames(3);
    EXPECT_TRUE(Active(panel->content)) << "stays while the network stays away";
    net->Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(1);
    EXPECT_FALSE(Active(panel->content));
    net->Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Frames(1);
    // Goes straight from one reachable kind to another with no gap between, so the panel must
    // react to the loss of the network and not to every change of its kind.
    net->Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(1);
    EXPECT_FALSE(Active(panel->content)) << "Wi-Fi to mobile data is still a network";
}

}  // namespace
}  // namespace menustest
