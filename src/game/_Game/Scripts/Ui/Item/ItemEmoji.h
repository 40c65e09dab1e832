#pragma once
// ItemEmoji: a pooled congratulation sticker. SetData picks a random picture of the
// CongratsAsset and hides it flat (y scale 0); Play unfolds it (y scale to 1, a pop to 1.25
// and back to 1, animSpeed each) while the item floats 50 units up over 1 s (InQuad), after
// which its object is destroyed. Nothing in the game creates or plays one.
// Lifetime: a pooled element; Play ends its life. Main thread only.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Pool/PoolElement.h"

namespace game {

class ItemEmoji : public PoolElement {
  public:
    engine::Ref<engine::ParticleSystem> fxCongrats;
    engine::Ref<engine::UIImage> imgCongrats;
    float animSpeed = 0.15f;
    engine::Vec3 worldPos{};
    engine::Ref<engine::RectTransform> canvas;

    ItemEmoji* SetData();
    ItemEmoji* SetPositionEmoji(engine::Vec3 position);
    // The canvas-local position of a world point: viewport position × canvas size − canvas
    // size × pivot, per axis. A missing canvas or camera gives (0, 0).
    static engine::Vec2 WorldToCanvasPosition(const engine::RectTransform* canvas,
                                              const engine::Camera* camera, engine::Vec3 position);
    void Play();
};

}  // namespace game
