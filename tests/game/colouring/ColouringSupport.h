#pragma once
// A colouring phase on a shipped level, without the tracing part: the interface (palette,
// tutorial popup, an in-game screen with its confirm button), the ad manager in its no-SDK
// state, the pool of stroke segments, a main camera, and a Level whose regions come from
// the level template builder (its regions from BuildPaintRegions). Tests drive it with injected
// pointer input and a fixed dt.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PaintRegionsBuilder.h"
#include "game/_Game/Scripts/Gameplay/PointColor.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/services/ads/AdsManager.h"
#include "game/support/GameTestSupport.h"

namespace colouringtest {

using gametest::kDt;
using gametest::ShippedLevel;

class ColouringFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);

        camera = gametest::CreateMainCamera(8);

        engine::GameObject* canvasGo = engine::CreateUIObject("Canvas", nullptr);
        canvasGo->AddComponent<engine::Canvas>();

        ads = engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
        game::AdsManager::forceAdsPosition.clear();

        pools = engine::GameObject::Create("Pools")->AddComponent<game::PoolManager>();
        pools->poolAsset = std::make_shared<game::PoolAsset>();
        pools->poolAsset->poolDataList = {
            {game::PoolType::PointColor, game::PointColor::RegisterTemplate()}};

        ui = engine::GameObject::Create("UI")->AddComponent<game::UIManager>();
        palette = game::PopupColor::Create(canvasGo->transform());
        tutorial = game::TutorialPaintPopup::Create(canvasGo->transform());
        engine::GameObject* screenGo =
            engine::CreateUIObject("ScreenInGame", canvasGo->transform());
        screen = screenGo->AddComponent<game::ScreenInGame>();
        engine::GameObject* confirmGo = engine::CreateUIObject("Confirm", screenGo->transform());
        confirm = confirmGo->AddComponent<engine::Button>();
        screen->btnConfirmPaint = confirm;
        ui->arrPopups = {palette, tutorial};
        ui->arrScreens = {screen};
        engine.Frame(kDt);  // the UI manager registers and hides everything on its start
        confirmGo->SetActive(false);

        auto loaded = game::LevelDefinition::Load(ShippedLevel(levelFile));
        ASSERT_TRUE(loaded.ok()) << loaded.Describe();
        definition = loaded.level;
        // The level as the game builds it from its SVG: picture colliders, blueprint, pen
        // holder, and the regions of BuildPaintRegions.
        level = game::LevelTemplateBuilder::Build(*definition, nullptr);
        ASSERT_NE(level, nullptr);
        paint = level->paint.Get();
        ASSERT_NE(paint, nullptr);
        paint->OnInit(level);
    }

    void Run(float seconds) { engine.RunFor(seconds, kDt); }
    void Frames(int n) { engine.Run(n, kDt); }

    engine::Vec2 ScreenOf(engine::Vec2 world) const { return gametest::ScreenOf(*camera, world); }
    game::PaintContent* Region(int i) const { return paint->paintContents[i].Get(); }
    bool ConfirmOffered() const { return confirm->gameObject()->activeSelf(); }
    game::ItemColor* Item(int i) const { return palette->itemColors[i].Get(); }
    // Taps the palette's button `i` as the event system would.
    void Pick(int i) { Item(i)->btnColor->Click(); }

    std::string levelFile = "RAINTBOW/01.svg";
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    game::AdsManager* ads = nullptr;
    game::PoolManager* pools = nullptr;
    game::UIManager* ui = nullptr;
    game::PopupColor* palette = nullptr;
    game::TutorialPaintPopup* tutorial = nullptr;
    game::ScreenInGame* screen = nullptr;
    engine::Button* confirm = nullptr;
    std::shared_ptr<const game::LevelDefinition> definition;
    game::Level* level = nullptr;
    game::PaintController* paint = nullptr;
};

// Rubbing a region with injected pointer input, as the pen mapping and zoom tests do.
class RubbingFixture : public ColouringFixture {
  protected:
    // Colouring open on region k with its first colour, the pen resting at its centre and the
    // cameras done framing the region (1 s).
    void OpenRegion(int k = 0) {
        game::GamePrefs::Store().SetInt("TutorialShowed", 1);
        paint->StartGame();
        if (k != 0) {
            paint->index = k;
            paint->ShowColorPanel();
        }
        Pick(0);
        Run(1.1f);
        pen0 = Pen();
    }
    engine::Vec2 Pen() const { return Region(paint->index)->pen->position().xy(); }
    static engine::Vec2 PieceCentre(const engine::PolygonCollider2D* piece) {
        engine::Vec2 mean{};
        for (const engine::Vec2& p : piece->points())
            mean += p / static_cast<float>(piece->points().size());
        return piece->transform()->TransformPoint({mean.x, mean.y, 0}).xy();
    }
    void Press(engine::Vec2 world, engine::PointerKind kind) {
        engine::Input::FeedPointerDown(ScreenOf(world), kind);
        Frames(1);
        at = world;
    }
    void DragTo(engine::Vec2 to) {
        const int steps = std::max(1, static_cast<int>(engine::Vec2::Distance(at, to) / 0.1f));
        for (int s = 1; s <= steps; ++s) {
            engine::Input::FeedPointerMove(ScreenOf(engine::Vec2::Lerp(at, to, float(s) / steps)));
            Frames(1);
        }
        at = to;
        Frames(10);  // the move point closes in (98 % a frame)
    }
    void Release() {
        engine::Input::FeedPointerUp(ScreenOf(at));
        Frames(2);
    }

    engine::Vec2 pen0{}, at{};
};

}  // namespace colouringtest
