#pragma once
// A home scene with the data manager, the two progress blocks and a hand-made catalogue,
// on an in-memory preference store.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/prefs/Base64.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"
#include "game/support/GameTestSupport.h"

namespace progresstest {

using game::GameUnlockMethod;

inline game::SkinContent Pen(int id, bool unlocked, GameUnlockMethod method) {
    return gametest::PenRow(id, method, unlocked);
}

inline game::PaintingPictureContent Picture(int id, bool unlocked, GameUnlockMethod method) {
    game::PaintingPictureContent c;
    c.Id = id;
    c.IsUnlocked = unlocked;
    c.UnlockMethod = method;
    return c;
}

struct Catalogue {
    std::shared_ptr<game::ModeAsset> modes = std::make_shared<game::ModeAsset>();
    std::shared_ptr<game::SkinAsset> skins = std::make_shared<game::SkinAsset>();
    std::shared_ptr<game::PaintingPictureAsset> pictures =
        std::make_shared<game::PaintingPictureAsset>();

    Catalogue& Modes(std::vector<game::ModeType> list) {
        for (auto m : list) {
            game::ModeContent c;
            c.modeType = m;
            modes->ListModes.push_back(c);
        }
        return *this;
    }
};

// The stored JSON text under `key` (Base64 decoded); "<none>" when nothing is stored.
inline std::string Stored(const std::string& key) {
    auto& prefs = game::DataManager::Prefs();
    if (!prefs.HasKey(key)) return "<none>";
    return engine::Base64::DecodeToString(prefs.GetString(key)).value_or("<bad>");
}

// Builds the home scene; the manager starts its blocks when the scope closes.
class Home {
  public:
    explicit Home(const Catalogue& cat) {
        game::GamePrefs::OpenInMemory();
        Build(cat);
    }
    ~Home() {
        game::DataLevel::SetLevelCountSource(nullptr);
        game::GamePrefs::Close();
    }
    // A later run on the same store: the scene is built again and the blocks load what is stored.
    void Restart(const Catalogue& cat) {
        engine::Destroy(root);
        engine.Frame(0.02f);
        Build(cat);
    }

    engine::Engine engine;
    engine::GameObject* root = nullptr;
    game::DataManager* manager = nullptr;
    game::DataLevel* level = nullptr;
    game::DataUser* user = nullptr;

  private:
    void Build(const Catalogue& cat) {
        engine::ConstructionScope scope;
        root = engine::GameObject::Create("DataManager");
        manager = root->AddComponent<game::DataManager>();
        manager->assetsList = {cat.modes, cat.skins, cat.pictures};
        level = engine::GameObject::Create("DataLevel", root->transform())
                    ->AddComponent<game::DataLevel>();
        user = engine::GameObject::Create("DataUser", root->transform())
                   ->AddComponent<game::DataUser>();
        manager->gameDatasList.push_back(level);
        manager->gameDatasList.push_back(user);
    }
};

}  // namespace progresstest
