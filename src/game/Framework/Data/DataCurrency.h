#pragma once
// DataCurrency: the currency wallet block, stored under "DataCurrency". Credit and Debit change
// the amounts in memory only; they reach disk with the next SaveAllData (pause, quit).
#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "game/Framework/Data/CurrencySave.h"
#include "game/Framework/Data/CurrencyType.h"
#include "game/Framework/Data/GameData.h"

namespace game {

class DataCurrency : public GameData {
  public:
    // Raised after every change of an amount: (type, new amount, hasEffect).
    engine::Event<CurrencyType, int, bool> OnValueChange;

    // The payload; empty until loaded or created.
    const std::optional<CurrencySave>& DataSave() const { return saveData; }

    // Adds `value` (nothing when it is 0), growing the list with zeros up to the type's index.
    void Credit(CurrencyType type, int value, bool hasEffect, const std::string& source);
    // Takes `value` away when Enough; false (and nothing changes) otherwise.
    bool Debit(CurrencyType type, int value, bool hasEffect, const std::string& reason);
    bool Enough(CurrencyType type, int value) const;
    bool Enough(uint8_t typeId, int value) const;
    // The amount of `type`; 0 when the list does not reach it.
    int GetCurrency(CurrencyType type) const;

    // Payload = {"dataList":[0]}, then SaveData().
    void NewData() override;
    void SaveData() override;
    void LoadData() override;
    // True when the payload exists and its list is not empty.
    bool HasData() override;

  private:
    std::optional<CurrencySave> saveData;
};

}  // namespace game
