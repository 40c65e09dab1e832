#pragma once
// ScreenIngameAlphabet: a screen with only the base behaviour; nothing in the game opens it.
#include "game/Framework/UI/ScreenBase.h"

namespace game {

class ScreenIngameAlphabet : public ScreenBase {};

}  // namespace game
