#include "game/Framework/Audio/SoundSettings.h"

#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"

namespace game {
namespace {
// Never creates a DataManager: reading Instance() before the home scene would build an empty
// temporary one.
const DataUser* Profile() {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetData<DataUser>();
}
}  // namespace

bool SoundSettings::HasSound() {
    const DataUser* user = Profile();
    return user ? user->HasSound() : true;
}

bool SoundSettings::HasMusic() {
    const DataUser* user = Profile();
    return user ? user->HasMusic() : true;
}

}  // namespace game
