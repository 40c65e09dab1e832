#pragma once
// The engine: owns every GameObject, the scenes, the routine scheduler, the tween manager and
// the clock, and runs the frame loop:
//   input -> pending Starts -> fixed steps (0.02 s) -> Update -> routines -> tweens ->
//   LateUpdate -> end-of-frame routines -> destroy queue -> scene switch -> render hooks.
// Exactly one Engine exists at a time (the app or a test fixture creates it); Instance()
// asserts when there is none.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Worker.h"

namespace engine {

class GameObject;
class Component;
class TweenManager;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool Exists();

    // One frame of `dt` seconds of real time (game time advances by dt * timeScale).
    void Frame(float dt);
    // Runs `frames` frames of `dt`.
    void Run(int frames, float dt = 1.f / 60.f);
    // Runs frames of `dt` until `seconds` of real time have passed.
    void RunFor(float seconds, float dt = 1.f / 60.f);
    // Runs until `pred` is true or `maxSeconds` of real time pass; returns pred().
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.f / 60.f);

    // Application lifecycle, delivered to every component of active objects.
    void SetApplicationPaused(bool paused);
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    bool isQuitting() const { return quitting_; }

    using Hook = std::function<void()>;
    int AddInputHook(Hook h);   // start of frame (the app feeds input here)
    int AddRenderHook(Hook h);  // end of frame
    int AddQuitHook(Hook h);    // after OnApplicationQuit went out
    void RemoveHook(int id);

    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    // The background thread for work off the main thread (see Worker.h).
    Worker& worker() { return worker_; }
    Scene* activeScene() const { return activeScene_; }
    Scene* persistentScene() const { return persistent_.get(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The components of each type looked for, in the order of objects() (see ComponentIndex).
    ComponentIndex& componentIndex() { return componentIndex_; }

    // Used by GameObject / SceneManager / templates.
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    void ScheduleDestroy(GameObject* go);
    void ScheduleDestroy(Component* c);
    void DestroyNow(GameObject* go);
    bool ActivationDeferred() const { return deferDepth_ > 0; }
    void BeginDeferActivation() { ++deferDepth_; }
    void EndDeferActivation();
    void NoteDeferred(GameObject* go);
    std::map<std::string, SceneBuilder>& sceneBuilders() { return sceneBuilders_; }
    std::map<std::string, Prefab>& templates() { return templates_; }
    std::shared_ptr<AsyncOperation> RequestSceneLoad(const std::string& name, bool async);

  private:
    void RunStarts();
    void ForEachComponent(const std::function<void(Component*)>& fn, bool requireStarted);
    void CommitDestroys();
    void ProcessSceneLoads();
    void SwitchScene(const std::string& name);
    void DestroyObjectTree(GameObject* go);
    // Stops the component's routines and tweens and runs OnDisable/OnDestroy once.
    void RetireComponent(Component* c);
    void CallHooks(std::vector<std::pair<int, Hook>>& hooks);

    std::vector<std::unique_ptr<GameObject>> objects_;
    ComponentIndex componentIndex_{objects_};
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> componentDestroyQueue_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> activeSceneOwned_;
    Scene* activeScene_ = nullptr;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    Worker worker_;
    std::map<std::string, SceneBuilder> sceneBuilders_;
    std::map<std::string, Prefab> templates_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;
    std::vector<ObjectId> deferred_;
    std::vector<std::pair<int, Hook>> inputHooks_, renderHooks_, quitHooks_;
    int nextHookId_ = 1;
    int deferDepth_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool paused_ = false;
};

}  // namespace engine
