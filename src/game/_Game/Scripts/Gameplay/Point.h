#pragma once
// The component of the guide-dot template, so that a path's dots go back to the pool.
#include "game/Framework/Pool/PoolElement.h"

namespace game {

class Point : public PoolElement {};

}  // namespace game
