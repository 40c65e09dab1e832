#pragma once
// BlueprintController: the finished-looking sprites that replace the player's work as the
// level goes on. Per stroke a draw template fades in when the stroke is traced and vanishes
// when it is undone; per region a paint template is highlighted (its sprites plus a pulsing
// overlay) while it is the region to colour, takes the chosen colour when done, and shows
// its bonus decorations. Both lists follow the order of the strokes and regions.
//
// The overlay's pulse lives in the renderer's property block: "_OverlayColor" is tweened and
// mirrored into "_Color" (what our sprite renderer multiplies by); "_OverlayTex" scale is
// stored as the floats "_OverlayTex_ST.x" / "_OverlayTex_ST.y".
// Lifetime: a component of the level; its templates are objects of the level's tree.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/_Game/Scripts/Gameplay/DrawTemplate.h"
#include "game/_Game/Scripts/Gameplay/PaintTemplate.h"

namespace game {

class Level;

class BlueprintController : public engine::Component {
  public:
    engine::Ref<Level> level;
    engine::Vec2 tiling{1, 1};
    std::vector<DrawTemplate> drawTemplates;
    std::vector<PaintTemplate> paintTemplates;

    // Hides every draw template and gives every overlay its pattern scale.
    void OnInit();
    // Stroke `index` done (fade-in over 1 s) or undone (hidden at once). Out of range: nothing.
    void SetEnableBlueprint(int index, bool isEnable);
    void HighlightColorArea(int index, bool isOn);
    // Region `index` coloured: overlay off, sprites shown in `currentColor`, bonus shown.
    void SetColorBlueprint(int index, engine::Color currentColor);
    void DisableTemplateColor(int index);

    // Alpha of "_OverlayColor" a pulse starts from (the authored overlay alpha).
    static constexpr float kOverlayBaseAlpha = 0.9f;
    static constexpr float kOverlayPulseAlpha = 0.3f;

  private:
    static void SetOverlayAlpha(engine::SpriteRenderer* r, float alpha);
    static float OverlayAlpha(const engine::SpriteRenderer* r);
};

}  // namespace game
