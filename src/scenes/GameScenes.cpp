#include "scenes/GameScenes.h"

#include <iostream>
#include <memory>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/ContentValidator.h"
#include "scenes/DataDirectory.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/PrefsDump.h"

namespace scenes {
namespace {
// What the scene builders share for the run; built by Boot, dropped by Shutdown.
struct RunState {
    std::shared_ptr<game::ContentCatalogue> catalogue;
};
RunState& State() {
    static RunState s;
    return s;
}
}  // namespace

std::optional<int> RunCommand(const LaunchOptions& options) {
    if (options.dumpPrefs) return DumpPrefs(ResolveDataDirectory(options.dataDir), std::cout);
    if (options.validateContent) {
        const std::string dir =
            options.validateDir.empty() ? engine::FileSystem::AssetRoot() : options.validateDir;
        return game::ValidateContent(dir, std::cout);
    }
    return std::nullopt;
}

std::string Boot(const LaunchOptions& options) {
    const std::string dataDir = ResolveDataDirectory(options.dataDir);
    if (!game::GamePrefs::Open(dataDir))
        engine::Log::Error("colorgame: progress will not be kept in this run");

    auto& state = State();
    state.catalogue = game::ContentCatalogue::Load(engine::FileSystem::AssetRoot());

    engine::SceneManager::RegisterScene(kLoadingScene, BuildLoadingScene);
    engine::SceneManager::RegisterScene(
        kHomeScene, [](engine::Scene& scene) { BuildHomeScene(scene, State().catalogue); });
    return kLoadingScene;
}

bool AfterFrame(int&) {
    return true;
}

void Shutdown() {
    State() = RunState{};
    game::GamePrefs::Close();
}

}  // namespace scenes
