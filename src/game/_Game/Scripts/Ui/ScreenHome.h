#pragma once
// ScreenHome: a minimal home screen whose play button leads to the in-game screen. Nothing in
// the game opens it; PopupWin and PopupLose find "ScreenHome" registered.
#include "game/Framework/UI/ScreenBase.h"

namespace game {

class ScreenHome : public ScreenBase {
  public:
    void OnBtnPlayClick();
};

}  // namespace game
