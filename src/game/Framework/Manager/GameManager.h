#pragma once
// GameManager: knows the mode being played and turns requests (play a mode, next level,
// replay, open an album picture) into level loads through the level controller.
//
// Keeps two preference keys: "rainbown_lv" (mode RAINTBOW) and "huggy_lv" (mode HUGGY), one
// more than the highest level number loaded in that mode. Other modes have no key: reading
// gives 0 and writing does nothing.
//
// Lifetime: a component of the home scene (per-type singleton). Main thread only.
#include "engine/core/Object.h"
#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class LevelController;
class LevelPictureController;
struct PaintingPictureContent;

class GameManager : public MonoSingleton<GameManager> {
  public:
    ModeType currentMode = ModeType::RAINTBOW;
    // Scene references; when left empty the controllers' singletons are used.
    engine::Ref<LevelController> levelController;
    engine::Ref<LevelPictureController> PictureController;

    // Shows the in-game tap hint, sets the mode and loads its current level (the caller then
    // plays the preview).
    void Startgame(ModeType modeType);
    void LoadLevel(ModeType modeType);
    // Loads the current level of currentMode and keeps the mode's key up to date.
    void LoadCurrentLevel();
    void LoadLevel(int level);
    int GetLevelByMode(ModeType modeType) const;
    void SetLevelByMode(ModeType modeType, int level);
    // Advances the mode's progress (unless AdvanceLevel already did), then loads the level it
    // points at.
    void NextLevel();
    // Advances the mode's progress now; the next NextLevel() only loads the level. Lets the
    // completion commit the advance together with the pen and picture credit of the level
    // (inside one DataManager::CommitGroup), so that no kill between two commits can credit a
    // level that the next run plays again.
    void AdvanceLevel();
    void SaveCurrentDoneLevel();
    // Starts making the pictures of the level LoadCurrentLevel would load now, on the engine's
    // worker (LevelController::PrefetchLevel); nothing visible changes.
    void PrefetchCurrentLevel();
    ModeType GetCurrentMode() const { return currentMode; }
    // Deactivates the live level (its only caller passes false, whatever is passed).
    void SetActiveLevel(bool isActive);
    // Opens an album picture; the drawing level stays disabled until the album closes.
    void LoadPictureLevel(const PaintingPictureContent& content);
    // The same, once the picture's sprites are rasterised on the engine's worker
    // (LevelPictureController::LoadLevelWhenReady): what the album's items use.
    void LoadPictureLevelWhenReady(const PaintingPictureContent& content);
    // Starts that preparation on the tap (LevelPictureController::Prepare).
    void PreparePictureLevel(const PaintingPictureContent& content);
    // A picture waits for its preparation to open (LevelPictureController::IsOpening).
    bool IsOpeningPictureLevel() const;
    void DestroyCurrentLevel();
    // With a live level only re-enables it; without one loads the current level and plays
    // the in-game preview.
    void ReloadCurrentLevel();
    void EnableCurrentLevel(bool isEnable);

  private:
    LevelController* Controller() const;
    // AdvanceLevel ran and no level was loaded since.
    bool levelAdvanced_ = false;
    LevelPictureController* Pictures() const;
};

}  // namespace game
