/*
 * Builds the object trees of the pen shop and the new-pen screen in code and hands their parts to
 * the game components through fields. AddShopUi is the entry point: it builds both screens under
 * one canvas, then appends them to the manager's screen list. The shop gets two templates, a pen
 * tile and an ad tile, rather than finished entries, since ScreenSkin makes the entries itself.
 * Apart from the shop's back button, no listeners are attached here; the components drive what
 * they were given. Later siblings draw over earlier ones, so creation order is also the layering.
 */
#include "scenes/HomeUiShop.h"

#include "engine/core/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/Item/ItemSkin.h"
#include "game/_Game/Scripts/Ui/ScreenNewPen.h"
#include "game/_Game/Scripts/Ui/ScreenSkin.h"
#include "scenes/HomeUiKit.h"
#include "scenes/NativeAdEntry.h"

namespace scenes {
namespace {

using namespace kit;

// Shared by the pen tile, the ad tile and the grid cell, so that ads line up with pens. A new
// width has to fit three columns: 3 x 310 plus two gaps of 30 is 990 of the canvas's 1080 units,
// leaving 90 for the side padding.
constexpr Vec2 kTileSize{310, 350};

engine::Prefab TileTemplate() {
    const char* kName = "ItemSkin";
    // The lambda captures nothing, so it does not depend on this call's locals still existing when
    // it runs.
    return SharedTemplate(kName, [](engine::Transform* parent) {
        engine::GameObject* tile = Node("ItemSkin", parent, {0.5f, 0.5f}, {0, 0}, kTileSize);
        auto* item = tile->AddComponent<game::ItemSkin>();
        // All visuals hang under this stretched child, so they follow the tile root when the grid
        // sizes it.
        engine::GameObject* box = Stretched("Container", tile->transform());
        item->container = box->transform();
        engine::Transform* t = box->transform();
        item->backgroundImage = Panel(box, kPanel, 40);
        item->btnSelect = box->AddComponent<engine::Button>();
        item->btnSelect->targetGraphic = item->backgroundImage;

        engine::GameObject* pen = Node("Pen", t, {0.5f, 0.5f}, {0, 20}, {230, 230});
        item->skinPenImage = Picture(pen, nullptr);

        // Created after the pen so that it dims the picture, and before the lock, badges and tick
        // so that those stay bright on top of it.
        engine::GameObject* shade = Stretched("LockScreen", t);
        Panel(shade, kShade, 40, false);
        item->lockScreenGo = shade;
        engine::GameObject* lock = Node("Lock", t, {1, 1}, {-56, -56}, {80, 80});
        Picture(lock, Svg("ui/icons/lock.svg", 96));
        item->lockGo = lock;

        engine::GameObject* levels = Node("PanelLevel", t, {0.5f, 0}, {0, 46}, {230, 66});
        Panel(levels, kOrange, 33, false);
        item->percentUnlockTmp =
            game::ShowText(Label(Node("Text", levels->transform(), {0.5f, 0.5f}, {0, 0}, {230, 66}),
                                 "", 36, kWhite, true),
                           "shop.playToEarn", {"10"});
        item->_panelLevelGameObject = levels;

        // Sits on the same anchor and offset as PanelLevel, so the two badges overlap if both are
        // active: this one covers the middle 170 of the other's 230 units.
        engine::GameObject* ad = Node("GetAds", t, {0.5f, 0}, {0, 46}, {170, 66});
        Panel(ad, kBlue, 33, false);
        Picture(Node("Icon", ad->transform(), {0.5f, 0.5f}, {0, 0}, {54, 54}),
                Svg("ui/icons/ad.svg", 64));
        item->_getAdsGameObject = ad;

        engine::GameObject* tick = Node("Tick", t, {1, 0}, {-50, 50}, {84, 84});
        Panel(tick, kGreen, 42, false);
        Picture(Node("Icon", tick->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}),
                Svg("ui/icons/check.svg", 64), kWhite);
        item->tickSelectGo = tick;
        tick->SetActive(false);

        item->_magicDustParticleSystem =
            Sparkles(Node("MagicDust", t, {0.5f, 0.5f}, {0, 0}, {10, 10}), 24, false);
        return tile;
    });
}

// The native ad slot of the grid, a tile of the pens' size.
engine::Prefab NativeTileTemplate() {
    const char* kName = "ItemSkinNativeAd";
    return SharedTemplate(kName, [](engine::Transform* parent) {
        // At 310 x 350 the entry takes its column layout, because 310 is not more than 1.5 x 350 =
        // 525. The icon is then 310 x 0.3 = 93 units wide. The radius of 40 matches the pen tile's
        // background.
        return NativeAdEntry("NativeAdItem", parent, kTileSize, 40, {22, -22});
    });
}

game::ScreenSkin* BuildShop(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenSkin", canvas);
    auto* shop = root->AddComponent<game::ScreenSkin>();
    shop->cvGroup = root->AddComponent<engine::CanvasGroup>();
    Panel(root, kBackdrop, 0);
    engine::Transform* t = root->transform();

    // Anchor and pivot are both top centre, so the bar hangs 250 units down from the canvas's top
    // edge.
    engine::GameObject* bar = Node("TopBar", t, {0.5f, 1}, {0, 0}, {1080, 250}, {0.5f, 1});
    Panel(bar, Color{0.75f, 0.87f, 1.f, 1.f}, 0, false);
    Localize(Label(Node("Title", bar->transform(), {0.5f, 0.5f}, {0, -10}, {600, 110}), "", 76,
                   kInk, true),
             "shop.title");
    Picture(Node("PenIcon", bar->transform(), {0.5f, 0.5f}, {-170, -10}, {90, 90}),
            Svg("ui/icons/pen.svg", 96));
    engine::Button* back =
        RoundIconButton("BtnBack", bar->transform(), {0, 0.5f}, {110, -10}, "ui/icons/back.svg");
    engine::Ref<game::ScreenSkin> ref(shop);
    back->onClick.AddListener([ref] {
        // the shop may be gone by the time the tap arrives
        if (auto* s = ref.Get()) s->OnBackToGame();
    });

    engine::GridLayoutGroup* grid = nullptr;
    // The 250 equals the height of TopBar; change both together. The call also fills in grid,
    // which must happen before the settings below dereference it.
    ScrollList list = VerticalScroll(t, 250, 0, &grid);
    grid->cellSize = kTileSize;
    grid->columns = 3;
    grid->spacing = {30, 34};
    grid->padding = {30, 30, 40, 260};
    // ScreenSkin builds its grid when the manager initialises it, so the container and both
    // templates have to be set before that.
    shop->container = list.content;
    shop->itemSkinPrefab = TileTemplate();
    shop->nativeAdItemPrefab = NativeTileTemplate();
    return shop;
}

game::ScreenNewPen* BuildNewPen(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("ScreenNewPen", canvas);
    auto* screen = root->AddComponent<game::ScreenNewPen>();
    screen->cvGroup = root->AddComponent<engine::CanvasGroup>();
    Panel(root, Color{1.f, 0.93f, 0.78f, 1.f}, 0);
    engine::Transform* t = root->transform();

    Localize(Label(Node("Title", t, {0.5f, 1}, {0, -230}, {900, 120}), "", 84, kInk, true),
             "newpen.title");

    // Shares the pen's centre at (0, 180) and is created first, so it lies behind the pen as a
    // halo. Moving the pen means moving this too. The radius of 410 is half of 820, which makes
    // the panel round.
    engine::GameObject* circle = Node("Circle", t, {0.5f, 0.5f}, {0, 180}, {820, 820});
    Panel(circle, Color{1.f, 1.f, 1.f, 0.55f}, 410, false);
    Picture(Node("Glow", circle->transform(), {0.5f, 0.5f}, {0, 0}, {700, 700}),
            Svg("ui/fx/sparkle.svg", 512), Color{1.f, 0.8f, 0.3f, 0.6f});
    screen->_circleGameObject = circle;
    circle->SetActive(false);

    // The pen: a dim copy of the picture and, over it, a full-colour copy filling upwards.
    engine::GameObject* pen = Node("Pen", t, {0.5f, 0.5f}, {0, 180}, {128, 320});
    screen->penGo = pen;
    screen->imgPen = Picture(Node("ImgPen", pen->transform(), {0.5f, 0.5f}, {0, 0}, {128, 320}),
                             nullptr, Color{0.3f, 0.28f, 0.38f, 0.35f});
    screen->imgPenFillAmount =
        Picture(Node("ImgPenFill", pen->transform(), {0.5f, 0.5f}, {0, 0}, {128, 320}), nullptr);
    screen->imgPenFillAmount->type = engine::ImageType::Filled;
    screen->imgPenFillAmount->fillMethod = engine::FillMethod::Vertical;
    screen->imgPenFillAmount->fillOrigin = 0;

    // The badge's lower edge is at 390 - 45 = 345, just above the pen's top at 180 + 160 = 340, so
    // it does not cover the unscaled pen.
    engine::GameObject* fresh = Node("NewIcon", t, {0.5f, 0.5f}, {150, 390}, {190, 90});
    Panel(fresh, Color{0.95f, 0.3f, 0.35f, 1.f}, 45, false);
    Localize(Label(Node("Text", fresh->transform(), {0.5f, 0.5f}, {0, 0}, {190, 90}), "", 48,
                   kWhite, true),
             "shop.new");
    screen->newIconGo = fresh;
    fresh->SetActive(false);

    engine::GameObject* progress = Node("Progress", t, {0.5f, 0.5f}, {0, -360}, {760, 200});
    screen->progressGo = progress;
    engine::Transform* p = progress->transform();
    engine::GameObject* barBack = Node("BarBack", p, {0.5f, 0}, {0, 20}, {760, 76}, {0.5f, 0});
    Panel(barBack, Color{0.86f, 0.83f, 0.78f, 1.f}, 38, false);
    // Centred in BarBack and 16 units smaller both ways, which leaves an even rim of 8 units. Each
    // radius is half its bar's height (38 of 76, 30 of 60), so both have fully rounded ends.
    engine::GameObject* barFill =
        Node("BarFill", barBack->transform(), {0.5f, 0.5f}, {0, 0}, {744, 60});
    screen->imgProgressFillAmount = Panel(barFill, kGreen, 30, false);
    screen->imgProgressFillAmount->type = engine::ImageType::Filled;
    screen->imgProgressFillAmount->fillMethod = engine::FillMethod::Horizontal;
    // The number's right edge and the sign's left edge meet at x = -10 through their opposite
    // pivots. Going from 9 to 100 therefore grows the number leftwards while the sign stays put.
    screen->tmpPercent = Label(Node("Percent", p, {0.5f, 1}, {-10, -10}, {300, 100}, {1, 1}), "0",
                               76, kInk, true, engine::TextAnchor::MiddleRight);
    Label(Node("PercentSign", p, {0.5f, 1}, {-10, -10}, {120, 100}, {0, 1}), "%", 64, kInk, true,
          engine::TextAnchor::MiddleLeft);

    screen->btnNext = Localize(WideButton("BtnNext", t, {0.5f, 0.5f}, {0, -620}, {560, 160}, kGreen,
                                          "", "ui/icons/next.svg"),
                               "common.nextLevel");
    // Covers almost the same area as BtnNext (-680 to -520 against -700 to -540), so the two are
    // alternatives for one place. BtnNextSmall spans -830 to -730 and fits below either of them.
    screen->btnSet = Localize(WideButton("BtnSet", t, {0.5f, 0.5f}, {0, -600}, {560, 160}, kOrange,
                                         "", "ui/icons/pen.svg"),
                              "newpen.use");
    screen->btnNextSmall = WideButton("BtnNextSmall", t, {0.5f, 0.5f}, {0, -780}, {300, 100},
                                      Color{0.55f, 0.53f, 0.62f, 1.f}, "");
    Localize(screen->btnNextSmall.Get(), "common.nextLevel");

    screen->_confettiParticleSystem =
        Sparkles(Node("Confetti", t, {0.5f, 1}, {0, 0}, {10, 10}), 80, false);
    // Parented to the pen, so the dust follows it as it moves or scales, whereas the confetti
    // stays at the top edge of the screen.
    screen->_magicDustParticleSystem =
        Sparkles(Node("MagicDust", pen->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}), 0, true);
    return screen;
}

}  // namespace

ShopUi AddShopUi(game::UIManager* ui, engine::Transform* canvas) {
    ShopUi out;
    out.shop = BuildShop(canvas);
    out.newPen = BuildNewPen(canvas);
    // Without a manager both screens are still built and returned, but nothing here registers
    // them, so the caller has to initialise them.
    if (ui) {
        ui->arrScreens.emplace_back(out.shop);
        ui->arrScreens.emplace_back(out.newPen);
    }
    return out;
}

}  // namespace scenes
