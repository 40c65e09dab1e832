#pragma once
// A pooled effect made of particle systems that are tinted together.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/Framework/Pool/PoolElement.h"

namespace game {

class ColoredParticleSystem : public PoolElement {
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> splash_PSList;

    // Every listed system (in list order) starts its particles in the constant colour
    // `inputColor`; a random colour list it had is dropped. Gone systems are skipped.
    void SetColor(engine::Color inputColor);
};

}  // namespace game
