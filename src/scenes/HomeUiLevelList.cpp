/*
 * Builds, in code, the scrolling screen of level cells and the unlock popup, and appends both to
 * the UI manager's lists. The template functions assemble a cell and an ad slot and store their
 * parts in component fields; BuildScreen puts an inactive copy of each into the list and gives the
 * screen both the copy and the prefab. No level data is filled in here: the game components work
 * through the pointers stored on them. AddLevelListUi builds the screen first, so the popup is the
 * later sibling on the canvas and draws over it.
 */
#include "scenes/HomeUiLevelList.h"

#include "engine/core/Prefab.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/Item/LevelSelectUIItem.h"
#include "game/_Game/Scripts/Ui/PopupUnlockLevel.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "scenes/HomeUiKit.h"
#include "scenes/NativeAdEntry.h"

namespace scenes {
namespace {

using namespace kit;

// Three cells and two 30-unit gaps take 3 x 310 + 2 x 30 = 990, which fits the 1020 left of a 1080
// canvas after the list's side padding. A fourth would need 1330, so a row holds three.
constexpr Vec2 kCellSize{310, 370};
// As wide as a full row of three cells with their gaps, 990, so an ad slot fills a row by itself.
constexpr Vec2 kAdCellSize{990, 230};
constexpr float kPictureSize = 270;

engine::Prefab CellTemplate() {
    const char* kName = "LevelSelectUIItem";
    return SharedTemplate(kName, [](engine::Transform* parent) {
        engine::GameObject* cell = Node("LevelCell", parent, {0.5f, 0.5f}, {0, 0}, kCellSize);
        auto* item = cell->AddComponent<game::LevelSelectUIItem>();
        auto* bg = Panel(cell, kPanel, 36);
        item->_btnPlay = cell->AddComponent<engine::Button>();
        item->_btnPlay->targetGraphic = bg;
        engine::Transform* t = cell->transform();

        engine::GameObject* frame =
            Node("Frame", t, {0.5f, 1}, {0, -20}, {kPictureSize, kPictureSize}, {0.5f, 1});
        Panel(frame, kWhite, 24, false);
        engine::GameObject* sketch = Node("Sketch", frame->transform(), {0.5f, 0.5f}, {0, 0},
                                          {kPictureSize - 20, kPictureSize - 20});
        item->_imgSketch = Picture(sketch, nullptr);
        // The paint is a later sibling than the sketch and so lies above it; at 262 against 250 it
        // also reaches past the sketch's edges.
        engine::GameObject* paint = Node("UserPaint", frame->transform(), {0.5f, 0.5f}, {0, 0},
                                         {kPictureSize - 8, kPictureSize - 8});
        item->_imgUserPaint = Picture(paint, nullptr);
        // A copy that has not been set up yet shows no picture and no watch button, but does show
        // the lock, which is left active below.
        sketch->SetActive(false);
        paint->SetActive(false);
        item->_btnWatch = RoundIconButton("BtnWatch", frame->transform(), {1, 0}, {-38, 38},
                                          "ui/icons/watch.svg", 84);
        item->_btnWatch->gameObject()->SetActive(false);

        engine::GameObject* badge = Node("Number", t, {0.5f, 0}, {0, 44}, {120, 64});
        Panel(badge, kOrange, 32, false);
        item->_txtLevelNumber =
            Label(Node("Text", badge->transform(), {0.5f, 0.5f}, {0, 0}, {120, 64}), "1", 40,
                  kWhite, true);

        // The lock lies over the whole cell, so a locked cell's taps reach only the unlock.
        engine::GameObject* lock = Stretched("Lock", t);
        auto* shade = Panel(lock, kShade, 36);
        item->_btnUnlock = lock->AddComponent<engine::Button>();
        item->_btnUnlock->targetGraphic = shade;
        Picture(Node("LockIcon", lock->transform(), {0.5f, 0.5f}, {0, 40}, {130, 130}),
                Svg("ui/icons/lock.svg", 128));
        // The watch-ad mark sits in the corner so the number stays readable under the shade.
        engine::GameObject* ad = Node("AdBadge", lock->transform(), {1, 1}, {-46, -46}, {76, 76});
        Panel(ad, kBlue, 38, false);
        Picture(Node("Icon", ad->transform(), {0.5f, 0.5f}, {0, 0}, {50, 50}),
                Svg("ui/icons/ad.svg", 64));
        // Shade, unlock button, icon and ad mark all sit on or under this object, so switching it
        // off uncovers the cell's own play button in one step.
        item->_goLock = lock;
        return cell;
    });
}

// The native ad slot after every third cell.
engine::Prefab AdCellTemplate() {
    const char* kName = "LevelSelectNativeAdCell";
    return SharedTemplate(kName, [](engine::Transform* parent) {
        return NativeAdEntry("NativeAdCell", parent, kAdCellSize, 30, {24, -20});
    });
}

game::ScreenSelectLevel* BuildScreen(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenSelectLevel", canvas);
    auto* screen = root->AddComponent<game::ScreenSelectLevel>();
    screen->cvGroup = root->AddComponent<engine::CanvasGroup>();
    Panel(root, kBackdrop, 0);
    engine::Transform* t = root->transform();

    engine::GameObject* bar = Node("TopBar", t, {0.5f, 1}, {0, 0}, {1080, 250}, {0.5f, 1});
    Panel(bar, Color{1.f, 0.85f, 0.55f, 1.f}, 0, false);
    Localize(Label(Node("Title", bar->transform(), {0.5f, 0.5f}, {0, -10}, {700, 110}), "", 76,
                   kInk, true),
             "levellist.title");
    screen->_btnSetting = RoundIconButton("BtnSetting", bar->transform(), {1, 0.5f}, {-110, -10},
                                          "ui/icons/settings.svg");

    RowFlowLayout* layout = nullptr;
    // The list starts 250 below the top, the height of the bar above; change the two numbers
    // together.
    ScrollList list = VerticalScroll(t, 250, 0, &layout);
    layout->padding = {30, 30, 40, 260};  // the bottom keeps clear of the banner
    layout->spacing = {30, 34};

    // The templates stay inactive under the list's content: copies go there, in order.
    engine::GameObject* cell = engine::Instantiate(CellTemplate(), list.content);
    // This lookup works because CellTemplate adds the component to the root object it returns, not
    // to a child.
    screen->_cellItem = cell->GetComponent<game::LevelSelectUIItem>();
    screen->_cellItemPrefab = CellTemplate();
    cell->SetActive(false);
    engine::GameObject* ad = engine::Instantiate(AdCellTemplate(), list.content);
    screen->_goNative = ad;
    screen->_goNativePrefab = AdCellTemplate();
    ad->SetActive(false);
    return screen;
}

game::PopupUnlockLevel* BuildUnlockPopup(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("PopupUnlockLevel", canvas);
    auto* popup = root->AddComponent<game::PopupUnlockLevel>();
    popup->canvasGroup = root->AddComponent<engine::CanvasGroup>();
    Panel(root, Color{0.1f, 0.08f, 0.16f, 0.6f}, 0);  // dims and blocks the list behind
    engine::Transform* t = root->transform();

    engine::GameObject* board = Node("Board", t, {0.5f, 0.5f}, {0, 120}, {860, 820});
    Panel(board, kWhite, 56);
    engine::Transform* b = board->transform();
    Localize(Label(Node("Title", b, {0.5f, 1}, {0, -90}, {700, 100}), "", 64, kInk, true),
             "unlock.title");
    engine::GameObject* iconBg = Node("LockCircle", b, {0.5f, 0.5f}, {0, 70}, {260, 260});
    Panel(iconBg, Color{1.f, 0.9f, 0.7f, 1.f}, 130, false);
    Picture(Node("Lock", iconBg->transform(), {0.5f, 0.5f}, {0, 0}, {160, 160}),
            Svg("ui/icons/lock.svg", 160));
    Localize(Label(Node("Hint", b, {0.5f, 0.5f}, {0, -135}, {740, 80}), "", 40, kInk),
             "unlock.hint");
    popup->_btnUnlock = Localize(
        WideButton("BtnUnlock", b, {0.5f, 0}, {0, 130}, {560, 150}, kGreen, "", "ui/icons/ad.svg"),
        "unlock.button");
    popup->_btnCancel =
        RoundIconButton("BtnCancel", b, {1, 1}, {-30, -30}, "ui/icons/close.svg", 110);
    return popup;
}

}  // namespace

// With a null manager the screen and popup are still built and returned, but the caller then has
// to register them. Both are appended at the end, so the moment of this call decides their place
// among the other screens and popups.
LevelListUi AddLevelListUi(game::UIManager* ui, engine::Transform* canvas) {
    LevelListUi out;
    out.screen = BuildScreen(canvas);
    out.unlockPopup = BuildUnlockPopup(canvas);
    if (ui) {
        ui->arrScreens.emplace_back(out.screen);
        ui->arrPopups.emplace_back(out.unlockPopup);
    }
    return out;
}

}  // namespace scenes
