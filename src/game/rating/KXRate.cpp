/*
 * Copies the rating panel prefab under the canvas, finds the manager inside the copy and shows it.
 * Each call makes another panel, because no earlier one is looked for or reused.
 */
#include "game/rating/KXRate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/rating/RateManager.h"

namespace game {

KX::Rate::RateManager* KXRate::CallRatePopup() {
    engine::GameObject* panel =
        ratePrefab ? engine::Instantiate(ratePrefab, canvasTrans.Get()) : nullptr;
    if (!panel) {
        engine::Log::Error("KXRate: the rating panel template is missing");
        return nullptr;
    }
    auto* manager = panel->GetComponentInChildren<KX::Rate::RateManager>(true);
    if (!manager) {
        engine::Log::Error("KXRate: the rating panel template has no RateManager");
        return nullptr;
    }
    manager->ShowPopup();
    return manager;
}

}  // namespace game
