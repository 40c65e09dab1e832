#pragma once
// The home scene's interface on the real engine, headless with a fixed dt, for the level list
// and the pen screens: a data manager with a small catalogue (the mode SPRUNKI with N bare
// levels, each with its own sketch sprite, and a pen catalogue given by the test), the
// interface built by the scene builder, and a preference store with a real data directory in
// a temporary folder, so captures are real files. The UI manager opens on the level list
// (IsFirstTimeLoadGame false), so no level is loaded until a test plays one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/image/Image.h"
#include "engine/image/JpegCodec.h"
#include "engine/platform/DeviceSimulators.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/PopupUnlockLevel.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenNewPen.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/_Game/Scripts/Ui/ScreenSkin.h"
#include "game/data/DataTestSupport.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/common/RemoteConfigControl.h"
#include "game/support/GameTestSupport.h"
#include "scenes/HomeUiBuilder.h"

namespace screenstest {

using game::ModeType;
using gametest::Active;
using gametest::Alpha;

// A pen row of the catalogue with a plain sprite for its pictures.
inline game::SkinContent Pen(int id, game::GameUnlockMethod method, bool unlocked = false) {
    game::SkinContent s = gametest::PenRow(id, method, unlocked);
    if (method != game::GameUnlockMethod::Native) {
        s.penAsset.concept_ = engine::SpriteLoader::White();
        s.penAsset.progress = std::make_shared<engine::Sprite>(*engine::SpriteLoader::White());
        s.penAsset.progress->name = "progress_" + std::to_string(id);
    }
    return s;
}

class HomeScreens : public gametest::EngineTest {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dataDir_.path().empty()) << "no temporary data directory";
        ASSERT_TRUE(dataDir_.OpenPrefs());
        StartEngine();
        engine::Screen::SetSize(1080, 1920);
        game::AdsManager::forceAdsPosition = "";
        game::AdsManager::rewardAdsPosition = "(none)";
    }

    // The home with `levels` SPRUNKI levels and the pen catalogue `pens`; nothing has started
    // yet (the first Frame runs every Start).
    void Build(int levels = 7, std::vector<game::SkinContent> pens = DefaultPens(),
               int nativeAdOnOff = 1) {
        // As when a scene is built: every Awake runs once the whole home exists, so the data
        // manager starts its blocks with the catalogue in place.
        engine::ConstructionScope scope;
        auto* config =
            engine::GameObject::Create("RemoteConfig")->AddComponent<game::RemoteConfigControl>();
        config->native_ad_on_off = nativeAdOnOff;

        data = gametest::CreateDataManager({ModeType::RAINTBOW, ModeType::SPRUNKI});
        skins = std::make_shared<game::SkinAsset>();
        skins->skinContents = std::move(pens);
        data->assetsList.push_back(skins);
        const gametest::HomeBlocks blocks = gametest::AddHomeBlocks(data);
        user = blocks.user;
        progress = blocks.progress;

        home = scenes::BuildHomeUi(nullptr);
        home.ui->IsFirstTimeLoadGame = false;
        sprunki = MakeLevels(ModeType::SPRUNKI, levels);
        home.levels->levelAssets.push_back(sprunki);
        home.levels->levelAssets.push_back(MakeLevels(ModeType::RAINTBOW, 3));
    }

    // One unlocked play pen (selected at first run), then Ads, PlayGame, Native, PlayGame.
    static std::vector<game::SkinContent> DefaultPens() {
        using M = game::GameUnlockMethod;
        return {Pen(0, M::PlayGame, true), Pen(1, M::Ads), Pen(2, M::PlayGame), Pen(900, M::Native),
                Pen(3, M::PlayGame)};
    }

    game::ScreenSelectLevel* List() const { return home.ui->GetScreen<game::ScreenSelectLevel>(); }
    game::PopupUnlockLevel* UnlockPopup() const {
        return home.ui->GetPopup<game::PopupUnlockLevel>();
    }
    game::ScreenSkin* Shop() const { return home.ui->GetScreen<game::ScreenSkin>(); }
    game::ScreenNewPen* NewPen() const { return home.ui->GetScreen<game::ScreenNewPen>(); }
    game::LevelSelectUIItem* Cell(int number) const {
        return List()->_levelList.at(static_cast<size_t>(number - 1)).Get();
    }
    // The sketch that level number n selects (entry n, or entry 0 for n = count).
    engine::SpritePtr SketchOf(int number) const { return sprunki->GetLevel(number).spriteSketch; }
    std::vector<std::string> Toasts() const {
        auto* sim = dynamic_cast<engine::ToastSimulator*>(&platform().toast());
        return sim ? sim->History() : std::vector<std::string>{};
    }

    // Writes a capture of level `number` of SPRUNKI, `w` x `h`, with a coloured pattern.
    std::string WriteCapture(int number, int w = 64, int h = 48) const {
        EXPECT_TRUE(engine::FileSystem::CreateDirectories(game::CaptureHelper::StoreDirectory()));
        engine::Image image(w, h, engine::Color32(40, 160, 230, 255));
        for (int y = h / 2; y < h; ++y)
            for (int x = 0; x < w; ++x) image.SetPixel(x, y, engine::Color32(90, 200, 90, 255));
        const std::string path = game::CaptureHelper::CapturePath(ModeType::SPRUNKI, number);
        EXPECT_TRUE(engine::JpegCodec::EncodeToFile(path, image.View()));
        return path;
    }
    void MarkCleared(int number) {
        progress->FindRecord(ModeType::SPRUNKI)->ClearedLevel.push_back(number);
    }
    // Hides and shows the list again, which refreshes every cell.
    void ReshowList() {
        List()->OnHide();
        List()->OnShow();
    }

    game::DataManager* data = nullptr;
    game::DataUser* user = nullptr;
    game::DataLevel* progress = nullptr;
    std::shared_ptr<game::SkinAsset> skins;
    std::shared_ptr<game::LevelAsset> sprunki;
    scenes::HomeUi home;

  private:
    // Bare levels, each with its own sketch sprite (named "sketch_<i>").
    static std::shared_ptr<game::LevelAsset> MakeLevels(ModeType mode, int count) {
        auto asset = gametest::MakeLevelAsset("ScreensLevel", mode, count);
        for (size_t i = 0; i < asset->levelsList.size(); ++i) {
            auto& sketch = asset->levelsList[i].spriteSketch;
            sketch = std::make_shared<engine::Sprite>(*engine::SpriteLoader::White());
            sketch->name = "sketch_" + std::to_string(i);
        }
        return asset;
    }

    // Closes the store (again, after TearDown) and removes the folder once the fixture goes.
    gametest::TempDataDir dataDir_;
};

}  // namespace screenstest
