#include "scenes/HomeScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataLevelResume.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Manager/LanguageManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "scenes/HomeUiBuilder.h"
#include "scenes/HomeWorld.h"
#include "scenes/ToastView.h"

namespace scenes {
namespace {
template <class T>
T* AddBlock(game::DataManager* manager, const char* name) {
    auto* go = engine::GameObject::Create(name, manager->transform());
    T* block = go->AddComponent<T>();
    manager->gameDatasList.push_back(block);
    return block;
}
}  // namespace

void BuildHomeScene(engine::Scene&, const BootContent& content) {
    // The loading scene's services bring it; a home scene built on its own brings its own.
    if (!engine::FindObjectOfType<game::LanguageManager>(true))
        engine::GameObject::Create("LanguageManager")->AddComponent<game::LanguageManager>();
    auto* managerObject = engine::GameObject::Create("DataManager");
    auto* manager = managerObject->AddComponent<game::DataManager>();
    // The assets go in before the manager wakes: first-run payloads read them.
    if (content.catalogue) {
        content.catalogue->RegisterWith(*manager);
    } else {
        engine::Log::Error("Home_New: no content catalogue; data blocks start without content");
    }
    if (content.audio) manager->assetsList.push_back(content.audio);
    AddBlock<game::DataUser>(manager, "DataUser");
    AddBlock<game::DataLevel>(manager, "DataLevel");
    AddBlock<game::DataCurrency>(manager, "DataCurrency");
    AddBlock<game::DataLevelResume>(manager, "DataLevelResume");
    AddBlock<game::DataAccessibility>(manager, "DataAccessibility");
    // The world first: the interface hands its capture camera to the camera manager.
    BuildHomeWorld(content);
    BuildHomeUi(content.catalogue);
    ToastView::Create();
}

}  // namespace scenes
