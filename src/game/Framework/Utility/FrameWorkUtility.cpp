/*
 * Switches canvas groups, tints renderers, logs exceptions and sets layers, each call acting only
 * on what it is given.
 */
#include "game/Framework/Utility/FrameWorkUtility.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace game {

void FrameWorkUtility::SetActive(engine::CanvasGroup* group, bool isActive, float fadeTime) {
    if (!group) return;
    // A fade still running would go on writing alpha over the value set below.
    engine::Tweens::Kill(group);
    const float target = isActive ? 1.f : 0.f;
    // Touches switch before the fade ends, so a group fading out no longer takes them.
    group->blocksRaycasts = isActive;
    if (fadeTime <= 0) {
        group->alpha = target;
        return;
    }
    engine::Tweens::ToOn<float, engine::CanvasGroup>(
        group, [](engine::CanvasGroup* g) { return g->alpha; },
        [](engine::CanvasGroup* g, float a) { g->alpha = a; }, target, fadeTime);
}

void FrameWorkUtility::SetColor(engine::Renderer* renderer, engine::Color color) {
    if (!renderer) return;
    engine::MaterialPropertyBlock block;
    // The block is read, changed and put back, so the other properties in it are kept.
    renderer->GetPropertyBlock(block);
    block.SetColor("_Color", color);
    renderer->SetPropertyBlock(block);
}

void FrameWorkUtility::Log(const std::exception& excep) {
    engine::Log::Error(std::string("[Exception]") + excep.what());
}

void FrameWorkUtility::SetLayerRecursively(engine::GameObject* obj, int layer) {
    if (!obj) return;
    obj->set_layer(layer);
    for (engine::Transform* child : obj->transform()->children())
        SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace game
