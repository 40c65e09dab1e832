#include "game/Framework/Data/DataLevelResume.h"

#include "game/Framework/Data/DataManager.h"

namespace game {

bool DataLevelResume::Store(LevelResumeSave payload) {
    saveData = std::move(payload);
    return DataManager::SaveData(GetName(), *saveData);
}

void DataLevelResume::Clear() {
    saveData.reset();
    auto& prefs = DataManager::Prefs();
    if (!prefs.HasKey(GetName())) return;
    prefs.DeleteKey(GetName());
    if (!prefs.Save())
        engine::Log::Error("DataLevelResume: the removal could not be committed yet");
}

void DataLevelResume::SetAside(const std::string& reason) {
    saveData.reset();
    if (DataManager::HasData(GetName())) DataManager::SetAsideUnreadable(GetName(), reason);
}

void DataLevelResume::SaveData() {
    // Only a place is stored; removing the key is Clear's alone, so that the pause and quit
    // hooks never drop a value that merely failed to load in full.
    if (saveData && !saveData->Empty()) DataManager::SaveData(GetName(), *saveData);
}

void DataLevelResume::LoadData() {
    saveData = DataManager::LoadData<LevelResumeSave>(GetName());
}

}  // namespace game
