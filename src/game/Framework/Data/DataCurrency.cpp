/*
 * Holds the wallet's amounts and announces each change through OnValueChange with the new balance,
 * not the difference. Credit and Debit change memory only; the amounts are stored when SaveData
 * runs.
 */
#include "game/Framework/Data/DataCurrency.h"

#include "game/Framework/Data/DataManager.h"

namespace game {

void DataCurrency::Credit(CurrencyType type, int value, bool hasEffect, const std::string&) {
    if (value == 0) return;
    if (!saveData) saveData.emplace();
    auto& list = saveData->dataList;
    // The type's number is the index, so the list must hold i + 1 entries. Crediting 50 Gold
    // (index 0) to an empty list makes it [0], then [50].
    const size_t i = static_cast<size_t>(type);
    while (list.size() < i + 1) list.push_back(0);
    list[i] += value;
    OnValueChange.Invoke(type, list[i], hasEffect);
}

bool DataCurrency::Debit(CurrencyType type, int value, bool hasEffect, const std::string&) {
    // A refused debit changes nothing and raises no event: with 30 held, 50 is refused, while 30
    // passes and leaves 0.
    if (!Enough(type, value)) return false;
    // Enough() may pass for value <= 0 on a list that does not reach the type yet.
    if (!saveData) saveData.emplace();
    auto& list = saveData->dataList;
    const size_t i = static_cast<size_t>(type);
    while (list.size() < i + 1) list.push_back(0);
    list[i] -= value;
    OnValueChange.Invoke(type, list[i], hasEffect);
    return true;
}

bool DataCurrency::Enough(CurrencyType type, int value) const {
    return value <= GetCurrency(type);
}

bool DataCurrency::Enough(uint8_t typeId, int value) const {
    return Enough(static_cast<CurrencyType>(typeId), value);
}

int DataCurrency::GetCurrency(CurrencyType type) const {
    const size_t i = static_cast<size_t>(type);
    // A currency with no entry yet reads as 0, and reading does not add one.
    if (!saveData || i >= saveData->dataList.size()) return 0;
    return saveData->dataList[i];
}

void DataCurrency::NewData() {
    // One entry of 0 for Gold, so HasData() is true for a new wallet although its balance is 0.
    saveData = CurrencySave{{0}};
    SaveData();
}

void DataCurrency::SaveData() {
    if (saveData) DataManager::SaveData(GetName(), *saveData);
}

void DataCurrency::LoadData() {
    // Replaces what is in memory; without a stored block saveData is empty, and SaveData then
    // writes nothing.
    saveData = DataManager::LoadData<CurrencySave>(GetName());
}

bool DataCurrency::HasData() {
    return saveData && !saveData->dataList.empty();
}

}  // namespace game
