/*
 * Tells whether the pointer is over the interface: the overload without arguments casts at the
 * mouse position and passes the result to the overload that checks layers.
 */
#include "game/_Game/Scripts/Gameplay/InputExtension.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace game {

std::vector<engine::GameObject*> InputExtension::GetEventSystemRaycastResults() {
    std::vector<engine::GameObject*> results;
    const engine::Vec3 p = engine::Input::mousePosition();
    // RaycastAt gives one object or null, so the list holds one entry at most.
    if (engine::GameObject* hit = engine::EventSystem::RaycastAt({p.x, p.y}))
        results.push_back(hit);
    return results;
}

bool InputExtension::IsPointerOverUIElement(const std::vector<engine::GameObject*>& results) {
    for (engine::GameObject* go : results)
        if (go && go->layer() == engine::kUILayer) return true;
    return false;
}

bool InputExtension::IsPointerOverUIElement() {
    return IsPointerOverUIElement(GetEventSystemRaycastResults());
}

}  // namespace game
