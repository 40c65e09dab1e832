/*
 * Builds the object trees for the picture album's screens and popups and stores each tree's
 * buttons, images and labels in the fields of the game component on its root. Labels start empty
 * and get their words from a text key through Localize or ShowText. The list cards and ad rows are
 * not placed here: they are handed to the album as prefabs. AddAlbumUi runs the builders, appends
 * the results to the UI manager's lists and returns the picture controller, which BuildHomeUi
 * later gives to the game manager.
 */
#include "scenes/HomeUiAlbum.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Framework/Level/LevelPictureController.h"
#include "game/Framework/UI/ButtonAnim.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/Item/ItemPaintingLevel.h"
#include "game/_Game/Scripts/Ui/PopupDonePictureLevel.h"
#include "game/_Game/Scripts/Ui/PopupPictureDetail.h"
#include "game/_Game/Scripts/Ui/ScreenInGamePaintingPicture.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"
#include "scenes/HomeUiKit.h"
#include "scenes/NativeAdEntry.h"

namespace scenes {
namespace {

using namespace kit;

// Two cards and the 40 gap between them take 470 + 40 + 470 = 980 of the 1080 canvas width. A
// third would need 1490, so a wider card or gap has to be checked against this sum.
const Vec2 kCardSize{470, 540};
// Bottom-anchored buttons and the scroll list add this to their own offset, so a change here lifts
// them all together.
constexpr float kBannerBand = 160;

// Creates a node that starts inactive. The card's state overlays are made this way, so a fresh
// card shows none of them until its component switches one on.
engine::GameObject* Marker(const std::string& name, engine::Transform* parent, Vec2 anchor,
                           Vec2 position, Vec2 size) {
    engine::GameObject* go = Node(name, parent, anchor, position, size);
    go->SetActive(false);
    return go;
}

// The order of creation matters: later siblings draw on top, so the picture comes first, then the
// shade, the lock and the badges. The button sits on the container, not on the cell itself.
engine::Prefab CardTemplate() {
    return SharedTemplate("ItemPaintingLevel", [](engine::Transform* parent) {
        engine::GameObject* cell =
            Node("ItemPaintingLevel", parent, {0.5f, 0.5f}, {0, 0}, kCardSize);
        auto* item = cell->AddComponent<game::ItemPaintingLevel>();
        engine::GameObject* box = Stretched("Container", cell->transform());
        item->_container = box->transform();
        engine::Transform* t = box->transform();
        auto* bg = Panel(box, kPanel, 40);
        item->_selectButton = box->AddComponent<engine::Button>();
        item->_selectButton->targetGraphic = bg;
        item->_pictureImage =
            Picture(Node("Picture", t, {0.5f, 0.5f}, {0, 0}, {430, 430}), nullptr);

        // The shade has the full card size and comes after the picture, so it dims the whole card.
        // The lock follows as a sibling and stays undimmed.
        engine::GameObject* shade = Marker("LockScreen", t, {0.5f, 0.5f}, {0, 0}, kCardSize);
        Panel(shade, kShade, 40, false);
        item->_lockScreenObject = shade;
        engine::GameObject* lock = Marker("Lock", t, {0.5f, 0.5f}, {0, 40}, {150, 150});
        Picture(lock, Svg("ui/icons/lock.svg", 128));
        item->_lockObject = lock;

        // The ad badge and the tick below use the same corner, offset and size, so if both were
        // active the tick would cover the ad icon. The radius of 42 is half of 84, which makes the
        // badge round.
        engine::GameObject* ad = Marker("Ads", t, {1, 1}, {-52, -52}, {84, 84});
        Panel(ad, kBlue, 42, false);
        Picture(Node("Icon", ad->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}),
                Svg("ui/icons/ad.svg", 64));
        item->_adsObject = ad;

        engine::GameObject* panel = Marker("LevelPanel", t, {0.5f, 0}, {0, 70}, {300, 76});
        Panel(panel, kOrange, 38, false);
        item->_levelPanelObject = panel;
        // The text is a sibling of the orange panel with the same rectangle, not its child. It
        // therefore has to be hidden on its own here, and hiding or showing one does not affect
        // the other.
        engine::GameObject* text = Node("LevelText", t, {0.5f, 0}, {0, 70}, {300, 76});
        item->_levelText = game::ShowText(Label(text, "", 40, kWhite, true), "album.levels", {"0"});
        text->SetActive(false);

        engine::GameObject* tick = Marker("Tick", t, {1, 1}, {-52, -52}, {84, 84});
        Panel(tick, kGreen, 42, false);
        Picture(Node("Icon", tick->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}),
                Svg("ui/icons/check.svg", 64));
        item->_tickObject = tick;

        engine::GameObject* dot = Marker("Notification", t, {1, 1}, {-30, -30}, {52, 52});
        Picture(dot, Svg("ui/icons/red_dot.svg", 64));
        item->_notificationObject = dot;
        return cell;
    });
}

