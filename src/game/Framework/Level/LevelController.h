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
// Loads of levels made by the level template are spread over frames: the level is built in
// small steps (LevelBuild) under an inactive root while the preview plays, a few milliseconds
// per frame, a step waiting a frame when the worker has not finished its pictures; it is
// handed out by the scene pool, kept inactive and given to `level` when complete (and shown
// then if EnableCurrentLevel asked for it meanwhile, as the in-game screen does when it shows). The
// screen gets the level's data at the load and its picture as soon as the build has made it. A
// preview that ends before the build does finishes it there and then (waiting for the worker),
// so the level starts on time. Loading again or destroying the level mid-build destroys the
// half-built one. The destroyed level's pictures are freed in the load's frame, before the next
// level takes its own (their pages go back to the system on the worker); its pen's are kept until
// the next level has started (it is usually the same pen).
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
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/Framework/Level/LevelAsset.h"
#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/ModeType.h"
#include "game/_Game/Scripts/Gameplay/LevelBuild.h"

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

    // Main-thread time a load's build may take per frame (kBuildSliceMs; 0: one step).
    double buildSliceMs = kBuildSliceMs;

    void Initiate() override;
    void Start() override;
    void OnDestroy() override;

    void OnLevelLoad(int levelId, ModeType modeType);
    // Starts rasterising the pictures of that level on the engine's worker, so that its load
    // later finds them made (LevelTemplateBuilder::Prefetch). Nothing visible changes.
    void PrefetchLevel(int levelId, ModeType modeType);
    // The loaded level; nullptr while a load is still building it.
    Level* GetCurrentLevel() const { return level.Get(); }
    // The level of the last load: the loaded level, or the object its build is still making
    // (hidden; only its identity is of use: it becomes the loaded level when complete).
    Level* GetLoadedOrBuildingLevel() const {
        return level.IsValid() ? level.Get() : pending_.Get();
    }
    // A load is still building its level.
    bool IsBuilding() const { return building_ != nullptr; }
    // A level is loaded or being built.
    bool IsExistLevel() const { return level.IsValid() || building_ != nullptr; }
    // A load is still building its level, or a destroyed level's pen pictures wait to be freed.
    bool IsLoadPending() const;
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

    // Main-thread time a load's build may take per frame.
    static constexpr double kBuildSliceMs = 2.0;
    // A destroyed level's pen pictures are freed at the latest this long (real time) after it
    // went, when no level starts meanwhile.
    static constexpr float kKeepRetiredSeconds = 3.f;

  private:
    engine::Routine WaitForScreenAndSubscribe();
    engine::Routine BuildOverFrames();
    engine::Routine ReleaseRetiredSprites();
    void OnShowReviewDone();
    void CompleteBuild();
    // Takes a spawned level object as the loaded level (kept inactive until the preview ends);
    // nullptr (logged, object destroyed) when it carries no Level.
    Level* TakeSpawned(engine::Transform* spawnedAt, const std::string& templateName);
    void RetireSprites(engine::GameObject* root);

    LevelData _levelData;
    engine::Subscription reviewListener_;
    // The level PrefetchLevel asked for last, until a load takes it.
    std::shared_ptr<const LevelDefinition> prefetched_;
    // The level being built by the current load, and its Level until it is complete.
    std::unique_ptr<LevelBuild> building_;
    engine::Ref<Level> pending_;
    engine::RoutineHandle buildRoutine_;
    engine::Prefab buildTemplate_;
    bool pictureShown_ = false;
    // What EnableCurrentLevel last asked for while the build ran.
    bool enableWhenBuilt_ = false;
    // From a load until the preview has ended (or the level was destroyed).
    bool awaitingStart_ = false;
    // The pen pictures of a destroyed level, until ReleaseRetiredSprites frees them.
    std::vector<engine::SpritePtr> retiredPenSprites_;
    engine::RoutineHandle releaseRoutine_;
    // Pictures made by reviewSpriteLoader, by level file.
    mutable std::map<std::string, engine::SpritePtr> loadedReviews_;
};

}  // namespace game
