// The help switches of the settings popup in the real game, booted headless: they sit below
// sound and music, a first run stores nothing for them, a switch stores its own key (and
// touches no other block) and comes back after a restart; with colour symbols on, the palette
// drawn shows a black-and-white symbol inside every swatch, and none with it off. The zoom
// switch is the fifth row, appended to the same block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Display.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/PopupDetail.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/_Game/Scripts/Ui/ReviewSymbols.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/access/BootedGame.h"
#include "game/data/DataTestSupport.h"
#include "scenes/GameScenes.h"

namespace {

class HelpSwitches : public gametest::BootedGame {
  protected:
    void SetUp() override { Start(); }
    static std::string Stored(const std::string& key) {
        return game::DataManager::Prefs().GetString(key, "");
    }
};

TEST_F(HelpSwitches, SitBelowSoundAndMusicStoreTheirOwnKeyAndSurviveARestart) {
    EXPECT_FALSE(game::DataManager::HasData("DataAccessibility"))
        << "a first run stores nothing for switches nobody touched";
    game::PopupSetting* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->_btnLeftHanded && popup->_btnColorSymbols && popup->_btnZoom);
    const engine::Transform* rows = popup->_btnSound->transform()->parent()->parent();
    ASSERT_EQ(rows->children().size(), 6u);  // the language row last
    EXPECT_EQ(rows->children()[0]->gameObject()->name(), "RowSound");
    EXPECT_EQ(rows->children()[1]->gameObject()->name(), "RowMusic");
    EXPECT_EQ(rows->children()[2]->gameObject()->name(), "RowLeftHanded");
    EXPECT_EQ(rows->children()[3]->gameObject()->name(), "RowColorSymbols");
    EXPECT_EQ(rows->children()[4]->gameObject()->name(), "RowZoom");
    EXPECT_EQ(popup->_iconLeftHanded->sprite, popup->_switchOffSprite);
    EXPECT_EQ(popup->_iconColorSymbols->sprite, popup->_switchOffSprite);
    EXPECT_EQ(popup->_iconZoom->sprite, popup->_switchOffSprite);

    const std::string user = Stored("DataUser"), level = Stored("DataLevel");
    popup->_btnLeftHanded->onClick.Invoke();
    popup->_btnColorSymbols->onClick.Invoke();
    popup->_btnColorSymbols->onClick.Invoke();
    popup->_btnZoom->onClick.Invoke();
    EXPECT_EQ(popup->_iconLeftHanded->sprite, popup->_switchOnSprite);
    EXPECT_EQ(popup->_iconZoom->sprite, popup->_switchOnSprite);
    EXPECT_EQ(popup->_iconColorSymbols->sprite, popup->_switchOffSprite);
    EXPECT_EQ(Stored("DataUser"), user) << "the profile block is not touched";
    EXPECT_EQ(Stored("DataLevel"), level);
    const game::DecodeResult stored = game::DecodeStoredText(Stored("DataAccessibility"));
    ASSERT_TRUE(stored.ok) << stored.reason;
    EXPECT_EQ(stored.json.dump(), R"({"isLeftHanded":true,"isColorSymbols":false,"isZoom":true})");
    if (const char* shots = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        engine::SceneRenderer renderer;
        renderer.Render(display->frame());
        EXPECT_TRUE(display->SavePng(std::string(shots) + "/settings_help.png"));
    }

    Stop();
    Start();
    ASSERT_NE(game::DataAccessibility::Current(), nullptr);
    EXPECT_TRUE(game::DataAccessibility::Current()->IsLeftHanded());
    EXPECT_FALSE(game::DataAccessibility::Current()->HasColorSymbols());
    EXPECT_TRUE(game::DataAccessibility::Current()->HasZoom());
    popup = OpenSettings();
    EXPECT_EQ(popup->_iconLeftHanded->sprite, popup->_switchOnSprite);
    EXPECT_EQ(popup->_iconZoom->sprite, popup->_switchOnSprite);
    // Sound and music are as before: their rows still drive the profile.
    popup->_btnSound->onClick.Invoke();
    EXPECT_FALSE(game::DataManager::Instance()->GetData<game::DataUser>()->HasSound());
}

// A block stored before the zoom switch existed keeps its two switches and reads zoom as off;
// the block written now still reads in a build that knows only the first two.
TEST(HelpSwitchesStored, ABlockWithoutTheZoomSwitchReadsAsBefore) {
    game::AccessibilitySave old;
    nlohmann::ordered_json::parse(R"({"isLeftHanded":true,"isColorSymbols":true})").get_to(old);
    EXPECT_TRUE(old.isLeftHanded);
    EXPECT_TRUE(old.isColorSymbols);
    EXPECT_FALSE(old.isZoom);
    game::AccessibilitySave now;
    now.isZoom = true;
    const nlohmann::ordered_json written = now;
    EXPECT_EQ(written.dump(), R"({"isLeftHanded":false,"isColorSymbols":false,"isZoom":true})")
        << "the earlier members keep their names and places";
}

