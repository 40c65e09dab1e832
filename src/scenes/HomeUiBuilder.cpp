/*
 * Builds the whole interface of the home scene and connects it to the controllers that drive it.
 * BuildHomeUi creates the canvas, then the screens, then the UI manager with its lists, and after
 * that the groups that append their own screens and popups to those lists. The level and picture
 * controllers follow and are handed to the game manager. The order of these steps matters, because
 * later objects draw on top and several steps need pointers made by earlier ones. The in-game
 * screen is laid out in horizontal bands taken from InGameLayout.
 */
#include "scenes/HomeUiBuilder.h"
#include "scenes/HomeUiCompletion.h"

#include <string>

#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Level/LevelPictureController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/ButtonAnim.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
#include "scenes/HomeUiAlbum.h"
#include "scenes/HomeUiKit.h"
#include "scenes/HomeUiLevelList.h"
#include "scenes/HomeUiMenus.h"
#include "scenes/HomeUiShop.h"

namespace scenes {
namespace {

using engine::Vec2;

constexpr engine::Color kPanelWhite{1.f, 1.f, 1.f, 0.92f};
constexpr engine::Color kInk{0.24f, 0.22f, 0.35f, 1.f};
constexpr engine::Color kAccent{1.f, 0.55f, 0.25f, 1.f};

using kit::Localize;
using kit::Rect;
using kit::Stretched;

// The result can be null, which the avatar loop below tests for before it stores a sprite.
engine::SpritePtr Icon(const std::string& relative, int pixels = 160) {
    return kit::Svg(relative, pixels);
}

// Takes the pivot before the position and size, while kit::Node takes it last. All four are Vec2,
// so arguments in the wrong order still compile and only show up as a misplaced widget.
engine::GameObject* UiObject(const std::string& name, engine::Transform* parent, Vec2 anchor,
                             Vec2 pivot, Vec2 position, Vec2 size) {
    return kit::Node(name, parent, anchor, position, size, pivot);
}

// A null sprite is used for plain tiles that show just the colour. Aspect is preserved by default,
// which suits icons; the tile callers switch it off so that the fill takes the whole rectangle.
engine::UIImage* AddImage(engine::GameObject* go, engine::SpritePtr sprite,
                          engine::Color color = engine::Color::White()) {
    auto* img = go->AddComponent<engine::UIImage>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->preserveAspect = true;
    return img;
}

// Labels never take presses, so a text lying over a button does not block it. Callers pass an
// empty string where a text key supplies the words afterwards.
engine::Text* AddText(engine::GameObject* go, const std::string& text, float size,
                      engine::TextAnchor alignment, engine::Color color = kInk) {
    auto* t = go->AddComponent<engine::Text>();
    t->set_text(text);
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// What MakeButton hands back. redDot is null unless the dot was asked for, so read it only for
// buttons made with withRedDot.
struct IconButton {
    engine::Button* button;
    engine::GameObject* redDot;
};

// A round white tile with the icon's own artwork; `withRedDot` adds the hidden notification dot.
IconButton MakeButton(const std::string& name, engine::Transform* parent, Vec2 anchor,
                      Vec2 position, const std::string& icon, bool withRedDot = false,
                      float size = 160) {
    engine::GameObject* go = UiObject(name, parent, anchor, {0.5f, 0.5f}, position, {size, size});
    auto* bg = AddImage(go, nullptr, kPanelWhite);
    // Half the side length turns the square into a circle: a 160 button gets a radius of 80.
    bg->cornerRadius = size * 0.5f;
    bg->preserveAspect = false;
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    // The icon takes 60 percent of the tile, 96 units on a 160 button. It ignores presses, so they
    // reach the tile, which is the button's target graphic.
    engine::GameObject* iconGo = UiObject("Icon", go->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0, 0}, {size * 0.6f, size * 0.6f});
    auto* iconImage = AddImage(iconGo, Icon(icon));
    iconImage->raycastTarget = false;
    engine::GameObject* dot = nullptr;
    if (withRedDot) {
        // The centre lies 22 in from the corner and the dot is 44 wide, so its outer edges are
        // flush with the tile's top and right edges.
        dot = UiObject("RedDot", go->transform(), {1, 1}, {0.5f, 0.5f}, {-22, -22}, {44, 44});
        AddImage(dot, Icon("ui/icons/red_dot.svg", 64))->raycastTarget = false;
        dot->SetActive(false);
    }
    return {button, dot};
}

engine::CanvasGroup* AddGroup(engine::GameObject* go) {
    return go->AddComponent<engine::CanvasGroup>();
}

// Creates the screen's widgets band by band and stores them in the component's fields. Parts that
// depend on the game's state, such as the red dots, the confirm button and the tap hint, start
// hidden.
game::ScreenInGame* BuildInGameScreen(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenInGame", canvas);
    auto* screen = root->AddComponent<game::ScreenInGame>();
    screen->cvGroup = AddGroup(root);
    engine::Transform* t = root->transform();

    // Bands, top to bottom: header (back, avatar, name, thumbnail), the picture area, the
    // palette band (palette, confirm, tap hint), the toolbar, and the banner band. Nothing
    // interactive lies in the picture area, and the cameras draw only inside it.
    using L = InGameLayout;
    engine::GameObject* area = engine::CreateUIObject("PictureArea", t);
    area->set_layer(engine::kUILayer);
    auto* areaRt = Rect(area);
    areaRt->anchorMin = {0, 0};
    areaRt->anchorMax = {1, 1};
    areaRt->pivot = {0.5f, 0.5f};
    // With stretched anchors the size is relative to the parent, so the two bands are subtracted
    // and the centre moves by half their difference. As an example, a bottom of 500 and a header
    // of 200 on a 1920 canvas give a height of 1220 and a shift of +150. The area then runs from
    // 500 to 1720, exactly between the bands.
    areaRt->sizeDelta = {0, -(L::kPictureBottom + L::kHeaderHeight)};
    areaRt->anchoredPosition = {0, (L::kPictureBottom - L::kHeaderHeight) * 0.5f};
    screen->_pictureArea = areaRt;

    // Negative because the header widgets are anchored to the top edge; this is the middle line of
    // the header.
    const float headerY = -L::kHeaderHeight * 0.5f;
    screen->btnBack =
        MakeButton("BtnBack", t, {0, 1}, {100, headerY}, "ui/icons/back.svg", false, 140).button;
    engine::GameObject* avatar =
        UiObject("Avatar", t, {0, 1}, {0.5f, 0.5f}, {255, headerY}, {140, 140});
    auto* avatarBg = AddImage(avatar, nullptr, kPanelWhite);
    avatarBg->cornerRadius = 70;
    avatarBg->preserveAspect = false;
    avatarBg->raycastTarget = false;
    engine::GameObject* avatarPic =
        UiObject("Picture", avatar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    screen->_avatarImage = AddImage(avatarPic, nullptr);
    screen->_avatarImage->raycastTarget = false;
    // Loads avatar_01 to avatar_06 and skips those that fail, so an index in the list need not
    // match the file number: without avatar_03, index 2 holds avatar_04. The first one loaded
    // becomes the initial picture, and with none loaded the image keeps a null sprite.
    for (int i = 1; i <= 6; ++i)
        if (auto s = Icon("ui/avatars/avatar_0" + std::to_string(i) + ".svg", 256))
            screen->_avatarSprites.push_back(s);
    if (!screen->_avatarSprites.empty()) screen->_avatarImage->sprite = screen->_avatarSprites[0];

    // Name and number form two left-aligned lines around the header's middle. The name covers the
    // 70 units above it, and the number runs from 5 to 65 below it.
    engine::GameObject* name =
        UiObject("LevelName", t, {0, 1}, {0, 0.5f}, {345, headerY + 35}, {470, 70});
    screen->_levelText = AddText(name, "", 50, engine::TextAnchor::MiddleLeft);
    screen->_levelText->bold = true;
    engine::GameObject* number =
        UiObject("LevelNumber", t, {0, 1}, {0, 0.5f}, {345, headerY - 35}, {470, 60});
    screen->tmpLevel = AddText(number, "", 42, engine::TextAnchor::MiddleLeft, kAccent);
    game::ShowText(screen->tmpLevel.Get(), "ingame.level", {"1"});

    // Top right: the preview holder. The picture rests as a thumbnail in its frame in the
    // header and shows large below it while a level is being prepared.
    engine::GameObject* review =
        UiObject("Review", t, {1, 1}, {1, 1}, {-40, 0}, {240, L::kHeaderHeight});
    screen->rectReview = Rect(review);
    // The frame and the picture start from the same resting position, and the frame is made first
    // so that it lies behind. They are siblings, so the frame stays in the header when the picture
    // moves or grows.
    engine::GameObject* thumbFrame =
        UiObject("Frame", review->transform(), {1, 0.5f}, {0.5f, 0.5f},
                 game::ScreenInGame::_cachedHideAnchorPositionReviewImage, {124, 124});
    auto* frameImg = AddImage(thumbFrame, nullptr, kPanelWhite);
    frameImg->cornerRadius = 18;
    frameImg->preserveAspect = false;
    frameImg->raycastTarget = false;
    engine::GameObject* img = UiObject("ImgReview", review->transform(), {1, 0.5f}, {0.5f, 0.5f},
                                       game::ScreenInGame::_cachedHideAnchorPositionReviewImage,
                                       game::ScreenInGame::_cachedHideSizeReviewImage);
    // Transparent until a level hands over its picture.
    screen->imgReview = AddImage(img, nullptr, engine::Color::Clear());
    screen->imgReview->raycastTarget = false;

    // The toolbar above the banner band: settings, pen shop, album on the left half; detail,
    // undo, next on the right half (the halves slide out sideways when the level ends).
    const float barY = L::kBannerBand + L::kToolbarHeight * 0.5f;
    // Each panel is 540 wide, half of the 1080 canvas, and has its pivot on its outer screen edge.
    // Moving a panel outwards by its own width takes it fully off the screen.
    engine::GameObject* left =
        UiObject("LeftPanel", t, {0, 0}, {0, 0.5f}, {0, barY}, {540, L::kToolbarHeight});
    screen->leftPanel = Rect(left);
    engine::GameObject* right =
        UiObject("RightPanel", t, {1, 0}, {1, 0.5f}, {0, barY}, {540, L::kToolbarHeight});
    screen->rightPanel = Rect(right);
    // Button centres are 172 apart, at 110, 282 and 454 from the outer edge, mirrored on the
    // right. kToolbarButton has to stay below 172 or neighbouring buttons overlap.
    const Vec2 lmid{0, 0.5f}, rmid{1, 0.5f};
    const float b = L::kToolbarButton;
    screen->btnSound = MakeButton("BtnSetting", left->transform(), lmid, {110, 0},
                                  "ui/icons/settings.svg", false, b)
                           .button;
    // The pen and album buttons keep the whole IconButton because the screen also needs their red
    // dots; the others only need the button.
    IconButton pen =
        MakeButton("BtnSkinPen", left->transform(), lmid, {282, 0}, "ui/icons/pen.svg", true, b);
    screen->btnSkinPen = pen.button;
    screen->penRedDot = pen.redDot;
    IconButton album = MakeButton("BtnPictureAlbum", left->transform(), lmid, {454, 0},
                                  "ui/icons/album.svg", true, b);
    screen->_btnPictureAlbum = album.button;
    screen->albumRedDot = album.redDot;
    screen->btnDetail = MakeButton("BtnDetail", right->transform(), rmid, {-454, 0},
                                   "ui/icons/detail.svg", false, b)
                            .button;
    screen->btnUndo =
        MakeButton("BtnUndo", right->transform(), rmid, {-282, 0}, "ui/icons/undo.svg", false, b)
            .button;
    screen->btnNextLevel = MakeButton("BtnNextLevel", right->transform(), rmid, {-110, 0},
                                      "ui/icons/next.svg", false, b)
                               .button;

    // The palette band: the confirm-paint button (shown on request, where the palette was)
    // and the tap hint, both clear of the picture.
    const float paletteY = L::kPaletteBottom + L::kPaletteHeight * 0.5f;
    // Centred on the same line as the tap hint below. Both start inactive, and they would overlap
    // if shown together.
    IconButton confirm = MakeButton("BtnConfirmPaint", t, {0.5f, 0}, {0, paletteY},
                                    "ui/icons/check.svg", false, 190);
    confirm.button->gameObject()->AddComponent<game::ButtonAnim>();
    confirm.button->gameObject()->SetActive(false);
    screen->btnConfirmPaint = confirm.button;

    // Inside the 760 width the hand covers 20 to 150 and the text 170 to 740, which leaves 20 free
    // at the right end.
    engine::GameObject* tap =
        UiObject("TapHint", t, {0.5f, 0}, {0.5f, 0.5f}, {0, paletteY}, {760, 200});
    engine::GameObject* hand =
        UiObject("Hand", tap->transform(), {0, 0.5f}, {0, 0.5f}, {20, 0}, {130, 130});
    AddImage(hand, Icon("ui/icons/hand.svg"))->raycastTarget = false;
    engine::GameObject* tapText =
        UiObject("Text", tap->transform(), {0, 0.5f}, {0, 0.5f}, {170, 0}, {570, 80});
    Localize(AddText(tapText, "", 44, engine::TextAnchor::MiddleLeft), "ingame.holdToStart");
    // The screen gets the whole group, so showing or hiding this one transform covers both the
    // hand and the text.
    screen->tfTap = tap->transform();
    tap->SetActive(false);
    return screen;
}

}  // namespace

// The catalogue may be null: the interface is still built, but the level controller then has no
// levels. The returned pointers refer to objects that belong to the scene, so they must not be
// deleted or kept beyond it.
HomeUi BuildHomeUi(const std::shared_ptr<game::ContentCatalogue>& catalogue) {
    HomeUi out;

    // Each ads manager is created only when no instance exists, so one that is already alive is
    // kept and not doubled.
    if (!game::AdsManager::instance)
        engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
    if (!game::GoogleMobileAdsManager::instance)
        engine::GameObject::Create("GoogleMobileAdsManager")
            ->AddComponent<game::GoogleMobileAdsManager>();

    engine::GameObject* canvasGo = engine::CreateUIObject("Canvas", nullptr);
    canvasGo->set_layer(engine::kUILayer);
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    // Reuses an event system that is already there, since a second one could handle the same input
    // twice.
    if (!engine::FindObjectOfType<engine::EventSystem>(true))
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    // Screens first, in the order the manager registers them; later screens draw on top.
    out.inGame = BuildInGameScreen(canvasGo->transform());
    out.menu = BuildMenuScreen(canvasGo->transform(), catalogue);

    // Painting is bounded to the picture area: the corners of what the cameras show.
    engine::Transform* area = out.inGame->_pictureArea->transform();
    // Both markers are children of the picture area, anchored to its lower left and upper right
    // corners with no offset. They follow the area when its size changes, so the bounds need no
    // update of their own.
    engine::GameObject* minPos = UiObject("MinPos", area, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    engine::GameObject* maxPos = UiObject("MaxPos", area, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});

    engine::GameObject* uiGo = engine::GameObject::Create("UIManager");
    out.ui = uiGo->AddComponent<game::UIManager>();
    out.ui->rectTransform = Rect(canvasGo);
    out.ui->minPos = Rect(minPos);
    out.ui->maxPos = Rect(maxPos);
    // This assignment and the one for the popups replace the whole list. Both have to come before
    // the Add calls below, which append to it.
    out.ui->arrScreens = {out.inGame, out.menu};
    // Popups over the screens.
    auto* palette =
        game::PopupColor::Create(canvasGo->transform(), nullptr, Icon("ui/icons/hand.svg"));
    // Uses the same band constants as the confirm button and the tap hint, so changing the band in
    // InGameLayout moves all three together.
    if (auto* rt = Rect(palette->gameObject())) {
        rt->anchoredPosition = {0, InGameLayout::kPaletteBottom};
        rt->sizeDelta = {-40, InGameLayout::kPaletteHeight};
    }
    // The OK button is a plain green pill: a tick picture under it would cross out its label.
    auto* tutorial =
        game::TutorialPaintPopup::Create(canvasGo->transform(), catalogue.get(), nullptr);
    out.ui->arrPopups = {palette, tutorial};
    // The level list and the pen screens, each registering itself with the manager.
    AddLevelListUi(out.ui, canvasGo->transform());
    // Receives the canvas after the screens and the first popups are in place, so what it adds
    // there draws over them.
    AddShopUi(out.ui, canvasGo->transform());
    // Kept in a local until the game manager exists and can take it.
    game::LevelPictureController* pictures = AddAlbumUi(out.ui, canvasGo->transform());

    // Made after the UI manager on purpose: its start runs after the UI manager's start has
    // loaded the first level, the order in which the level data must survive.
    engine::GameObject* levelsGo = engine::GameObject::Create("LevelController");
    out.levels = levelsGo->AddComponent<game::LevelController>();
    // Levels get a container of their own under the controller, outside the canvas, so they are
    // not part of the interface layout.
    out.levels->tfLevelContainer =
        engine::GameObject::Create("Levels", levelsGo->transform())->transform();
    // The assets keep the catalogue's order. A missing catalogue is logged and building goes on,
    // with the list left empty.
    if (catalogue)
        for (const auto& asset : catalogue->LevelAssets()) out.levels->levelAssets.push_back(asset);
    else
        engine::Log::Error("Home_New: no content catalogue; the level controller has no levels");

    // Made after both controllers because it is given pointers to them. They are set right after
    // the component is added, so anything that runs on it earlier must not rely on them.
    out.gameManager = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    out.gameManager->levelController = out.levels;
    out.gameManager->PictureController = pictures;

    // Needs the level controller, so it cannot move up to the other Add calls.
    AddMenusUi(out.ui, canvasGo->transform(), catalogue, out.levels);
    // Comes last because it receives the whole result and may use any of its fields, which are all
    // set by now.
    BuildHomeUiCompletion(out, catalogue);
    return out;
}

}  // namespace scenes
