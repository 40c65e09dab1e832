#include "game/Framework/Manager/Master.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Framework/Audio/AudioManager.h"

namespace game {

void Master::Initiate() {
    MonoSingleton<Master>::Initiate();
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(StartUp());
}

engine::Routine Master::StartUp() {
    isMasterLoaded = false;
    isMasterReady = false;
    // Reading Instance finds or creates the manager, so this ends at its first test.
    co_await engine::WaitUntil([] { return AudioManager::Instance() != nullptr; });
    AudioManager::Instance()->OnInit();
    engine::Log::SetConsoleEnabled(true);
    isMasterReady = true;
}

}  // namespace game
