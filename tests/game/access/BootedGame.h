#pragma once
// The real game booted headless at 540x960 with simulated ads off (an app-open ad would cover
// the popups), run until its first level is ready; Stop/Start restart it on the same data
// directory, as a player quitting and coming back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/window/Display.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/data/DataTestSupport.h"
#include "scenes/GameScenes.h"

namespace gametest {

class BootedGame : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    void TearDown() override { Stop(); }

    void Start() {
        display = std::make_unique<engine::HeadlessDisplay>(540, 960);
        engine::Input::Reset();
        engine_ = std::make_unique<engine::Engine>();
        scenes::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.path();
        options.ads = "off";
        engine::SceneManager::LoadScene(scenes::Boot(options));
        ASSERT_TRUE(engine_->RunUntil(
            [] {
                auto* level = game::LevelController::Instance()->GetCurrentLevel();
                return level && !level->draw->isBlock;
            },
            15.f, kDt))
            << "the first level never started";
    }
    void Stop() {
        engine::Input::Reset();
        if (!engine_) return;
        engine_->Quit();
        scenes::Shutdown();
        engine_.reset();
        display.reset();
    }
    game::PopupSetting* OpenSettings() {
        auto* popup = game::UIManager::Instance()->ShowPopup<game::PopupSetting>();
        engine_->RunFor(0.6f, kDt);
        return popup;
    }

    TempDataDir dir;
    std::unique_ptr<engine::HeadlessDisplay> display;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace gametest
