#pragma once
// The pen skin's animation player: named clips on one track, played on the skin's "Body"
// child. It stands in for a skeletal animation component: each clip is a short procedural
// move of the body (a lean in the direction of travel, a slow bob when idle), so a skin
// needs no rig. Unknown names play nothing but are still reported as current.
//
// Lifetime: a component of the skin template, next to Pen; `body` is a child of the skin.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class PenAnimation : public engine::Component {
  public:
    engine::Ref<engine::Transform> body;

    // Replaces what plays on `track` (only track 0 exists); `loop` false plays it once.
    void SetAnimation(int track, const std::string& name, bool loop);
    const std::string& CurrentAnimation() const { return current_; }
    int PlayCount() const { return playCount_; }

    void Update() override;

  private:
    std::string current_;
    float time_ = 0;
    bool loop_ = false;
    int playCount_ = 0;
};

}  // namespace game
