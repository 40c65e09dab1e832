#pragma once
// Grade of a finished level, worst to best. The values are stable (screens and analytics
// store them as numbers).
#include <string>

namespace game {

enum class LevelPoint : int { C = 0, B = 1, A = 2, APlus = 3 };

// "C", "B", "A", "APlus".
std::string ToString(LevelPoint point);

}  // namespace game
