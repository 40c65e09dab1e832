/*
 * Builds the small game worlds that tests run in: an engine with its platform, a data manager with
 * save blocks, pen rows, placeholder levels and a camera. StartEngine comes first and StopEngine
 * undoes it, with TearDown as the safety net. CreateDataManager gives a manager that knows only
 * its modes; AddHomeBlocks then hangs the save blocks on it. MakeLevelAsset turns a level factory
 * such as BareLevel into a catalogue of named templates.
 */
#include "game/support/GameTestSupport.h"

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Level/Level.h"

namespace gametest {

// The engine stops before the store closes, because quitting can still save blocks and needs the
// store open.
void EngineTest::TearDown() {
    StopEngine();
    game::GamePrefs::Close();
}

// The platform attaches to the engine, so the engine is created first. Call StopEngine before
// starting again, since both pointers are replaced here.
void EngineTest::StartEngine() {
    engine_ = std::make_unique<engine::Engine>();
    platform_ = std::make_unique<engine::Platform>();
    platform_->AttachToEngine(*engine_);
}

void EngineTest::StopEngine() {
    // Makes a second call harmless, so a test may stop the engine itself and TearDown can still
    // follow.
    if (!engine_) return;
    // The platform lets go while the engine is still alive, and is destroyed only after it.
    platform_->DetachFromEngine();
    engine_->Quit();
    engine_.reset();
    platform_.reset();
}

namespace {

template <class T>
T* AddBlock(game::DataManager* data, const char* name) {
    auto* go = engine::GameObject::Create(name, data->transform());
    T* block = go->AddComponent<T>();
    // The order of the AddBlock calls becomes the order of gameDatasList.
    data->gameDatasList.push_back(block);
    return block;
}

}  // namespace

game::DataManager* CreateDataManager(const std::vector<game::ModeType>& modes) {
    auto* managerObject = engine::GameObject::Create("DataManager");
    auto* data = managerObject->AddComponent<game::DataManager>();
    auto modeAsset = std::make_shared<game::ModeAsset>();
    for (auto m : modes) {
        game::ModeContent c;
        c.modeType = m;
        modeAsset->ListModes.push_back(c);
    }
    data->assetsList.push_back(modeAsset);
    return data;
}

// The currency block joins the manager like the others but is not returned; the result gives
// access to user and progress only.
HomeBlocks AddHomeBlocks(game::DataManager* data) {
    HomeBlocks blocks;
    blocks.user = AddBlock<game::DataUser>(data, "DataUser");
    blocks.progress = AddBlock<game::DataLevel>(data, "DataLevel");
    AddBlock<game::DataCurrency>(data, "DataCurrency");
    return blocks;
}

// Fields not set here keep their SkinContent defaults.
game::SkinContent PenRow(int id, game::GameUnlockMethod method, bool unlocked) {
    game::SkinContent s;
    s.id = id;
    s.unlockMethod = method;
    s.isUnlocked = unlocked;
    return s;
}

// The smallest object that passes as a level: a Level component whose Icon is a plain white sprite
// on a child object.
engine::GameObject* BareLevel(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* level = go->AddComponent<game::Level>();
    auto* icon =
        engine::GameObject::Create("Icon", go->transform())->AddComponent<engine::SpriteRenderer>();
    icon->set_sprite(engine::SpriteLoader::White());
    level->Icon = icon;
    return go;
}

std::shared_ptr<game::LevelAsset> MakeLevelAsset(const std::string& prefix, game::ModeType mode,
                                                 int count, const LevelFactory& factory) {
    auto asset = std::make_shared<game::LevelAsset>();
    asset->modeType = mode;
    for (int i = 0; i < count; ++i) {
        game::LevelContent c;
        // Names end in the index, counted from 0: with count 2 they end in _0 and _1. A different
        // prefix keeps the names of two catalogues for the same mode apart.
        const std::string name = prefix + "_" + game::ToString(mode) + "_" + std::to_string(i);
        c.description = game::ToString(mode) + " " + std::to_string(i);
        c.spriteReview = engine::SpriteLoader::White();
        // The lambda copies name and factory, because a template is built later, when this loop's
        // variables are gone.
        c.level = engine::Templates::Register(
            name, [name, factory](engine::Transform* parent) { return factory(name, parent); });
        asset->levelsList.push_back(c);
    }
    return asset;
}

engine::Camera* CreateMainCamera(float orthographicSize) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    go->transform()->set_position({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    return camera;
}

// The point is taken on the z = 0 plane, and the depth of the result is dropped.
engine::Vec2 ScreenOf(const engine::Camera& camera, engine::Vec2 world) {
    const engine::Vec3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

std::string AssetDir() {
    return std::string(COLORGAME_SOURCE_DIR) + "/assets";
}

// The path is given without a leading slash: "a/b" becomes levels/a/b below the asset directory.
std::string ShippedLevel(const std::string& relative) {
    return AssetDir() + "/levels/" + relative;
}

}  // namespace gametest
