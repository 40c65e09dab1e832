#pragma once
// LitmitFps: when created, switches vertical sync off, asks for `targetFrameRate` frames per
// second and turns multi-touch off, so one finger drives the game.
#include "engine/core/Component.h"

namespace game {

class LitmitFps : public engine::Component {
  public:
    int targetFrameRate = 60;
    void Awake() override;
};

}  // namespace game
