#pragma once
// Master: the boot component of the loading scene. Its Initiate marks its object to survive
// scene loads and starts the start-up routine: wait for the audio manager, initialise it,
// switch the engine's console log on, then isMasterReady = true. Nothing else waits on it.
#include "engine/routine/Routine.h"
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class Master : public MonoSingleton<Master> {
  public:
    bool isMasterLoaded = false;
    bool isMasterReady = false;

    void Initiate() override;

  private:
    engine::Routine StartUp();
};

}  // namespace game
