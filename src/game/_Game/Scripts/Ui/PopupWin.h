#pragma once
// PopupWin: a small win popup with a next button. Nothing in the game shows it; its handler
// closes it, hides the in-game screen and shows the home screen ("ScreenHome", which the UI
// manager logs as invalid while no such screen is registered).
// Lifetime: a popup of the home scene. Main thread only.
#include "game/Framework/UI/PopupBase.h"

namespace game {

class PopupWin : public PopupBase {
  public:
    void OnBtnNextClick();
};

}  // namespace game
