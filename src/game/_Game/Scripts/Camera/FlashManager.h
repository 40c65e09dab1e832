#pragma once
// A scene singleton with no behaviour of its own; scenes may hang flash effects on its object.
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class FlashManager : public MonoSingleton<FlashManager> {};

}  // namespace game
