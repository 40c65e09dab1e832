/*
 * Climbs from a graphic's object through its ancestors to work out how far the CanvasGroups fade
 * it and whether it stops a pointer ray. Both walks end at an enabled group with
 * ignoreParentGroups, so groups on objects above that one have no effect.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

float Graphic::GroupAlpha() const {
    float a = 1.f;
    for (const GameObject* g = gameObject(); g; g = g->Parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            a *= cg->alpha;
            if (cg->ignoreParentGroups) return a;
        }
    }
    return a;
}

bool Graphic::IsRaycastable() const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    for (const GameObject* g = gameObject(); g; g = g->Parent()) {
        bool stop = false;
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!cg->blocksRaycasts) return false;
            // The climb stops only after the other groups on this object were checked, so one of
            // them can still refuse the ray.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    // A group faded out completely is treated as gone: it neither shows nor catches touches.
    return GroupAlpha() > 0.001f;
}

}  // namespace engine
