#pragma once
// TextEffect: the floating praise picture spawned where a stroke ends. When it starts it picks
// one of its text pictures, rises `length` units along a sine wave of random direction over
// 2 s, fades out during its second second and destroys its own object after 2 s real time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class TextEffect : public engine::Component {
  public:
    int points = 50;
    float frequency = 1;
    float length = 5;
    float minAmplitude = 0;  // kept for the authored value; the wave uses maxAmplitude only
    float maxAmplitude = 0.5f;
    engine::Ref<engine::Transform> _parent;
    engine::Ref<engine::SpriteRenderer> _textSpriteRenderer;
    std::vector<engine::SpritePtr> _textSprites;

    void Start() override;

    // The floating path's local positions for these settings.
    std::vector<engine::Vec3> BuildPath() const;
};

}  // namespace game
