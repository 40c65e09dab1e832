#pragma once
// DataLevel: the level-progress block, stored under "DataLevel". Remembers per mode which level
// is played next, how far the player has come, and which level numbers are cleared/unlocked.
// After the last level of a mode has been reached in order, each completion moves to a random
// other level, so a mode never runs out.
//
// Level counts come from the level controller (one LevelAsset per mode); this block does not
// own the level catalogue, so the count source is injected with SetLevelCountSource by whoever
// builds the game (tests set their own). Without one, every mode counts 0 levels (logged).
//
// Saving: NewData, UpdateCurrentLevel, UpdateLevel and UnlockLevel save at once (an unlock is
// usually paid for with a rewarded ad and must survive a crash); SetCurrentLevel and
// ClearCurrentLevel change memory only and reach disk with the next save of the block.
// Loading brings stored values into range, so that no later arithmetic can overflow and no
// level number below the first is shown: indexLevel 1..kMaxLevelNumber, currentLevel
// 0..kMaxLevelNumber (0 is entry 0 of the list, reached by the random choice), one record per
// mode (the first one counts). A value outside is read as 1, a second record is dropped, and
// the stored text is kept under the backup key (DataManager::KeepCopyOfPartlyRead).
// Lifetime: a component of the home scene, listed in DataManager::gameDatasList.
#include <functional>

#include "game/Framework/Data/GameData.h"
#include "game/Framework/Data/LevelSave.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class DataLevel : public GameData {
  public:
    using LevelCountSource = std::function<int(ModeType)>;
    static void SetLevelCountSource(LevelCountSource source);
    // Far beyond any player's progress, and far enough below INT_MAX that counting on from it
    // cannot overflow.
    static constexpr int kMaxLevelNumber = 1000000;
    // The count the source gives for `mode` (0, with an error log, without a source).
    static int LevelCount(ModeType mode);

    // The payload (property `LevelSave`).
    game::LevelSave& LevelSave() { return levelSave; }
    const game::LevelSave& LevelSave() const { return levelSave; }

    // One fresh record (index 1, current level 1) per mode of the ModeAsset, in catalogue
    // order; then saved.
    void NewData() override;
    void SaveData() override;
    void LoadData() override;

    // indexLevel of the mode; 1 when it has no record.
    int GetLevel(ModeType modeType) const;
    // currentLevel of the mode; 1 when it has no record.
    int GetCurrentLevel(ModeType modeType) const;
    // currentLevel = index (not saved); nothing without a record.
    void SetCurrentLevel(ModeType modeType, int index);
    // currentLevel = level, then save; nothing without a record.
    void UpdateCurrentLevel(ModeType modeType, int level);
    // Advances the mode after a completed level, then saves. A mode without a record gets a
    // fresh one and does not advance.
    void UpdateLevel(ModeType modeType);
    // A uniformly random level number in [0, count) other than currentLevel. With fewer than
    // two levels there is no other number to draw: 0 is returned at once (the only entry, or
    // the fallback entry of an empty list).
    int RandomLevel(int currentLevel, ModeType modeType) const;
    // Adds currentLevel to ClearedLevel unless present (not saved).
    void ClearCurrentLevel(ModeType modeType);
    bool IsLevelCleared(ModeType modeType, int index) const;
    bool IsLevelUnlocked(ModeType modeType, int index) const;
    // Adds index to UnlockedLevel unless present or the mode has no record; saves when added.
    void UnlockLevel(ModeType modeType, int index);

    // The record of the mode; nullptr when there is none.
    LevelData* FindRecord(ModeType modeType);
    const LevelData* FindRecord(ModeType modeType) const;

  private:
    game::LevelSave levelSave;
};

}  // namespace game
