#pragma once
// LevelController: owns the one live drawing level. A load destroys the previous level,
// spawns the new one from the object pool under tfLevelContainer, keeps it inactive and hands
// its picture and name to the in-game screen; the level is activated and started only when
// the in-game screen raises OnShowReviewDone at the end of its preview.
//
// Start order: the level data handed to Level::OnInit is set by the load itself
// (OnLevelLoad) and only by it. _levelData starts as (0, RAINTBOW, no sound) at construction,
// and the start routine does not reset it, so a load made by the UI manager's start in the
// same first frame — before or after this component's start — keeps its own data. The
// routine waits until the UI manager has registered the in-game screen and then subscribes
// once; the preview lasts 2 s, so the subscription is always in place before it ends.
//
// Also the count source of the level progress (DataLevel::SetLevelCountSource) while alive.
// Lifetime: a component of the home scene (per-type singleton). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/Framework/Level/LevelAsset.h"
#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class Level;
class ScreenInGame;

class LevelController : public MonoSingleton<LevelController> {
  public:
    struct LevelData {
        int Id = 0;  // level number within the mode
        ModeType Type = ModeType::RAINTBOW;
        AudioClipPtr Sound;  // played when the level ends
        void SetData(int id, ModeType type, AudioClipPtr sound) {
            Id = id;
            Type = type;
            Sound = std::move(sound);
        }
    };

    engine::Ref<Level> level;
    engine::Ref<engine::Transform> tfLevelContainer;
    // One catalogue per mode; the first entry of a mode is its catalogue.
    std::vector<std::shared_ptr<const LevelAsset>> levelAssets;

    void Initiate() override;
    void Start() override;
    void OnDestroy() override;

    void OnLevelLoad(int levelId, ModeType modeType);
    // Starts rasterising the pictures of that level on the engine's worker, so that its load
    // later finds them made (LevelTemplateBuilder::Prefetch). Nothing visible changes.
    void PrefetchLevel(int levelId, ModeType modeType);
    Level* GetCurrentLevel() const { return level.Get(); }
    bool IsExistLevel() const { return level.IsValid(); }
    void EnableCurrentLevel(bool isEnable);
    void SetActiveLevel(bool isActive);
    void DisableLevel();
    void DestroyCurrentLevel();
    void UpdatePen();
    // The mode's entry for the number (entry 0 past the end); nullptr without a catalogue.
    const LevelContent* GetLevelContent(int levelId, ModeType modeType) const;
    int GetCount(ModeType modeType) const;
    // The mode's levels; empty without a catalogue.
    const std::vector<LevelContent>& GetListLevel(ModeType modeType) const;
    // The finished picture of entry `index`; nullptr without a catalogue or when index is
    // at or past count - 1 (the last entry never shows in the collection).
    // Levels whose catalogue entry carries no picture get one from reviewSpriteLoader (set by
    // the scene: the level's file rendered at thumbnail size), made once per level.
    engine::SpritePtr GetSpriteCollection(ModeType modeType, int index) const;
    std::function<engine::SpritePtr(const LevelContent&)> reviewSpriteLoader;

    const LevelData& CurrentLevelData() const { return _levelData; }
    const LevelAsset* FindAsset(ModeType modeType) const;

  private:
    engine::Routine WaitForScreenAndSubscribe();
    void OnShowReviewDone();

    LevelData _levelData;
    engine::Subscription reviewListener_;
    // The level PrefetchLevel asked for last, until a load takes it.
    std::shared_ptr<const LevelDefinition> prefetched_;
    // Pictures made by reviewSpriteLoader, by level file.
    mutable std::map<std::string, engine::SpritePtr> loadedReviews_;
};

}  // namespace game
