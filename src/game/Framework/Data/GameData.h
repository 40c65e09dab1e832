#pragma once
// Base of the persisted data blocks (DataUser, DataLevel, DataCurrency): a scene component that
// keeps one payload record and stores it under GetName() through DataManager.
//
// A block kind overrides NewData (build the first-run payload and save it), SaveData
// (DataManager::SaveData(GetName(), payload)) and LoadData (payload =
// DataManager::LoadData<Payload>(GetName())). The other hooks keep the base behaviour below.
// Blocks live on objects of the home scene and are listed in DataManager::gameDatasList.
#include <string>

#include "engine/core/Component.h"
#include "game/Framework/Data/IGameData.h"

namespace game {

class GameData : public engine::Component, public IGameData {
  public:
    void Initiate() override {}
    void NewData() override {}
    void UpdateData() override {}
    void Delete() override {}
    void SaveData() override {}
    void LoadData() override {}
    // Whether the preference store has a value under GetName().
    bool HasData() override;
    bool HasUpdateData() override { return false; }
    // Waits one frame and ends.
    engine::Routine ProcessData() override;
    // The block's own class name ("DataUser", "DataLevel", "DataCurrency"): its store key.
    std::string GetName() override;
};

}  // namespace game
