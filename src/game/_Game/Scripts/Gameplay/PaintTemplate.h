#pragma once
// The blueprint's sprites of one colour region: the region's own sprites (tinted with the
// chosen colour), the pulsing highlight overlay (property block colour "_OverlayColor",
// pattern scale "_OverlayTex"), and the decorations shown once the region is coloured.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

struct PaintTemplate {
    std::vector<engine::Ref<engine::SpriteRenderer>> ListSprites;
    std::vector<engine::Ref<engine::SpriteRenderer>> ListDrawPattern;
    std::vector<engine::Ref<engine::Transform>> ListBonus;
};

}  // namespace game
