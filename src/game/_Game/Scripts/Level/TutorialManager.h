#pragma once
// TutorialManager: the hook the in-game screen calls each time it shows its controls. The
// only tutorial of the game (painting) is started by the colouring phase itself, so the hook
// has nothing to start. Lifetime: a per-type singleton of the home scene.
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class TutorialManager : public MonoSingleton<TutorialManager> {
  public:
    void TriggerIfCanShowTutorial() {}
};

}  // namespace game
