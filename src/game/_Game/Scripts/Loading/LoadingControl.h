#pragma once
// LoadingControl: the loading screen of the first scene. When it starts it loads "Home_New" in
// the background with activation held back, waits until that load is done (progress 0.9), lets
// the pencil draw the loading line along the curve while it waits `loadingDuration` seconds
// (the remote "time_load_startapp"), offers the app-open ad and, once the ad step calls back,
// clears AppOpenAdManager::isStart and lets the home scene replace this one.
//
// The line advances in the fixed step (so its speed does not depend on the frame rate) and never
// passes the end of the curve; the scene switch does not wait for it. There is no time-out.
//
// Fields are set by the scene that builds it; tfPencil, spline and lineRenderer may be missing
// (logged), the screen then only waits.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Routine.h"
#include "game/_Game/Scripts/Lib/SplineComponent.h"

namespace engine {
class Transform;
}

namespace game {

class LoadingControl : public engine::Component {
  public:
    static constexpr const char* kHomeScene = "Home_New";
    static constexpr float kFirstWait = 0.1f;
    static constexpr float kLineRadius = 0.1f;
    static constexpr float kPointSpacing = 0.2f;

    float loadingDuration = 0;
    engine::Ref<engine::Transform> tfPencil;
    engine::Ref<SplineComponent> spline;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Prefab prefabPoint;
    float speed = 1.f;
    std::shared_ptr<engine::AsyncOperation> async;
    engine::LineProperties prop;
    float _length = 0;
    bool StartLoading = false;
    float t = 0;
    engine::Vec3 firstPoint{};

    void Start() override;
    void FixedUpdate() override;

    // Starts the loading routine for scene `id` with minimum time `time` seconds.
    void LoadScene(const std::string& id, float time);
    // Tool: marker copies of prefabPoint every 0.2 units along the curve.
    void GenPoints();

  private:
    engine::Routine Loading(std::string id, float time);
};

}  // namespace game