// A full-width row between the cards where a native ad loads and shows.
engine::Prefab NativeRowTemplate() {
    // At 1000 wide the row is wider than a pair of cards (980), which leaves no room for a card
    // beside it.
    return SharedTemplate("ItemPaintingNativeAd", [](engine::Transform* parent) {
        return NativeAdEntry("NativeAdItem", parent, {1000, 300}, 40, {22, -22});
    });
}

game::ScreenPaintingAlbum* BuildAlbum(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenPaintingAlbum", canvas);
    auto* album = root->AddComponent<game::ScreenPaintingAlbum>();
    album->cvGroup = root->AddComponent<engine::CanvasGroup>();
    Panel(root, kBackdrop, 0);
    engine::Transform* t = root->transform();

    // The pivot {0.5, 1} hangs the bar from the top edge, so its 250 units extend downwards.
    engine::GameObject* bar = Node("TopBar", t, {0.5f, 1}, {0, 0}, {1080, 250}, {0.5f, 1});
    Panel(bar, Color{1.f, 0.86f, 0.75f, 1.f}, 0, false);
    Localize(Label(Node("Title", bar->transform(), {0.5f, 0.5f}, {30, -10}, {600, 110}), "", 76,
                   kInk, true),
             "album.title");
    Picture(Node("AlbumIcon", bar->transform(), {0.5f, 0.5f}, {-190, -10}, {90, 90}),
            Svg("ui/icons/album.svg", 96));
    album->_backButton =
        RoundIconButton("BtnBack", bar->transform(), {0, 0.5f}, {110, -10}, "ui/icons/back.svg");

    RowFlowLayout* layout = nullptr;
    // The list begins at 270, which is the bar's 250 plus a gap of 20, and ends 20 above the
    // banner band. The call also fills in layout, which is null before it.
    ScrollList list = VerticalScroll(t, 270, kBannerBand + 20, &layout);
    layout->spacing = {40, 40};
    layout->padding.top = 30;
    layout->padding.bottom = 40;
    album->_container = list.content;
    album->_itemPainting = CardTemplate();
    album->_nativeAdItem = NativeRowTemplate();
    return album;
}

// Unlike the other roots in this group, this one gets no background panel, so the picture being
// painted stays visible behind the buttons.
game::ScreenInGamePaintingPicture* BuildPaintingScreen(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenInGamePaintingPicture", canvas);
    auto* screen = root->AddComponent<game::ScreenInGamePaintingPicture>();
    screen->cvGroup = root->AddComponent<engine::CanvasGroup>();
    engine::Transform* t = root->transform();
    screen->_backButton =
        RoundIconButton("BtnBack", t, {0, 1}, {110, -130}, "ui/icons/back.svg", 160);
    // This button and the view button below share one position, 360 above the bottom edge, and
    // both are left active here. Only one should be visible at a time, or the later one covers the
    // other.
    engine::Button* step = RoundIconButton("BtnDoneStep", t, {0.5f, 0}, {0, kBannerBand + 200},
                                           "ui/icons/check.svg", 200);
    step->gameObject()->AddComponent<game::ButtonAnim>();
    screen->_doneStepButton = step;
    screen->_doneViewButton =
        Localize(WideButton("BtnDoneView", t, {0.5f, 0}, {0, kBannerBand + 200}, {520, 150}, kGreen,
                            "", "ui/icons/check.svg"),
                 "album.done");
    return screen;
}

