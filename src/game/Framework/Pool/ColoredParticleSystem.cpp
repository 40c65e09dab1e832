#include "game/Framework/Pool/ColoredParticleSystem.h"

namespace game {

void ColoredParticleSystem::SetColor(engine::Color inputColor) {
    for (auto& ps : splash_PSList) {
        // parts go only with the effect itself
        if (engine::ParticleSystem* p = ps.Get()) {
            p->startColor = inputColor;
            p->randomColors.clear();
        }
    }
}

}  // namespace game
