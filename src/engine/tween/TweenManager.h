#pragma once
// Drives every live tween once per frame, scaled or on real time as each tween asks.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
  public:
    void Add(const TweenPtr& t) { tweens_.push_back(t); }
    void Update(float scaledDt, float realDt);
    // Kills every tween whose target is `target`; returns how many.
    int Kill(ObjectId target, bool complete = false);
    int KillById(int id, bool complete = false);
    void KillAll();
    bool IsTweening(ObjectId target) const;
    size_t ActiveCount() const;

  private:
    std::vector<TweenPtr> tweens_;
};

}  // namespace engine
