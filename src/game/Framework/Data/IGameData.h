#pragma once
// The interface of a persisted data block. DataManager drives it at start-up (LoadData, then
// NewData when HasData is false, else UpdateData when HasUpdateData, then Initiate) and on pause
// and quit (SaveData).
#include <string>

#include "engine/routine/Routine.h"

namespace game {

class IGameData {
  public:
    virtual ~IGameData() = default;
    virtual void Initiate() = 0;
    virtual void NewData() = 0;
    virtual void UpdateData() = 0;
    virtual void Delete() = 0;
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
    virtual bool HasData() = 0;
    virtual bool HasUpdateData() = 0;
    virtual engine::Routine ProcessData() = 0;
    virtual std::string GetName() = 0;
};

}  // namespace game
