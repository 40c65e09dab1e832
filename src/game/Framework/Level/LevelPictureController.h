#pragma once
// LevelPictureController: owns the one live painting-picture level of the album. Loading a
// picture destroys the previous one, creates the new one from the catalogue entry's template
// under _container, sets its id, sets it up, resumes it at the picture's LastIndex in the
// profile (0 without an unlock record) and hides the album screen.
//
// The sprites of the last picture opened are kept after its level is gone (the sprite loader
// holds none itself), so leaving a picture and opening it again costs no rasterising; they
// are let go when another picture opens.
// A template that gives no picture level (a broken file) logs and leaves the album open.
// Lifetime: a component of the home scene (per-type singleton). Main thread only.
#include <vector>
#include "engine/core/Object.h"

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class PaintingPictureLevel;
struct PaintingPictureContent;

class LevelPictureController : public MonoSingleton<LevelPictureController> {
  public:
    engine::Ref<engine::Transform> _container;
    engine::Ref<PaintingPictureLevel> _level;  // the live picture level, or empty
    std::vector<engine::SpritePtr> _lastPictureSprites;

    void LoadLevel(const PaintingPictureContent& content);
};

}  // namespace game
