#pragma once
// A pooled object that gives itself back `timeLife` seconds (real time) after every spawn.
#include "game/Framework/Pool/PoolElement.h"

namespace game {

class AutoDespawn : public PoolElement {
  public:
    float timeLife = 0.2f;

    void OnEnable() override { DespawnSelf(timeLife); }
};

}  // namespace game
