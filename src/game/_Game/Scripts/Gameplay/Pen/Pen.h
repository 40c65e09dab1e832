#pragma once
// Pen: one pen skin, the component at the root of a skin template listed in the pen
// catalogue. It tints its tinted parts with the pen colour and, every `_updateTime` seconds,
// plays the direction animation (up, down, left, right, idle) of its recent movement.
//
// Skin templates are registered by RegisterTemplate under the skin file's name; the template
// draws the file's groups "body", "tint" (tinted) and "outline" with the writing tip at the
// object's origin. Lifetime: an instance lives under the pen holder until the next
// PenControl::UpdatePen destroys it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenAnimation.h"

namespace game {

struct SkinContent;

class Pen : public engine::Component {
  public:
    enum class DirectionState : int { Up = 0, Down = 1, Left = 2, Right = 3, Idle = 4 };
    struct DirectionCode {
        DirectionState State = DirectionState::Up;
        std::string Code;  // animation name of the skin
    };

    std::vector<DirectionCode> _codes;
    std::vector<engine::Ref<engine::SpriteRenderer>> changeColorElement;
    // Part whose "_Color" property follows the pen colour (set 0.05 s after the sprites).
    engine::Ref<engine::Renderer> _meshPen;
    engine::Ref<PenAnimation> anim;
    float _updateTime = 0.2f;
    engine::Vec3 _lastPosition{};
    DirectionState _lastState = DirectionState::Up;
    float _targetTime = 0;

    virtual void SetColorPen(engine::Color color);
    // Plays the last `_codes` entry of `state` on track 0, unless it already plays.
    void PlayAnimationPen(DirectionState state);
    // Idle when both deltas are 0; horizontal when |dx| > |dy|; otherwise vertical.
    static DirectionState UpdateState(engine::Vec3 lastPosition, engine::Vec3 transformPosition);

    void Start() override;
    void Update() override;

    // Registers the skin's template under `skin.pen.name` (or the skin file's path) unless a
    // template of that name exists; returns it. An unreadable skin file still yields a
    // template (an empty pen, with the loader's log line), so a selected pen never vanishes.
    static engine::Prefab RegisterTemplate(const SkinContent& skin, const std::string& assetDir);
};

}  // namespace game
