#pragma once
// The home scene's interface and level flow on the real engine, headless with a fixed dt:
// the data manager with a small mode catalogue, the interface built by the scene builder,
// and level templates that are bare Level objects with a picture. The real level list screen
// is kept at hand for the flows that end on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/services/ads/AdsManager.h"
#include "game/support/GameTestSupport.h"
#include "scenes/HomeUiBuilder.h"

namespace flowtest {

using gametest::Alpha;
using gametest::Blocks;

class HomeFlow : public gametest::EngineTest {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        StartEngine();
    }

    // Stores a DataLevel payload before the home is built (as an earlier run would have).
    void StoreProgress(const std::vector<game::LevelData>& records) {
        game::LevelSave save;
        save.levelDatas = records;
        ASSERT_TRUE(game::DataManager::SaveData("DataLevel", save));
    }

    // Builds the home: blocks, interface, `levelsPerMode` levels per mode. Nothing has started
    // yet; the first Frame runs every Start.
    void Build(std::vector<game::ModeType> modes = {game::ModeType::RAINTBOW,
                                                    game::ModeType::HUGGY},
               int levelsPerMode = 5) {
        // As a scene builder runs: nothing wakes before the whole home is wired.
        engine::ConstructionScope scope;
        data = gametest::CreateDataManager(modes);
        const gametest::HomeBlocks blocks = gametest::AddHomeBlocks(data);
        user = blocks.user;
        progress = blocks.progress;

        home = scenes::BuildHomeUi(nullptr);
        for (auto m : modes)
            home.levels->levelAssets.push_back(
                gametest::MakeLevelAsset("FlowLevel", m, levelsPerMode));

        for (auto& s : home.ui->arrScreens)
            if (auto* real = dynamic_cast<game::ScreenSelectLevel*>(s.Get())) select = real;
    }

    game::Level* LiveLevel() const { return home.levels->GetCurrentLevel(); }
    game::ScreenInGame* InGame() const { return home.inGame; }
    int Key(const char* key) const { return game::GamePrefs::Store().GetInt(key, -1); }
    std::string LevelNumberText() const { return InGame()->tmpLevel->text(); }
    engine::RectTransform* ReviewRect() const {
        return InGame()->imgReview->GetComponent<engine::RectTransform>();
    }

    game::DataManager* data = nullptr;
    game::DataUser* user = nullptr;
    game::DataLevel* progress = nullptr;
    scenes::HomeUi home;
    game::ScreenSelectLevel* select = nullptr;
};

}  // namespace flowtest