// Near-black pixels inside the middle half of each swatch of the open palette (no palette
// colour is that dark; the symbols are).
struct SwatchInk {
    int black = 0;
};
std::vector<SwatchInk> InkOfSwatches(engine::HeadlessDisplay& display) {
    auto* palette = game::UIManager::Instance()->GetPopup<game::PopupColor>();
    palette->SetActiveHand(false);  // its outline is black too
    engine::SceneRenderer renderer;
    renderer.Render(display.frame());
    std::vector<SwatchInk> out;
    for (auto& ref : palette->itemColors) {
        game::ItemColor* item = ref.Get();
        if (!item) continue;
        auto* rt = dynamic_cast<engine::RectTransform*>(item->transform());
        engine::Canvas* canvas = engine::Canvas::RootOf(rt);
        engine::Vec2 c[4];
        rt->GetWorldCorners(c);
        const engine::Vec2 lo = canvas->CanvasToScreen(c[0]), hi = canvas->CanvasToScreen(c[2]);
        SwatchInk ink;
        const int h = display.frame().height();
        for (float y = lo.y + (hi.y - lo.y) * 0.25f; y < lo.y + (hi.y - lo.y) * 0.75f; ++y)
            for (float x = lo.x + (hi.x - lo.x) * 0.25f; x < lo.x + (hi.x - lo.x) * 0.75f; ++x) {
                const engine::Color32 p = display.frame().PixelAt(int(x), h - 1 - int(y));
                if (p.r < 50 && p.g < 50 && p.b < 50) ++ink.black;
            }
        out.push_back(ink);
    }
    return out;
}

TEST_F(HelpSwitches, ColourSymbolsShowInEverySwatchOnlyWhenSwitchedOn) {
    game::PaintController* paint =
        game::LevelController::Instance()->GetCurrentLevel()->paint.Get();
    ASSERT_NE(paint, nullptr);
    auto open = [&] {
        paint->index = 0;
        paint->ShowColorPanel();
        engine_->RunFor(1.5f, kDt);
        return InkOfSwatches(*display);
    };
    const std::vector<SwatchInk> plain = open();
    ASSERT_FALSE(plain.empty());
    game::DataAccessibility::Current()->SetColorSymbols(true);
    const std::vector<SwatchInk> marked = open();
    ASSERT_EQ(marked.size(), plain.size());
    const int swatchPixels = 150 * 150 / 4;  // the middle half at full size, scaled below
    for (size_t i = 0; i < marked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plain[i].black, 0) << "no symbol while the switch is off";
        EXPECT_GT(marked[i].black, 20) << "the black shape of the symbol";
        EXPECT_LT(marked[i].black, swatchPixels);
    }
    if (const char* shots = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        EXPECT_TRUE(display->SavePng(std::string(shots) + "/palette_symbols.png"));
    }

    // The preview: one symbol per region, each the symbol of the region's correct colour,
    // placed inside that region.
    auto* inGame = game::UIManager::Instance()->GetScreen<game::ScreenInGame>();
    game::Level* level = game::LevelController::Instance()->GetCurrentLevel();
    const std::vector<game::ReviewSymbol> places = game::ReviewSymbolPlaces(*level);
    ASSERT_EQ(places.size(), paint->levelColor.size());
    const engine::Rect picture = level->Icon->bounds();
    for (size_t i = 0; i < places.size(); ++i) {
        const engine::Vec2 world{picture.x + places[i].place.x * picture.width,
                                 picture.y + places[i].place.y * picture.height};
        EXPECT_TRUE(
            paint->paintContents[i]->polygonControl->parentPolygonCollider->OverlapPoint(world))
            << "region " << i;
        EXPECT_EQ(places[i].color, paint->levelColor[i].CorrectColor);
    }
    int symbols = 0;
    for (engine::Transform* child : inGame->imgReview->transform()->children())
        if (child->gameObject()->name() == "Symbol" && child->gameObject()->activeSelf()) ++symbols;
    EXPECT_EQ(symbols, static_cast<int>(places.size()));
    inGame->ShowReviewImage();  // the large preview, where the symbols are easiest to see
    engine_->RunFor(0.5f, kDt);
    if (const char* shots = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        engine::SceneRenderer renderer;
        renderer.Render(display->frame());
        EXPECT_TRUE(display->SavePng(std::string(shots) + "/preview_symbols.png"));
    }
    auto countSymbols = [](const engine::Transform* t) {
        int n = 0;
        for (engine::Transform* child : t->children())
            if (child->gameObject()->name() == "Symbol" && child->gameObject()->activeSelf()) ++n;
        return n;
    };
    engine_->RunFor(2.5f, kDt);
    inGame->OnDetailButtonClicked();  // the detail view of the picture shows them too
    engine_->RunFor(0.6f, kDt);
    auto* detail = game::UIManager::Instance()->GetPopup<game::PopupDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(countSymbols(detail->imgRef->transform()), static_cast<int>(places.size()));
    if (const char* shots = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        engine::SceneRenderer renderer;
        renderer.Render(display->frame());
        EXPECT_TRUE(display->SavePng(std::string(shots) + "/detail_symbols.png"));
    }
    game::DataAccessibility::Current()->SetColorSymbols(false);
    symbols = 0;
    for (engine::Transform* child : inGame->imgReview->transform()->children())
        if (child->gameObject()->name() == "Symbol" && child->gameObject()->activeSelf()) ++symbols;
    EXPECT_EQ(symbols, 0) << "switched off, the preview shows none";
}

}  // namespace
