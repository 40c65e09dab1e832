#pragma once
// LevelPictureController: owns the one live painting-picture level of the album. Loading a
// picture destroys the previous one, creates the new one from the catalogue entry's template
// under _container, sets its id, sets it up, resumes it at the picture's LastIndex in the
// profile (0 without an unlock record) and hides the album screen.
//
// A template that gives no picture level (a broken file) logs and leaves the album open.
// Lifetime: a component of the home scene (per-type singleton). Main thread only.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class PaintingPictureLevel;
struct PaintingPictureContent;

class LevelPictureController : public MonoSingleton<LevelPictureController> {
  public:
    engine::Ref<engine::Transform> _container;
    engine::Ref<PaintingPictureLevel> _level;  // the live picture level, or empty

    void LoadLevel(const PaintingPictureContent& content);
};

}  // namespace game
