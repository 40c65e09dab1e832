#pragma once
// Set-up shared by the game tests that run real game objects headless with a fixed dt: the
// engine with the platform's desktop simulators, the home scene's data manager with a small
// hand-made catalogue, bare level templates, a main camera, and a few read-outs of interface
// state. Everything is created in the active scene and lives until the engine goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "game/Framework/Level/LevelAsset.h"
#include "game/_Game/Scripts/Data/GameUnlockMethod.h"
#include "game/_Game/Scripts/Data/ModeType.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
namespace game {
class DataLevel;
class DataManager;
class DataUser;
}  // namespace game

namespace gametest {

constexpr float kDt = 1.f / 60.f;

// A group's alpha; -1 when there is no group.
inline float Alpha(const engine::Ref<engine::CanvasGroup>& g) {
    return g ? g->alpha : -1.f;
}
inline bool Blocks(const engine::Ref<engine::CanvasGroup>& g) {
    return g && g->blocksRaycasts;
}
inline bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// A fixture on the real engine with the platform's simulators attached. The derived SetUp
// opens the preference store and then calls StartEngine; TearDown stops the engine (its quit
// hooks still see the open store) and then closes the store.
class EngineTest : public ::testing::Test {
  protected:
    void TearDown() override;

    void StartEngine();
    // Detaches the platform, quits and frees the engine, then frees the platform.
    void StopEngine();

    void Frames(int n = 1) { engine_->Run(n, kDt); }
    void RunFor(float seconds) { engine_->RunFor(seconds, kDt); }
    engine::Platform& platform() const { return *platform_; }

  private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Platform> platform_;
};

// The persisted blocks of the home scene.
struct HomeBlocks {
    game::DataUser* user = nullptr;
    game::DataLevel* progress = nullptr;
};

// The object "DataManager" with its manager, whose first catalogue asset lists `modes`.
game::DataManager* CreateDataManager(const std::vector<game::ModeType>& modes);
// Adds the blocks DataUser, DataLevel and DataCurrency, in that order, each on a child
// object of the manager named like the block.
HomeBlocks AddHomeBlocks(game::DataManager* data);

// A pen row of the catalogue, without pictures.
game::SkinContent PenRow(int id, game::GameUnlockMethod method, bool unlocked);

// Builds a level template's object, named `name`, under `parent`.
using LevelFactory =
    std::function<engine::GameObject*(const std::string& name, engine::Transform* parent)>;
// A bare Level whose Icon is a white sprite.
engine::GameObject* BareLevel(const std::string& name, engine::Transform* parent);
// `count` levels of `mode` with a white review sprite, each described "<MODE> <i>" and built
// by the template "<prefix>_<MODE>_<i>" that `factory` makes. Each fixture keeps its own
// prefix, so the templates of different fixtures never share a name.
std::shared_ptr<game::LevelAsset> MakeLevelAsset(const std::string& prefix, game::ModeType mode,
                                                 int count,
                                                 const LevelFactory& factory = BareLevel);

// The camera "Main Camera" (tag MainCamera) at z = -10, looking at the origin.
engine::Camera* CreateMainCamera(float orthographicSize);
// Where `world` lands on the screen through `camera`.
engine::Vec2 ScreenOf(const engine::Camera& camera, engine::Vec2 world);

// The repository's assets folder, and a shipped level file in it ("RAINTBOW/01.svg").
std::string AssetDir();
std::string ShippedLevel(const std::string& relative);

}  // namespace gametest
