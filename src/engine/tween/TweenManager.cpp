/*
 * Steps, finds and kills registered tweens through one shared list. Tweens with inSequence_ set
 * are passed over by the update and dropped from the list after it. Kills loop over a copy, so
 * changes made to the list during a kill leave the loop's iterators valid.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

void TweenManager::Update(float scaledDt, float realDt) {
    // Tweens created during this pass start on the next frame.
    size_t n = tweens_.size();
    // The size is read again on each turn because a KillAll from inside a step empties the list.
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        TweenPtr t = tweens_[i];  // copy: a callback may kill and erase others
        if (!t->IsActive() || t->inSequence_) continue;
        t->Advance(t->ignoreTimeScale() ? realDt : scaledDt);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->inSequence_; });
}

int TweenManager::Kill(ObjectId target, bool complete) {
    int n = 0;
    auto copy = tweens_;
    for (auto& t : copy)
        if (t->IsActive() && !t->inSequence_ && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::KillById(int id, bool complete) {
    int n = 0;
    auto copy = tweens_;
    for (auto& t : copy)
        if (t->IsActive() && t->id() == id) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

void TweenManager::KillAll() {
    // Moving the list out first lets a tween added during the kills land in the fresh list and
    // survive.
    auto copy = std::move(tweens_);
    tweens_.clear();
    for (auto& t : copy) t->Kill(false);
}

bool TweenManager::IsTweening(ObjectId target) const {
    for (auto& t : tweens_)
        if (t->IsActive() && !t->inSequence_ && t->target() == target) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](auto& t) { return t->IsActive() && !t->inSequence_; }));
}

}  // namespace engine
