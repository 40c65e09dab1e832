#pragma once
// LevelBuild: a level's object tree built as a list of small steps (one stroke, one region...),
// so that a load can spread the build over frames instead of spending it in one. Each step
// names the pictures it loads; a step whose pictures the engine's worker is still rasterising
// is not run before they are ready, so a frame never waits for the worker.
//
// The steps run in the same order whether they run in one call (Finish, the template's build)
// or over many (Advance per frame), so both give the same tree. A hidden build keeps its root
// inactive until the caller activates it: nothing of a half-built level wakes, updates or
// draws.
//
// Ownership: until Release, the build owns its root object; destroying a build that has not
// been released destroys the root, so an abandoned build leaves no half level behind. Main
// thread only.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/SpriteLoader.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelBuild {
  public:
    struct Step {
        std::vector<engine::SvgRequest> pictures;  // what `run` loads through the sprite loader
        std::function<void()> run;
    };

    explicit LevelBuild(engine::GameObject* root);
    ~LevelBuild();
    LevelBuild(const LevelBuild&) = delete;
    LevelBuild& operator=(const LevelBuild&) = delete;

    void Add(Step step);

    // Runs steps in order until every step ran (true), until `budgetMs` of wall time has
    // passed since the call began, or until the next step's pictures are still being made on
    // the worker. At least one step runs when its pictures are ready. False also once the root
    // is gone (destroyed from outside): the build then never completes.
    bool Advance(double budgetMs);
    // Runs every step left now, waiting for the worker where a picture is not ready.
    void Finish();

    bool Done() const { return next_ == steps_.size() && root_.IsValid(); }
    size_t StepsRun() const { return next_; }
    size_t StepCount() const { return steps_.size(); }
    engine::GameObject* root() const { return root_.Get(); }
    // The root, no longer destroyed with the build.
    engine::GameObject* Release();

  private:
    bool Ready(const Step& step) const;

    engine::Ref<engine::GameObject> root_;
    bool released_ = false;
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace game
