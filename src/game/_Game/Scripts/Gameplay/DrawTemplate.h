#pragma once
// The clean sprites of one traced stroke, faded in by the blueprint when the stroke is done.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

struct DrawTemplate {
    std::vector<engine::Ref<engine::Transform>> ListTemplates;
};

}  // namespace game
