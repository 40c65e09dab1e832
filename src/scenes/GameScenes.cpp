#include "scenes/GameScenes.h"

#include <iostream>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/NotificationsSimulator.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Pool/PoolAsset.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/ContentValidator.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "scenes/Autoplay.h"
#include "scenes/DataDirectory.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/PrefsDump.h"
#include "scenes/TimeLapseExport.h"

namespace scenes {
namespace {
// What the scene builders share for the run; built by Boot, dropped by Shutdown.
BootContent& State() {
    static BootContent s;
    return s;
}
// The desktop simulators of the outside services (ads, analytics, review, toasts, vibration,
// notifications) for the whole run.
std::unique_ptr<engine::Platform>& PlatformServices() {
    static std::unique_ptr<engine::Platform> p;
    return p;
}
}  // namespace

std::optional<int> RunCommand(const LaunchOptions& options) {
    if (options.dumpPrefs) return DumpPrefs(ResolveDataDirectory(options.dataDir), std::cout);
    if (options.validateContent) {
        const std::string dir =
            options.validateDir.empty() ? engine::FileSystem::AssetRoot() : options.validateDir;
        return game::ValidateContent(dir, std::cout);
    }
    if (options.listNotifications) {
        engine::NotificationsSimulator schedule(ResolveDataDirectory(options.dataDir));
        std::cout << schedule.ListText();
        return 0;
    }
    return std::nullopt;
}

std::string Boot(const LaunchOptions& options) {
    const std::string dataDir = ResolveDataDirectory(options.dataDir);
    if (!game::GamePrefs::Open(dataDir))
        engine::Log::Error("colorgame: progress will not be kept in this run");
    if (!engine::Platform::Exists()) {
        engine::PlatformOptions platformOptions;
        platformOptions.dataDir = dataDir;
        platformOptions.seed = options.seed.value_or(1);
        PlatformServices() = std::make_unique<engine::Platform>(platformOptions);
        PlatformServices()->AttachToEngine(engine::Engine::Instance());
    }

    auto& content = State();
    content.catalogue = game::ContentCatalogue::Load(engine::FileSystem::AssetRoot());
    // Clips are read here (headers only; samples decode on first play).
    if (content.catalogue) {
        content.audio = game::AudioAsset::FromJson(
            content.catalogue->Section("audio"),
            [](const std::string& path) { return engine::AudioClip::Load(path); });
        content.pools = game::PoolAsset::FromJson(content.catalogue->Section("pools"));
        // One object template per level, built from its SVG, named after the level's file.
        game::LevelTemplateBuilder::RegisterAll(*content.catalogue, content.pools.get());
    }

    engine::SceneManager::RegisterScene(
        kLoadingScene, [](engine::Scene& scene) { BuildLoadingScene(scene, State()); });
    engine::SceneManager::RegisterScene(
        kHomeScene, [](engine::Scene& scene) { BuildHomeScene(scene, State()); });
    StartAutoplay(options);
    StartTimeLapseExport(options);
    return kLoadingScene;
}

bool AfterFrame(int& exitCode) {
    return StepAutoplay(exitCode) && StepTimeLapseExport(exitCode);
}

void Shutdown() {
    StopAutoplay();
    StopTimeLapseExport();
    State() = BootContent{};
    if (auto& platform = PlatformServices()) {
        platform->DetachFromEngine();
        platform.reset();
    }
    game::GamePrefs::Close();
}

}  // namespace scenes
