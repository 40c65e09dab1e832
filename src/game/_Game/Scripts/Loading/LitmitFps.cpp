/*
 * Applies application-wide frame pacing and touch settings once, in Awake, reading targetFrameRate
 * at that moment.
 */
#include "game/_Game/Scripts/Loading/LitmitFps.h"

#include "engine/core/Time.h"

namespace game {

void LitmitFps::Awake() {
    engine::Application::set_vSyncCount(0);
    engine::Application::set_targetFrameRate(targetFrameRate);
    engine::Application::set_multiTouchEnabled(false);
}

}  // namespace game
