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
    engine::WaitUntil audioPresent([] { return AudioManager::Instance() != nullptr; });
    co_await audioPresent;  // a named awaitable: see LoadingControl on g++ 12 temporaries
    AudioManager::Instance()->OnInit();
    engine::Log::SetConsoleEnabled(true);
    isMasterReady = true;
}

}  // namespace game
