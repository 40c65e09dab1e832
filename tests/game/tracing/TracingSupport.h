/*
 * Puts real level objects into a running scene so that a test can trace strokes with a pointer and
 * read the outcome from the objects. BuildLevel takes SVG text through a file and a loaded
 * definition to Spawn; Start then initialises the level, and Press, Frames or RunSeconds, and
 * Release drive it in steps of kDt. World points reach the input through the scene's camera, and
 * Press and Release share the last screen point.
 */
#pragma once
// A headless level scene for tracing and level tests: engine, platform simulators, an
// in-memory preference store with the data manager (DataUser), a main camera, the object
// pool with the shipped pool catalogue and its tracing templates, and levels built by the
// level template builder from SVG text or a shipped file. Pointer helpers press, hold and
// release at world points.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceSimulators.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Pool/PoolAsset.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/PathContent.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/support/GameTestSupport.h"

namespace tracingtest {

using gametest::AssetDir;
using gametest::kDt;

// One region square (-4..4) and strokes given as SVG path data (SVG units: 100 px = 1 unit,
// origin at the centre of the 1000 x 1000 view box).
inline std::string LevelSvg(const std::vector<std::string>& strokePaths) {
    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\" "
        "viewBox=\"0 0 1000 1000\"><g id=\"regions\"><rect id=\"r1\" x=\"100\" y=\"100\" "
        "width=\"800\" height=\"800\" fill=\"#FFD23F\" data-palette=\"#FFD23F,#3FB562\"/></g>"
        "<g id=\"strokes\">";
    // The ids count from 1 (s1, s2) while the tests index strokes from 0. The path data goes in
    // unescaped, so it must not contain a double quote.
    for (size_t i = 0; i < strokePaths.size(); ++i)
        s += "<path id=\"s" + std::to_string(i + 1) + "\" d=\"" + strokePaths[i] +
             "\" stroke=\"#222222\" fill=\"none\" stroke-width=\"14\"/>";
    return s + "</g></svg>";
}

class LevelScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // Screen size and input are static and outlive a test. Some tests end with the pointer
        // still down, so each one begins by clearing it.
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        platform = std::make_unique<engine::Platform>();
        game::GamePrefs::OpenInMemory();
        engine::FileSystem::SetAssetRoot(AssetDir());
        catalogue = game::ContentCatalogue::Load(AssetDir());
        {
            engine::ConstructionScope scope;
            auto* root = engine::GameObject::Create("DataManager");
            data = root->AddComponent<game::DataManager>();
            data->assetsList = catalogue->Assets();
            data->assetsList.push_back(game::AudioAsset::FromJson(
                catalogue->Section("audio"),
                [](const std::string& path) { return engine::AudioClip::Load(path); }));
            user = engine::GameObject::Create("DataUser", root->transform())
                       ->AddComponent<game::DataUser>();
            data->gameDatasList.push_back(user);
            // The size is half the visible height: 21 units high, and 21 * 540 / 960 = 11.8 wide.
            // The 8-unit region fits, and a press at (4.6, 4.6) misses it but is still on the
            // screen.
            camera = gametest::CreateMainCamera(10.5f);
            cameras =
                engine::GameObject::Create("CameraManager")->AddComponent<game::CameraManager>();
            cameras->_cameraMain = camera;
            pools = engine::GameObject::Create("PoolManager")->AddComponent<game::PoolManager>();
            pools->poolAsset = game::PoolAsset::FromJson(catalogue->Section("pools"));
        }
        // Must follow the block above, because it dereferences pools and the pool asset assigned
        // there.
        game::LevelTemplateBuilder::RegisterTracingTemplates(*pools->poolAsset, AssetDir());
        game::LevelTemplateBuilder::RegisterPenTemplates(*catalogue->skins, AssetDir());
        engine.Frame(kDt);
    }
    void TearDown() override {
        game::GamePrefs::Close();
        std::error_code ec;
        // BuildLevel alone sets tmpDir, so a test that loads only shipped files has nothing to
        // remove. The error code keeps a failed removal from throwing.
        if (!tmpDir.empty()) std::filesystem::remove_all(tmpDir, ec);
    }

    // A level built from SVG text (written to a temporary file so its sprites render).
    game::Level* BuildLevel(const std::string& svg) {
        // One folder serves all levels of a test. mkdtemp replaces the X characters inside tmpl
        // itself, so tmpl holds the real folder name afterwards.
        if (tmpDir.empty()) {
            std::string tmpl =
                (std::filesystem::temp_directory_path() / "colorgame_level_XXXXXX").string();
            if (::mkdtemp(tmpl.data())) tmpDir = tmpl;
        }
        // The counter gives level1.svg, level2.svg and so on, so a second level never overwrites
        // the file of the first.
        const std::string file = tmpDir + "/level" + std::to_string(++files) + ".svg";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(file) << svg;
        game::LevelLoadResult loaded = game::LevelDefinition::Load(file);
        EXPECT_TRUE(loaded.ok()) << loaded.Describe();
        if (!loaded.ok()) return nullptr;
        // Keeps the definition alive after this call returns; the next BuildLevel replaces it.
        definition = loaded.level;
        return Spawn(*definition);
    }
    game::Level* Spawn(const game::LevelDefinition& def) {
        game::Level* level = nullptr;
        {
            engine::ConstructionScope scope;
            level = game::LevelTemplateBuilder::Build(def, nullptr);
        }
        return level;
    }
    // Starts the level as the level controller does and lets the first stroke settle.
    void Start(game::Level* level) {
        level->OnInit(game::ModeType::RAINTBOW, 0, nullptr);
        level->UpdatePen();
        RunSeconds(1.2f);
    }

    void RunSeconds(float s) { engine.RunFor(s, kDt); }
    // Counts exact frames, for checks where one frame more or less decides the result.
    void Frames(int n) { engine.Run(n, kDt); }

    // Uses the camera as it stands now. The camera moves between strokes, so the same world point
    // can give another pixel later.
    engine::Vec2 ScreenOf(engine::Vec2 world) const { return gametest::ScreenOf(*camera, world); }
    // Leaves the pointer down until Release. The frame run here draws nothing yet: a 4.1-unit
    // stroke is unfinished after Press and 59 more frames, and done after the 60th.
    void Press(engine::Vec2 world) {
        lastScreen = ScreenOf(world);
        engine::Input::FeedPointerDown(lastScreen);
        engine.Frame(kDt);
    }
    // Lifts the pointer at the pixel of the last Press, even if the camera has moved since.
    void Release() {
        engine::Input::FeedPointerUp(lastScreen);
        engine.Frame(kDt);
    }
    // The total since the platform was created, so tests compare it with an earlier reading; -1
    // when there is no simulator.
    int Vibrations() {
        auto* sim = engine::Platform::Get().Find<engine::VibrationSimulator>();
        return sim ? static_cast<int>(sim->Requests().size()) : -1;
    }

    // Declared before the platform, so it is destroyed after it.
    engine::Engine engine;
    std::unique_ptr<engine::Platform> platform;
    std::shared_ptr<game::ContentCatalogue> catalogue;
    std::shared_ptr<const game::LevelDefinition> definition;
    game::DataManager* data = nullptr;
    game::DataUser* user = nullptr;
    game::PoolManager* pools = nullptr;
    game::CameraManager* cameras = nullptr;
    engine::Camera* camera = nullptr;
    std::string tmpDir;
    engine::Vec2 lastScreen{};
    int files = 0;
};

}  // namespace tracingtest