// The backdrop's alpha of 0.35 only tints the finished picture. The card sits 590 above the middle
// and the button near the bottom edge, which keeps the centre of the screen open.
game::PopupDonePictureLevel* BuildDonePopup(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("PopupDonePictureLevel", canvas);
    auto* popup = root->AddComponent<game::PopupDonePictureLevel>();
    popup->canvasGroup = root->AddComponent<engine::CanvasGroup>();
    Panel(root, Color{0.16f, 0.14f, 0.24f, 0.35f}, 0);
    engine::Transform* t = root->transform();
    engine::GameObject* card = Node("Card", t, {0.5f, 0.5f}, {0, 590}, {860, 300});
    Panel(card, kPanel, 50, false);
    Localize(Label(Node("Praise", card->transform(), {0.5f, 0.5f}, {0, 40}, {800, 110}), "", 80,
                   kOrange, true),
             "album.praise");
    Localize(Label(Node("Sub", card->transform(), {0.5f, 0.5f}, {0, -60}, {800, 70}), "", 44, kInk),
             "album.finished");
    popup->_btnDone = WideButton("BtnDone", t, {0.5f, 0}, {0, kBannerBand + 220}, {560, 160},
                                 kGreen, "", "ui/icons/album.svg");
    // The button goes back to the album, so it reuses the album title's key instead of having its
    // own.
    Localize(popup->_btnDone.Get(), "album.title");
    popup->_confettiParticleSystem =
        Sparkles(Node("Confetti", t, {0.5f, 1}, {0, -200}, {10, 10}), 90, false);
    return popup;
}

// The picture starts without a sprite. At 820 wide inside the 900 panel it leaves 40 on either
// side.
game::PopupPictureDetail* BuildDetailPopup(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("PopupPictureDetail", canvas);
    auto* popup = root->AddComponent<game::PopupPictureDetail>();
    popup->canvasGroup = root->AddComponent<engine::CanvasGroup>();
    Panel(root, kShade, 0);
    engine::GameObject* panel =
        Node("Panel", root->transform(), {0.5f, 0.5f}, {0, 60}, {900, 1000});
    Panel(panel, kPanel, 50);
    popup->tfPanel = panel->transform();
    popup->imgCharacter =
        Picture(Node("Picture", panel->transform(), {0.5f, 0.5f}, {0, 20}, {820, 820}), nullptr);
    popup->btnClose = RoundIconButton("BtnClose", panel->transform(), {1, 1}, {-40, -40},
                                      "ui/icons/close.svg", 120);
    popup->fx = Sparkles(Node("Fx", panel->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}), 40, false);
    // The panel starts at zero scale, so only the shade would show until tfPanel, which is this
    // same transform, is scaled up.
    panel->transform()->set_localScale({0, 0, 0});
    return popup;
}

}  // namespace

// Appends to the lists, so it must run after BuildHomeUi has assigned them; an assignment made
// later would drop these entries. The controller is created outside the canvas, with its container
// as a child.
game::LevelPictureController* AddAlbumUi(game::UIManager* ui, engine::Transform* canvas) {
    ui->arrScreens.emplace_back(BuildAlbum(canvas));
    ui->arrScreens.emplace_back(BuildPaintingScreen(canvas));
    ui->arrPopups.emplace_back(BuildDonePopup(canvas));
    ui->arrPopups.emplace_back(BuildDetailPopup(canvas));

    engine::GameObject* go = engine::GameObject::Create("LevelPictureController");
    auto* pictures = go->AddComponent<game::LevelPictureController>();
    pictures->_container = engine::GameObject::Create("Pictures", go->transform())->transform();
    return pictures;
}

}  // namespace scenes
