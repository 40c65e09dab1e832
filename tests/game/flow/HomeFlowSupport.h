#pragma once
// The home scene's interface and level flow on the real engine, headless with a fixed dt:
// the data manager with a small mode catalogue, the interface built by the scene builder,
// and level templates that are bare Level objects with a picture. A stand-in screen under
// the level list's class name lets the flows that end on the level list be watched.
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
#include "scenes/HomeUiBuilder.h"

namespace flowtest {

constexpr float kDt = 1.f / 60.f;

inline float Alpha(const engine::Ref<engine::CanvasGroup>& g) {
    return g ? g->alpha : -1.f;
}
inline bool Blocks(const engine::Ref<engine::CanvasGroup>& g) {
    return g && g->blocksRaycasts;
}

class HomeFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        engine_ = std::make_unique<engine::Engine>();
        platform_ = std::make_unique<engine::Platform>();
        platform_->AttachToEngine(*engine_);
    }
    void TearDown() override {
        platform_->DetachFromEngine();
        engine_->Quit();
        engine_.reset();
        platform_.reset();
        game::GamePrefs::Close();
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
        auto* managerObject = engine::GameObject::Create("DataManager");
        data = managerObject->AddComponent<game::DataManager>();
        auto modeAsset = std::make_shared<game::ModeAsset>();
        for (auto m : modes) {
            game::ModeContent c;
            c.modeType = m;
            modeAsset->ListModes.push_back(c);
        }
        data->assetsList.push_back(modeAsset);
        user = AddBlock<game::DataUser>("DataUser");
        progress = AddBlock<game::DataLevel>("DataLevel");
        AddBlock<game::DataCurrency>("DataCurrency");

        home = scenes::BuildHomeUi(nullptr);
        for (auto m : modes) home.levels->levelAssets.push_back(MakeLevels(m, levelsPerMode));

        for (auto& s : home.ui->arrScreens)
            if (auto* real = dynamic_cast<game::ScreenSelectLevel*>(s.Get())) select = real;
    }

    void Frames(int n = 1) { engine_->Run(n, kDt); }
    void RunFor(float seconds) { engine_->RunFor(seconds, kDt); }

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

  private:
    template <class T>
    T* AddBlock(const char* name) {
        auto* go = engine::GameObject::Create(name, data->transform());
        T* block = go->AddComponent<T>();
        data->gameDatasList.push_back(block);
        return block;
    }
    static std::shared_ptr<const game::LevelAsset> MakeLevels(game::ModeType mode, int count) {
        auto asset = std::make_shared<game::LevelAsset>();
        asset->modeType = mode;
        for (int i = 0; i < count; ++i) {
            game::LevelContent c;
            const std::string name = "FlowLevel_" + game::ToString(mode) + "_" + std::to_string(i);
            c.description = game::ToString(mode) + " " + std::to_string(i);
            c.spriteReview = engine::SpriteLoader::White();
            c.level = engine::Templates::Register(name, [name](engine::Transform* parent) {
                auto* go = engine::GameObject::Create(name, parent);
                auto* level = go->AddComponent<game::Level>();
                auto* icon = engine::GameObject::Create("Icon", go->transform())
                                 ->AddComponent<engine::SpriteRenderer>();
                icon->set_sprite(engine::SpriteLoader::White());
                level->Icon = icon;
                return go;
            });
            asset->levelsList.push_back(c);
        }
        return asset;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Platform> platform_;
};

}  // namespace flowtest
