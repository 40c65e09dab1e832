/*
 * Polls for the platform services from a coroutine and starts remote configuration once they
 * answer as available. Awake settles which object holds the role, Start lets only that one poll,
 * and each reply comes back through the dispatcher to OnChecked. The flag set there is what ends
 * the loop early, so the polling and the replies are linked only by that state.
 */
#include "game/services/analytics/FirebaseManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {

void FirebaseManager::Awake() {
    // the first manager to wake keeps the role; none yet is the usual case
    if (FirebaseManager* other = instance.Get(); other && other != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void FirebaseManager::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the handle that belongs to the first
    // manager.
    if (instance.Get() == this) instance.Reset();
}

void FirebaseManager::Start() {
    if (instance.Get() == this) StartRoutine(CheckRoutine());
}

engine::Routine FirebaseManager::CheckRoutine() {
    while (!isInitialized && time < maxTime) {
        // Counted before the platform test, so rounds without a platform use up the budget too:
        // from 0 with maxTime 60, the loop runs at most 60 rounds.
        time += 1;
        if (engine::Platform::Exists()) {
            engine::Ref<FirebaseManager> self(this);
            auto& platform = engine::Platform::Get();
            platform.remoteConfig().CheckPlatformServices(
                [self, &platform](engine::PlatformServicesStatus status) {
                    platform.dispatcher().Enqueue([self, status] {
                        // the manager may be gone before the platform's reply is delivered
                        if (FirebaseManager* m = self.Get()) m->OnChecked(status);
                    });
                });
        }
        co_await engine::WaitForSeconds(callRate);
    }
}

void FirebaseManager::OnChecked(engine::PlatformServicesStatus status) {
    dependencyStatus = status;
    if (status != engine::PlatformServicesStatus::Available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: " +
                           std::string(engine::PlatformServicesStatusName(status)));
        return;
    }
    engine::Log::Error("Firebase is ready");
    isInitialized = true;
    // without the remote settings component the built-in default applies
    if (RemoteConfigControl* rc = RemoteConfigControl::instance.Get()) rc->InitializeFirebase();
}

}  // namespace game
