/*
 * Shows and hides a level's template sprites and runs two kinds of tween on their renderers: a
 * single fade for a traced stroke and an endless pulse for a highlighted region's overlay. The
 * pulse keeps its state in the renderer's property block, read by OverlayAlpha and written by
 * SetOverlayAlpha. A fade or pulse is killed before its sprite is hidden or restarted, since it
 * would otherwise go on writing alpha. Indexes out of range and templates that are gone are
 * skipped.
 */
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void BlueprintController::OnInit() {
    for (auto& t : drawTemplates)
        for (auto& tf : t.ListTemplates)
            if (tf) tf->gameObject()->SetActive(false);
    for (auto& t : paintTemplates)
        for (auto& r : t.ListDrawPattern) {
            // parts go only with the level itself
            engine::SpriteRenderer* sr = r.Get();
            if (!sr) continue;
            engine::MaterialPropertyBlock block;
            // The current block is fetched first so that its other properties are written back
            // together with the new scale.
            sr->GetPropertyBlock(block);
            block.SetFloat("_OverlayTex_ST.x", tiling.x);
            block.SetFloat("_OverlayTex_ST.y", tiling.y);
            sr->SetPropertyBlock(block);
        }
}

void BlueprintController::SetEnableBlueprint(int index, bool isEnable) {
    if (index < 0 || index >= static_cast<int>(drawTemplates.size())) return;
    for (auto& tf : drawTemplates[index].ListTemplates) {
        // parts go only with the level itself
        engine::Transform* t = tf.Get();
        if (!t) continue;
        auto* sr = t->GetComponent<engine::SpriteRenderer>();
        if (!isEnable) {
            // A fade still running must not bring the sprite back after an undo.
            if (sr) engine::Tweens::Kill(sr);
            t->gameObject()->SetActive(false);
            continue;
        }
        // Without a renderer there is nothing to fade, so the object is not activated here, though
        // the undo branch above still hides it.
        if (!sr) continue;
        engine::Tweens::Kill(sr);
        // Alpha drops to 0 before the object becomes active; otherwise the sprite could show at
        // its old alpha before the fade starts.
        sr->set_color(sr->color().WithAlpha(0));
        t->gameObject()->SetActive(true);
        engine::Tweens::ToOn<float, engine::SpriteRenderer>(
            sr, [](engine::SpriteRenderer* s) { return s->color().a; },
            [](engine::SpriteRenderer* s, float a) { s->set_color(s->color().WithAlpha(a)); }, 1.f,
            1.f);
    }
}

float BlueprintController::OverlayAlpha(const engine::SpriteRenderer* r) {
    const auto& block = r->propertyBlock();
    return block.HasColor("_OverlayColor") ? block.GetColor("_OverlayColor").a : kOverlayBaseAlpha;
}

// Changes the alpha only: red, green and blue come from the block, or from white when no overlay
// colour has been set yet.
void BlueprintController::SetOverlayAlpha(engine::SpriteRenderer* r, float alpha) {
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    engine::Color c =
        block.HasColor("_OverlayColor") ? block.GetColor("_OverlayColor") : engine::Color::White();
    c.a = alpha;
    block.SetColor("_OverlayColor", c);
    block.SetColor("_Color", c);
    r->SetPropertyBlock(block);
}

void BlueprintController::HighlightColorArea(int index, bool isOn) {
    if (index < 0 || index >= static_cast<int>(paintTemplates.size())) return;
    PaintTemplate& t = paintTemplates[index];
    for (auto& r : t.ListSprites)
        if (r) r->gameObject()->SetActive(isOn);
    for (auto& r : t.ListDrawPattern) {
        // parts go only with the level itself
        engine::SpriteRenderer* sr = r.Get();
        if (!sr) continue;
        // Killed on both paths: switching off must end a pulse that never ends by itself, and
        // switching on twice must not leave two pulses on one renderer.
        engine::Tweens::Kill(sr);
        sr->gameObject()->SetActive(isOn);
        if (!isOn) continue;
        // Each highlight pulses from the authored alpha, so a region highlighted again after
        // an undo pulses like the first time.
        SetOverlayAlpha(sr, kOverlayBaseAlpha);
        // Alpha runs from 0.9 to 0.3 in 0.5 s and back in another 0.5 s, so a full pulse takes 1
        // s.
        engine::Tweens::ToOn<float, engine::SpriteRenderer>(
            sr, [](engine::SpriteRenderer* s) { return OverlayAlpha(s); },
            [](engine::SpriteRenderer* s, float a) { SetOverlayAlpha(s, a); }, kOverlayPulseAlpha,
            0.5f)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void BlueprintController::SetColorBlueprint(int index, engine::Color currentColor) {
    if (index < 0 || index >= static_cast<int>(paintTemplates.size())) return;
    PaintTemplate& t = paintTemplates[index];
    for (auto& r : t.ListDrawPattern) {
        if (!r) continue;
        // The pulse loops without end, so it has to be stopped here before the overlay is hidden.
        engine::Tweens::Kill(r.Get());
        r->gameObject()->SetActive(false);
    }
    for (auto& r : t.ListSprites) {
        if (!r) continue;
        r->gameObject()->SetActive(true);
        r->set_color(currentColor);
    }
    for (auto& b : t.ListBonus)
        if (b) b->gameObject()->SetActive(true);
}

// Hides the bonus decorations alone; the region's sprites keep their colour and stay as they are.
void BlueprintController::DisableTemplateColor(int index) {
    if (index < 0 || index >= static_cast<int>(paintTemplates.size())) return;
    for (auto& b : paintTemplates[index].ListBonus)
        if (b) b->gameObject()->SetActive(false);
}

}  // namespace game
