#pragma once
// PopupLose: a small lose popup. Nothing in the game shows it. Home closes it, hides the
// in-game screen and shows the home screen ("ScreenHome"); replay only closes it.
// Lifetime: a popup of the home scene. Main thread only.
#include "game/Framework/UI/PopupBase.h"

namespace game {

class PopupLose : public PopupBase {
  public:
    void OnBtnHomeClick();
    void OnBtnReplayClick();
};

}  // namespace game
