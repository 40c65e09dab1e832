#pragma once
// DataLevelResume: the in-level progress block, stored under "DataLevelResume" in the same
// stored format as every block. The level stores a fresh payload after every command of its
// undo stack (a stroke finished, a colour picked, a region confirmed, an undo) and when the
// finger leaves a region being rubbed; the next start resumes the level from it when it
// matches the level that opens (LevelResume).
//
// Unlike the other blocks there is no first-run payload: no key means nothing to resume, and
// only Clear removes the key. Lifetime: a component of the home scene, listed in
// DataManager::gameDatasList.
#include <optional>
#include <string>

#include "game/Framework/Data/GameData.h"
#include "game/Framework/Data/LevelResumeSave.h"

namespace game {

class DataLevelResume : public GameData {
  public:
    const std::optional<LevelResumeSave>& Payload() const { return saveData; }

    // Replaces the payload and stores it at once; false when it could not be stored.
    bool Store(LevelResumeSave payload);
    // Nothing to resume any more: the payload goes and the key is removed (committed).
    void Clear();
    // The stored value does not fit the content: its text moves to the backup key, like an
    // unreadable value, and the payload goes.
    void SetAside(const std::string& reason);

    // Nothing stored: nothing to create.
    void NewData() override {}
    void SaveData() override;
    void LoadData() override;

  private:
    std::optional<LevelResumeSave> saveData;
};

}  // namespace game
