/*
 * Keeps the help switches in memory and stores them through DataManager under GetName(). Each
 * setter changes dataSave, saves, and only then raises OnChanged, so listeners see the new value
 * already handed to storage. Other code reads the switches through Settings(), which works with or
 * without a live block.
 */
#include "game/Framework/Data/DataAccessibility.h"

#include "game/Framework/Data/DataManager.h"

namespace game {

void DataAccessibility::NewData() {
    // Nothing is stored until a switch is touched (see the header).
    dataSave = AccessibilitySave{};
}

void DataAccessibility::SaveData() {
    DataManager::SaveData(GetName(), dataSave);
}

void DataAccessibility::LoadData() {
    dataSave = DataManager::LoadData<AccessibilitySave>(GetName()).value_or(AccessibilitySave{});
}

// Saves and raises the event even when the value is unchanged.
void DataAccessibility::SetLeftHanded(bool isOn) {
    dataSave.isLeftHanded = isOn;
    SaveData();
    OnChanged.Invoke();
}

void DataAccessibility::SetColorSymbols(bool isOn) {
    dataSave.isColorSymbols = isOn;
    SaveData();
    OnChanged.Invoke();
}

void DataAccessibility::SetZoom(bool isOn) {
    dataSave.isZoom = isOn;
    SaveData();
    OnChanged.Invoke();
}

DataAccessibility* DataAccessibility::Current() {
    // HasInstance comes first because Instance() would create a DataManager where there is none.
    return DataManager::HasInstance() ? DataManager::Instance()->GetData<DataAccessibility>()
                                      : nullptr;
}

AccessibilitySave DataAccessibility::Settings() {
    const DataAccessibility* block = Current();
    return block ? block->DataSave() : AccessibilitySave{};
}

}  // namespace game
