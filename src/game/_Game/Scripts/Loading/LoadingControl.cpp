#include "game/_Game/Scripts/Loading/LoadingControl.h"

#include <cmath>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/common/RemoteConfigControl.h"

namespace game {
namespace {
// The remote setting's own default, for a scene built without the remote configuration.
constexpr float kDefaultLoadingDuration = 8.f;
}  // namespace

void LoadingControl::Start() {
    if (spline) {
        _length = spline->Length();
    } else {
        engine::Log::Error("LoadingControl: no spline set; the loading line is not drawn");
        _length = 0;
    }
    // without the remote settings component the built-in default applies
    if (RemoteConfigControl* rc = RemoteConfigControl::instance.Get()) {
        loadingDuration = static_cast<float>(rc->time_load_startapp);
    } else {
        engine::Log::Warning(
            "LoadingControl: no RemoteConfigControl in the scene; using the default 8 seconds");
        loadingDuration = kDefaultLoadingDuration;
    }
    prop = engine::LineProperties{};
    firstPoint = spline ? spline->PositionAt(0) : engine::Vec3{};
    LoadScene(kHomeScene, loadingDuration);
}

void LoadingControl::LoadScene(const std::string& id, float time) {
    StartRoutine(Loading(id, time));
}

engine::Routine LoadingControl::Loading(std::string id, float time) {
    co_await engine::WaitForSeconds(kFirstWait);
    async = engine::SceneManager::LoadSceneAsync(id);
    async->allowSceneActivation = false;
    // The engine reports exactly 0.9 once a held-back load has finished loading. The predicate
    // is a named local: g++ 12 may destroy a temporary with captures in a co_await twice.
    auto isLoaded = [op = async] { return op->progress() == 0.9f; };
    co_await engine::WaitUntil(isLoaded);
    StartLoading = true;
    co_await engine::WaitForSeconds(time);

    auto op = async;
    auto fired = std::make_shared<bool>(false);
    auto done = [op, fired] {
        if (*fired) return;  // an ad SDK may call back twice
        *fired = true;
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (AppOpenAdManager* ads = AppOpenAdManager::instance.Get()) ads->isStart = false;
        op->allowSceneActivation = true;
    };
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (AppOpenAdManager* ads = AppOpenAdManager::instance.Get()) {
        ads->ShowAdIfAvailable(done);
    } else {
        engine::Log::Warning("LoadingControl: no AppOpenAdManager; continuing without an ad");
        done();
    }
}

void LoadingControl::FixedUpdate() {
    if (!StartLoading) return;
    if (t >= _length) {
        StartLoading = false;
        return;
    }
    const float percent = spline->PercentAfter(0, t);
    const engine::Vec3 pos = spline->PositionAt(percent);
    prop.start = firstPoint;
    prop.end = pos;
    prop.radius = kLineRadius;
    if (engine::LineRenderer* line =
            engine::ExpectAlive(lineRenderer, "LoadingControl.lineRenderer")) {
        line->AddLine(prop, true, true);
        line->Apply();
    }
    firstPoint = pos;
    if (engine::Transform* pencil = engine::ExpectAlive(tfPencil, "LoadingControl.tfPencil"))
        pencil->set_position(pos);
    t += engine::Time::fixedDeltaTime() * speed;
}

void LoadingControl::GenPoints() {
    if (!spline || !prefabPoint) {
        engine::Log::Error("LoadingControl.GenPoints: needs a spline and prefabPoint");
        return;
    }
    const float length = spline->Length();
    if (length <= 0) return;
    const int count = static_cast<int>(std::ceil(length / kPointSpacing));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* point = engine::Instantiate(prefabPoint, spline->transform());
        if (!point) continue;
        point->transform()->set_position(spline->PositionAt(i * kPointSpacing / length));
    }
}

}  // namespace game
