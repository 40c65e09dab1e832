#pragma once
// LevelPictureController: owns the one live painting-picture level of the album. Loading a
// picture destroys the previous one, creates the new one under _container, resumes it at the
// last painted layer and hides the album screen.
//
// Current state: the painting-picture level class is not part of this build yet, so
// LoadLevel logs that and changes nothing; the controller already keeps its fields so the
// game manager's flow is wired.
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
    engine::Ref<engine::GameObject> _level;  // the live picture level's object, or empty

    void LoadLevel(const PaintingPictureContent& content);
};

}  // namespace game
