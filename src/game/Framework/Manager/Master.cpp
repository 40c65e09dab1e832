#include "game/Framework/Manager/Master.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#if __has_include("game/Framework/Audio/AudioManager.h")
#include "game/Framework/Audio/AudioManager.h"
#define COLORGAME_HAS_AUDIO_MANAGER 1
#endif

namespace game {

void Master::Initiate() {
    MonoSingleton<Master>::Initiate();
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(StartUp());
}

engine::Routine Master::StartUp() {
    isMasterLoaded = false;
    isMasterReady = false;
#ifdef COLORGAME_HAS_AUDIO_MANAGER
    // Reading Instance finds or creates the manager, so this ends at its first test.
    co_await engine::WaitUntil([] { return AudioManager::Instance() != nullptr; });
    AudioManager::Instance()->OnInit();
#else
    // The audio manager arrives with the audio module; keep the same one-frame wait.
    co_await engine::NextFrame{};
#endif
    engine::Log::SetConsoleEnabled(true);
    isMasterReady = true;
}

}  // namespace game
