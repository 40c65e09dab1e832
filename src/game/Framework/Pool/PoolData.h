#pragma once
// One row of the pool catalogue: which object template is spawned for a PoolType.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/Framework/Pool/PoolType.h"

namespace game {

struct PoolData {
    PoolType poolType = PoolType::Piece;
    // The template, known by name. Its factory may be registered after the catalogue is read;
    // the pool manager then finds it by name when it spawns.
    engine::Prefab prefab;

    // What the catalogue says about how the template looks, for the code that builds and
    // registers it; the pool itself never reads these.
    std::string sprite;              // picture the template shows ("" when none)
    float timeLife = 0;              // AutoDespawn life in seconds; 0 = the component's own default
    std::vector<std::string> texts;  // praise words of a text effect
};

}  // namespace game
