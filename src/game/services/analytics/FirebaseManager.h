#pragma once
// FirebaseManager: brings the analytics and configuration services up at start. It checks
// once a second (game time) whether the platform services are available, at most `maxTime`
// times, and when a check succeeds hands over to RemoteConfigControl::InitializeFirebase.
// Check completions are queued to the main thread.
//
// Lifetime: the first one created is `instance` and survives scene loads; a later one
// destroys its own object.
#include "engine/core/Component.h"
#include "engine/platform/IRemoteConfig.h"

namespace game {

class FirebaseManager : public engine::Component {
  public:
    static inline engine::Ref<FirebaseManager> instance;

    engine::PlatformServicesStatus dependencyStatus =
        engine::PlatformServicesStatus::UnavailableOther;
    bool isInitialized = false;
    float callRate = 1.f;
    float maxTime = 60.f;
    float time = 0.f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine CheckRoutine();
    void OnChecked(engine::PlatformServicesStatus status);
};

}  // namespace game
