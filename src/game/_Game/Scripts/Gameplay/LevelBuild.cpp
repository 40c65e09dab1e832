/*
 * Runs a level's steps from one index that only moves forward, so Advance and Finish can each
 * resume where the other stopped. Both check the root before every step, because steps build onto
 * it.
 */
#include "game/_Game/Scripts/Gameplay/LevelBuild.h"

#include <chrono>
#include <utility>

#include "engine/core/GameObject.h"

namespace game {

LevelBuild::LevelBuild(engine::GameObject* root) : root_(root) {}

LevelBuild::~LevelBuild() {
    if (!released_)
        if (engine::GameObject* root = root_.Get()) engine::Destroy(root);
}

void LevelBuild::Add(Step step) {
    steps_.push_back(std::move(step));
}

bool LevelBuild::Ready(const Step& step) const {
    for (const engine::SvgRequest& r : step.pictures)
        if (!engine::SpriteLoader::Ready(r)) return false;
    return true;
}

bool LevelBuild::Advance(double budgetMs) {
    const auto from = std::chrono::steady_clock::now();
    while (next_ < steps_.size()) {
        // a root destroyed from outside (its scene went) ends the build where it stands
        if (!root_.IsValid()) return false;
        if (!Ready(steps_[next_])) return false;
        steps_[next_++].run();
        const double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
                .count();
        // The time is checked after a step, so a budget of 0 still runs one. After the last step
        // the loop ends instead, and the call can return true.
        if (spent >= budgetMs && next_ < steps_.size()) return false;
    }
    return root_.IsValid();
}

void LevelBuild::Finish() {
    while (next_ < steps_.size() && root_.IsValid()) steps_[next_++].run();
}

engine::GameObject* LevelBuild::Release() {
    released_ = true;
    return root_.Get();
}

}  // namespace game
