/*
 * Assembles the home scene's menus and popups as object trees and stores their buttons, images and
 * containers in the fields of the game components that run them. BuildMenuScreen first loads the
 * mode icons into the shared catalogue, then builds the card row and the mode panel. AddMenusUi
 * builds the remaining screens before the popups, because later siblings on the canvas draw on
 * top, and appends them to the UI manager's lists. The no-connection panel stands apart, on its
 * own canvas and outside those lists. AddMenusUi also installs the function that draws collection
 * thumbnails, which holds the catalogue weakly.
 */
#include "scenes/HomeUiMenus.h"

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Ui/Item/ItemMode.h"
#include "game/_Game/Scripts/Ui/Item/ItemPicture.h"
#include "game/_Game/Scripts/Ui/PanelMode.h"
#include "game/_Game/Scripts/Ui/PopupDetail.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/_Game/Scripts/Ui/ScreenCollection.h"
#include "game/_Game/Scripts/Ui/ScreenHome.h"
#include "game/_Game/Scripts/Ui/ScreenIngameAlphabet.h"
#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"
#include "game/services/common/PopupNointernet.h"
#include "scenes/HomeUiKit.h"

namespace scenes {
namespace {

using namespace kit;

// The card width also sets the row's side padding, and the height sets the height of the scrolling
// view, so a new size carries through the menu. The icon's 380 x 520 is written out separately and
// leaves a border of 20.
constexpr Vec2 kCardSize{420, 560};
constexpr float kRowWidth = 1080;
// Three thumbnails with 30-unit gaps take 990 of the 1020 left between the side paddings of the
// collection list.
constexpr Vec2 kThumbSize{310, 310};
// Used both for the rows themselves and for working out the height of the settings board, so the
// two stay in step.
constexpr float kSettingsRowHeight = 170;
constexpr float kSettingsTop = 190;  // title band of the settings board
constexpr Color kDim{0.1f, 0.08f, 0.16f, 0.6f};

engine::CanvasGroup* Group(engine::GameObject* go) {
    return go->AddComponent<engine::CanvasGroup>();
}

engine::Prefab ModeCardTemplate() {
    const char* kName = "ItemMode";
    return SharedTemplate(kName, [](engine::Transform* parent) {
        engine::GameObject* card = Node("ItemMode", parent, {0.5f, 0.5f}, {0, 0}, kCardSize);
        auto* item = card->AddComponent<game::ItemMode>();
        auto* bg = Panel(card, kPanel, 40);
        item->btnMode = card->AddComponent<engine::Button>();
        item->btnMode->targetGraphic = bg;
        engine::GameObject* icon =
            Node("Icon", card->transform(), {0.5f, 0.5f}, {0, 0}, {380, 520});
        // The template has no picture of its own; the icon has to be set on the copies.
        item->imgIcon = Picture(icon, nullptr);
        return card;
    });
}

// The catalogue names the cards' icons; the menu shows them at card size.
void LoadModeIcons(game::ContentCatalogue* catalogue) {
    if (!catalogue || !catalogue->modes) return;
    // The loop works on references, so the sprites stay in the catalogue for whoever reads it
    // later. Modes that already have a sprite are skipped, which makes a second call cheap, and a
    // mode without a path keeps its null sprite.
    for (game::ModeContent& mode : catalogue->modes->ListModes)
        if (!mode.spriteIcon && !mode.iconPath.empty()) mode.spriteIcon = Svg(mode.iconPath, 380);
}

// The mode panel's pictures and colours: the catalogue's InGameAsset with its pictures drawn.
std::shared_ptr<game::InGameAsset> PanelAsset(const game::ContentCatalogue* catalogue) {
    // The result is never null: without a catalogue the panel gets an asset with default values.
    auto asset = std::make_shared<game::InGameAsset>();
    if (!catalogue) return asset;
    // Copied by value, so the sprites filled in below go into the panel's own asset and leave the
    // catalogue's object as it was.
    if (catalogue->inGame) *asset = *catalogue->inGame;
    const auto& section = catalogue->Section("inGame");
    // Draws a picture only where the copied asset has none. A section that is not an object, a
    // missing key or a value that is not a string leaves the sprite null without an error, and the
    // type test has to come before the lookup. For example, if "alphabetOn" is absent,
    // asset->alphabetOn stays empty and the other five are still tried.
    auto picture = [&](const char* key, engine::SpritePtr& out) {
        if (!out && section.is_object() && section.contains(key) && section[key].is_string())
            out = Svg(section[key].get<std::string>(), 128);
    };
    picture("alphabetOn", asset->alphabetOn);
    picture("alphabetOff", asset->alphabetOff);
    picture("numberOn", asset->numberOn);
    picture("numberOff", asset->numberOff);
    picture("collectionOn", asset->collectionOn);
    picture("collectionOff", asset->collectionOff);
    return asset;
}

// Pointers into the scene objects just made, for copying into PanelMode's fields; the struct owns
// nothing.
struct PanelButton {
    engine::Button* button;
    engine::UIImage* image;
    engine::Text* title;
    engine::Transform* redDot;
};

// The image and the title start empty and the red dot hidden; PanelMode receives pointers to them.
// With a width of 300 and the x values -330, 0 and 330 used below, neighbours stand 30 apart and
// the three span 960 of the panel's 1000.
PanelButton MakePanelButton(const std::string& name, engine::Transform* parent, float x) {
    engine::GameObject* go = Node(name, parent, {0.5f, 0.5f}, {x, 0}, {300, 250});
    auto* bg = Panel(go, kPanel, 40);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    auto* image = Picture(
        Node("Image", go->transform(), {0.5f, 1}, {0, -20}, {150, 150}, {0.5f, 1}), nullptr);
    auto* title =
        Label(Node("Title", go->transform(), {0.5f, 0}, {0, 45}, {280, 60}), "", 40, kInk, true);
    engine::GameObject* dot = Node("RedDot", go->transform(), {1, 1}, {-26, -26}, {44, 44});
    Picture(dot, Svg("ui/icons/red_dot.svg", 64));
    dot->SetActive(false);
    return {button, image, title, dot->transform()};
}

void BuildModePanel(engine::Transform* parent, const game::ContentCatalogue* catalogue) {
    // Anchor and pivot are both at the bottom edge, so at y = -500 the 300-high panel reaches from
    // 500 to 200 below the screen. It stays out of sight until its position is changed.
    engine::GameObject* go =
        Node("PanelMode", parent, {0.5f, 0}, {0, -500}, {1000, 300}, {0.5f, 0});
    auto* panel = go->AddComponent<game::PanelMode>();
    panel->asset = PanelAsset(catalogue);
    const PanelButton alpha = MakePanelButton("BtnAlphabet", go->transform(), -330);
    const PanelButton number = MakePanelButton("BtnNumber", go->transform(), 0);
    const PanelButton collection = MakePanelButton("BtnCollection", go->transform(), 330);
    panel->btnAlphaMode = alpha.button;
    panel->imgAlphaMode = alpha.image;
    panel->tmpAlphaMode = alpha.title;
    panel->tfAlphaRedPoint = alpha.redDot;
    panel->btnNumberMode = number.button;
    panel->imgNumberMode = number.image;
    panel->tmpNumberMode = number.title;
    panel->tfNumberRedPoint = number.redDot;
    panel->btnCollection = collection.button;
    panel->imgCollection = collection.image;
    panel->tmpCollection = collection.title;
    panel->tfCollectionPoint = collection.redDot;
    // Comes last because the asset and all twelve button, image, title and dot pointers have to be
    // in place before the panel updates itself from them.
    panel->Refesh();
}

engine::Prefab ThumbnailTemplate() {
    const char* kName = "ItemPicture";
    return SharedTemplate(kName, [](engine::Transform* parent) {
        engine::GameObject* cell = Node("ItemPicture", parent, {0.5f, 0.5f}, {0, 0}, kThumbSize);
        auto* item = cell->AddComponent<game::ItemPicture>();
        auto* bg = Panel(cell, kPanel, 36);
        item->btnPicture = cell->AddComponent<engine::Button>();
        item->btnPicture->targetGraphic = bg;
        // The picture is 310 - 30 = 280 on a side, the same 280 that the thumbnail loader in
        // AddMenusUi passes when it draws a level; keep them equal so thumbnails are not rescaled.
        item->imgPicture = Picture(Node("Picture", cell->transform(), {0.5f, 0.5f}, {0, 0},
                                        {kThumbSize.x - 30, kThumbSize.y - 30}),
                                   nullptr);
        return cell;
    });
}

game::ScreenCollection* BuildCollection(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenCollection", canvas);
    auto* screen = root->AddComponent<game::ScreenCollection>();
    screen->cvGroup = Group(root);
    // Everything visible hangs under this body rather than the root, so moving tfBodyContent
    // shifts the backdrop, bar and list together while the root with its canvas group stays put.
    engine::GameObject* body = Stretched("Body", root->transform());
    Panel(body, kBackdrop, 0);
    screen->tfBodyContent = Rect(body);
    engine::Transform* t = body->transform();
    engine::GameObject* bar = Node("TopBar", t, {0.5f, 1}, {0, 0}, {1080, 250}, {0.5f, 1});
    Panel(bar, Color{1.f, 0.85f, 0.55f, 1.f}, 0, false);
    Localize(Label(Node("Title", bar->transform(), {0.5f, 0.5f}, {0, -10}, {700, 110}), "", 76,
                   kInk, true),
             "collection.title");
    screen->btnBack =
        RoundIconButton("BtnBack", bar->transform(), {0, 0.5f}, {110, -10}, "ui/icons/back.svg");
    RowFlowLayout* layout = nullptr;
    // The 250 repeats the height of the bar, so the list begins right below it.
    ScrollList list = VerticalScroll(t, 250, 0, &layout);
    layout->padding = {30, 30, 40, 260};
    layout->spacing = {30, 34};
    screen->tfContainer = list.content;
    // Unlike the level list, no copy is placed in the container here; the screen gets just the
    // template and the container to put copies in.
    screen->tfitemPicture = ThumbnailTemplate();
    engine::GameObject* empty = Node("Empty", t, {0.5f, 0.5f}, {0, 80}, {900, 400});
    Picture(Node("Icon", empty->transform(), {0.5f, 1}, {0, 0}, {220, 220}, {0.5f, 1}),
            Svg("ui/icons/album.svg", 256), Color{1, 1, 1, 0.6f});
    Localize(Label(Node("Text", empty->transform(), {0.5f, 0}, {0, 40}, {900, 80}, {0.5f, 0}), "",
                   46, kInk),
             "collection.empty");
    // The notice for an empty collection is left active here and drawn above the list, so the
    // screen has to hide it once there are pictures to show.
    screen->tfEmpty = empty->transform();
    return screen;
}

// One switch of the settings popup: a label and a round switch whose icon shows the state.
struct SettingsRow {
    engine::Button* button;
    engine::UIImage* icon;
};

// The row's own position is left at zero because the vertical layout of the parent places it. The
// icon starts without a sprite: the popup holds the on and off pictures and has to choose one from
// the current state.
SettingsRow AddSettingsRow(engine::Transform* rows, const std::string& name,
                           const std::string& labelKey) {
    engine::GameObject* row = Node(name, rows, {0.5f, 1}, {0, 0}, {680, kSettingsRowHeight});
    Localize(Label(Node("Label", row->transform(), {0, 0.5f}, {0, 0}, {400, 90}, {0, 0.5f}), "", 54,
                   kInk, true, engine::TextAnchor::MiddleLeft),
             labelKey);
    engine::GameObject* sw = Node("Switch", row->transform(), {1, 0.5f}, {-70, 0}, {140, 140});
    auto* bg = Panel(sw, Color{1.f, 0.9f, 0.7f, 1.f}, 70);
    auto* button = sw->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    auto* icon = Picture(Node("Icon", sw->transform(), {0.5f, 0.5f}, {0, 0}, {96, 96}), nullptr);
    return {button, icon};
}

// The language row: its label and, where the switches sit, a pill naming the language chosen.
struct LanguageRow {
    engine::Button* button;
    engine::Text* choice;
};

LanguageRow AddLanguageRow(engine::Transform* rows) {
    engine::GameObject* row =
        Node("RowLanguage", rows, {0.5f, 1}, {0, 0}, {680, kSettingsRowHeight});
    // The label is 360 wide here, not 400 as in the switch rows, because the pill takes 300 of the
    // row's 680. That leaves a gap of 20, where 400 would run 20 into the pill.
    Localize(Label(Node("Label", row->transform(), {0, 0.5f}, {0, 0}, {360, 90}, {0, 0.5f}), "", 54,
                   kInk, true, engine::TextAnchor::MiddleLeft),
             "settings.language");
    engine::GameObject* pill = Node("Choice", row->transform(), {1, 0.5f}, {-150, 0}, {300, 120});
    auto* bg = Panel(pill, Color{1.f, 0.9f, 0.7f, 1.f}, 60);
    auto* button = pill->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    engine::Text* choice = Label(Node("Text", pill->transform(), {0.5f, 0.5f}, {0, 0}, {280, 110}),
                                 "", 44, kInk, true);
    return {button, choice};
}

// Builds the close area before the board, so the board lies above it, and fixes the board's height
// last, once the rows exist. The popup receives a button and an icon for a switch, and a button
// and a text for the language.
game::PopupSetting* BuildSettings(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("PopupSetting", canvas);
    auto* popup = root->AddComponent<game::PopupSetting>();
    popup->canvasGroup = Group(root);
    // The dimmed area around the board closes the popup too; it is the board's sibling, so
    // taps on the board do not reach it.
    engine::GameObject* area = Stretched("CloseArea", root->transform());
    auto* shade = Panel(area, kDim, 0);
    popup->_closeFullButton = area->AddComponent<engine::Button>();
    popup->_closeFullButton->targetGraphic = shade;
    // A scale of 1 keeps the full-screen shade from shrinking when pressed, which would bare the
    // edges of the screen.
    popup->_closeFullButton->pressedScale = 1.f;

    // The height of 0 is a placeholder, replaced below when the rows have been counted.
    engine::GameObject* board = Node("Board", root->transform(), {0.5f, 0.5f}, {0, 0}, {820, 0});
    Panel(board, kWhite, 56);  // catches taps, so they do not reach the close area
    popup->_panel = board->transform();
    engine::Transform* b = board->transform();
    Localize(Label(Node("Title", b, {0.5f, 1}, {0, -95}, {600, 100}), "", 64, kInk, true),
             "settings.title");
    popup->_btnClose =
        RoundIconButton("BtnClose", b, {1, 1}, {-30, -30}, "ui/icons/close.svg", 110);

    // Switches stack top-down; a new one is one more AddSettingsRow here.
    engine::GameObject* rowsGo =
        Node("Rows", b, {0.5f, 1}, {0, -kSettingsTop}, {680, 0}, {0.5f, 1});
    auto* rows = rowsGo->AddComponent<engine::VerticalLayoutGroup>();
    rows->fitContent = true;
    const SettingsRow sound = AddSettingsRow(rowsGo->transform(), "RowSound", "settings.sound");
    const SettingsRow music = AddSettingsRow(rowsGo->transform(), "RowMusic", "settings.music");
    popup->_btnSound = sound.button;
    popup->_iconSound = sound.icon;
    popup->_btnMusic = music.button;
    popup->_iconMusic = music.icon;
    // The help switches, below the sound and music ones.
    const SettingsRow leftHanded =
        AddSettingsRow(rowsGo->transform(), "RowLeftHanded", "settings.leftHanded");
    const SettingsRow symbols =
        AddSettingsRow(rowsGo->transform(), "RowColorSymbols", "settings.colorSymbols");
    popup->_btnLeftHanded = leftHanded.button;
    popup->_iconLeftHanded = leftHanded.icon;
    popup->_btnColorSymbols = symbols.button;
    popup->_iconColorSymbols = symbols.icon;
    const SettingsRow zoom = AddSettingsRow(rowsGo->transform(), "RowZoom", "settings.zoom");
    popup->_btnZoom = zoom.button;
    popup->_iconZoom = zoom.icon;
    const LanguageRow language = AddLanguageRow(rowsGo->transform());
    popup->_btnLanguage = language.button;
    popup->_txtLanguage = language.choice;
    // Counted from the actual children, so an added row enlarges the board by itself, but it must
    // be added before this point. The six rows give 190 + 6 x 170 + 70 = 1280, the 70 being the
    // margin at the bottom. Nine rows would still fit a 1920-high canvas with 1790; ten would need
    // 1960. Spacing between rows is not part of the sum and would have to be added.
    const size_t count = rowsGo->transform()->children().size();
    Rect(board)->sizeDelta.y = kSettingsTop + kSettingsRowHeight * static_cast<float>(count) + 70;

    popup->_soundOnSprite = Svg("ui/icons/sound_on.svg", 128);
    popup->_soundOffSprite = Svg("ui/icons/sound_off.svg", 128);
    popup->_musicOnSprite = Svg("ui/icons/music_on.svg", 128);
    popup->_musicOffSprite = Svg("ui/icons/music_off.svg", 128);
    // Sound and music have picture pairs of their own; this general pair is there for switches
    // without one, so a new switch needs no further sprites.
    popup->_switchOnSprite = Svg("ui/icons/check.svg", 128);
    popup->_switchOffSprite = Svg("ui/icons/switch_off.svg", 128);
    return popup;
}

game::PopupDetail* BuildDetail(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("PopupDetail", canvas);
    auto* popup = root->AddComponent<game::PopupDetail>();
    popup->canvasGroup = Group(root);
    Panel(root, kDim, 0);  // dims and blocks the level behind
    engine::GameObject* board =
        Node("Board", root->transform(), {0.5f, 0.5f}, {0, 150}, {920, 980});
    Panel(board, kWhite, 56);
    popup->_panel = board->transform();
    // Starts with no sprite and a clear colour, so nothing shows in the frame at first. Code that
    // sets the sprite must also give the image a visible colour.
    popup->imgRef = Picture(Node("Picture", board->transform(), {0.5f, 0.5f}, {0, 0}, {840, 840}),
                            nullptr, engine::Color::Clear());
    popup->_closeButton = RoundIconButton("BtnClose", board->transform(), {1, 1}, {-30, -30},
                                          "ui/icons/close.svg", 110);
    return popup;
}

game::ScreenHome* BuildHome(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenHome", canvas);
    auto* screen = root->AddComponent<game::ScreenHome>();
    screen->cvGroup = Group(root);
    Panel(root, kBackdrop, 0);
    Picture(Node("Logo", root->transform(), {0.5f, 0.5f}, {0, 350}, {760, 300}),
            Svg("ui/logo.svg", 760));
    engine::Button* play =
        WideButton("BtnPlay", root->transform(), {0.5f, 0.5f}, {0, -200}, {560, 170}, kGreen, "");
    Localize(play, "home.play");
    // The listener keeps a checked reference instead of the raw pointer, so a click that arrives
    // after the screen is destroyed finds null and does nothing.
    engine::Ref<game::ScreenHome> self(screen);
    play->onClick.AddListener([self] {
        if (auto* s = self.Get()) s->OnBtnPlayClick();
    });
    return screen;
}

game::ScreenIngameAlphabet* BuildAlphabet(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenIngameAlphabet", canvas);
    auto* screen = root->AddComponent<game::ScreenIngameAlphabet>();
    screen->cvGroup = Group(root);
    Panel(root, kBackdrop, 0);
    Localize(Label(Node("Title", root->transform(), {0.5f, 0.5f}, {0, 0}, {900, 120}), "", 80, kInk,
                   true),
             "mode.alphabet");
    return screen;
}

// On a canvas of its own above every other, like the system's own dialogs.
game::PopupNointernet* BuildNoInternet() {
    // With no parent, this canvas takes no settings from the main one, so the layer and the 1080 x
    // 1920 reference size are set again here.
    engine::GameObject* canvasGo = engine::CreateUIObject("ConnectivityCanvas", nullptr);
    canvasGo->set_layer(engine::kUILayer);
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->sortingOrder = 100;
    engine::GameObject* root = Stretched("PopupNointernet", canvasGo->transform());
    auto* popup = root->AddComponent<game::PopupNointernet>();
    engine::GameObject* content = Stretched("Content", root->transform());
    Panel(content, kDim, 0);  // covers the game while offline
    engine::GameObject* board =
        Node("Board", content->transform(), {0.5f, 0.5f}, {0, 0}, {860, 640});
    Panel(board, kWhite, 56);
    engine::Transform* b = board->transform();
    Localize(Label(Node("Title", b, {0.5f, 1}, {0, -100}, {760, 100}), "", 64, kInk, true),
             "nointernet.title");
    Localize(Label(Node("Hint", b, {0.5f, 0.5f}, {0, 20}, {760, 140}), "", 44, kInk),
             "nointernet.hint");
    popup->btnOk = Localize(WideButton("BtnOk", b, {0.5f, 0}, {0, 130}, {560, 150}, kBlue, ""),
                            "nointernet.openSettings");
    popup->content = content;
    // The content is switched off, not the root, so the popup component stays on an active object
    // and can bring the panel up later through its content pointer.
    content->SetActive(false);
    return popup;
}

}  // namespace

// The catalogue may be null: the icon step then does nothing and the mode panel uses a default
// asset, while the screen is built all the same.
game::ScreenMenuMode* BuildMenuScreen(engine::Transform* canvas,
                                      const std::shared_ptr<game::ContentCatalogue>& catalogue) {
    LoadModeIcons(catalogue.get());
    engine::GameObject* root = Stretched("ScreenMenuMode", canvas);
    auto* menu = root->AddComponent<game::ScreenMenuMode>();
    menu->cvGroup = Group(root);
    Panel(root, kBackdrop, 0);
    // Placed above the visible area: on a 1920-high canvas the anchor is at about 1651, and 500
    // more puts the centre at 2151 and the lower edge near 2001. The menu gets the rectangle so
    // that it can be moved into view.
    engine::GameObject* logo = Node("Logo", root->transform(), {0.5f, 0.86f}, {0, 500}, {760, 300});
    Picture(logo, Svg("ui/logo.svg", 760));
    menu->logo = Rect(logo);

    // The row scrolls sideways; its padding lets the first and the last card reach the centre.
    engine::GameObject* view =
        Node("Cards", root->transform(), {0.5f, 0.5f}, {0, 40}, {kRowWidth, kCardSize.y + 80});
    // Fully transparent, yet it gives the whole strip a graphic, so a drag that begins between two
    // cards still has something to land on.
    Panel(view, Color{1, 1, 1, 0}, 0);
    view->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = engine::CreateUIObject("Content", view->transform());
    content->set_layer(engine::kUILayer);
    auto* crt = Rect(content);
    // Anchored and pivoted at the left edge, so the content grows to the right as cards are added
    // and scroll offsets count from the first card.
    crt->anchorMin = crt->anchorMax = {0, 0.5f};
    crt->pivot = {0, 0.5f};
    crt->sizeDelta = {kRowWidth, kCardSize.y};
    auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
    // Half of what one card leaves free: (1080 - 420) / 2 = 330, which puts the first card's
    // centre at 330 + 210 = 540, the middle of the view. Cards follow at steps of 420 + 40 = 460.
    // With three cards the content is 2000 wide and scrolls by up to 920, exactly two steps, so
    // the last card is centred at the far end.
    const float side = (kRowWidth - kCardSize.x) * 0.5f;
    row->padding = {side, side, 40, 40};
    row->spacing = {40, 0};
    row->fitContent = true;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = crt;
    scroll->horizontal = true;
    scroll->vertical = false;
    menu->_scroll = scroll;
    menu->tfContainer = content->transform();
    menu->tfItemMode = ModeCardTemplate();
    // The marker sits on the view, not the content: it stays at the centre while cards move.
    engine::GameObject* point =
        Node("CenterPoint", view->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    menu->_rectPoint = Rect(point);
    menu->_settingButton = RoundIconButton("BtnSetting", root->transform(), {1, 1}, {-110, -110},
                                           "ui/icons/settings.svg", 160);
    // Added last, so the panel draws over the card row when it is on screen.
    BuildModePanel(root->transform(), catalogue.get());
    return menu;
}

// The home and alphabet screens are registered but not returned, so with a null manager the caller
// gets no pointer to them. Creation order sets what covers what on the canvas: settings lies over
// detail, and detail over the collection.
MenusUi AddMenusUi(game::UIManager* ui, engine::Transform* canvas,
                   const std::shared_ptr<game::ContentCatalogue>& catalogue,
                   game::LevelController* levels) {
    MenusUi out;
    game::ScreenHome* home = BuildHome(canvas);
    game::ScreenIngameAlphabet* alphabet = BuildAlphabet(canvas);
    out.collection = BuildCollection(canvas);
    out.detail = BuildDetail(canvas);
    out.settings = BuildSettings(canvas);
    // Not appended to the manager's popups; the caller reaches it through the returned struct.
    out.noInternet = BuildNoInternet();
    if (ui) {
        ui->arrScreens.emplace_back(home);
        ui->arrScreens.emplace_back(alphabet);
        ui->arrScreens.emplace_back(out.collection);
        ui->arrPopups.emplace_back(out.detail);
        ui->arrPopups.emplace_back(out.settings);
    }
    // Collection thumbnails: the level's file drawn whole, the way the finished level looks.
    if (catalogue && levels) {
        // The loader is stored in the level controller and may be called much later. A shared
        // pointer in it would keep the catalogue alive for as long as the controller holds the
        // function.
        std::weak_ptr<game::ContentCatalogue> weak = catalogue;
        levels->reviewSpriteLoader = [weak](const game::LevelContent& level) -> engine::SpritePtr {
            auto cat = weak.lock();
            // A null result means that the catalogue is gone or the level names no file, so
            // callers must be ready for a thumbnail without a picture.
            if (!cat || level.svgPath.empty()) return nullptr;
            return engine::SpriteLoader::FromSvg(cat->PathOf(level.svgPath), 280, 100.f);
        };
    }
    return out;
}

}  // namespace scenes
