/*
 * Supplies the defaults shared by data blocks; the store key is the object's runtime class name,
 * so renaming a block class changes its key.
 */
#include "game/Framework/Data/GameData.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/Framework/Data/DataManager.h"

namespace game {

bool GameData::HasData() {
    return DataManager::HasData(GetName());
}

engine::Routine GameData::ProcessData() {
    co_await engine::NextFrame{};
}

std::string GameData::GetName() {
    return engine::DemangledName(typeid(*this));
}

}  // namespace game
