#pragma once
// A loaded user profile (DataManager + DataUser on an in-memory preference store), for tests
// of code that reads the sound and music switches.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"

namespace gametest {

inline game::DataUser* MakeProfile() {
    game::GamePrefs::OpenInMemory();
    engine::ConstructionScope scope;
    auto* go = engine::GameObject::Create("DataManager");
    auto* manager = go->AddComponent<game::DataManager>();
    auto* user =
        engine::GameObject::Create("DataUser", go->transform())->AddComponent<game::DataUser>();
    manager->gameDatasList.push_back(user);
    return user;
}

}  // namespace gametest
