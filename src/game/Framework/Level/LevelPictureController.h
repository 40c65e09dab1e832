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
#include "engine/routine/Routine.h"
#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"

namespace game {

class PaintingPictureLevel;

class LevelPictureController : public MonoSingleton<LevelPictureController> {
  public:
    engine::Ref<engine::Transform> _container;
    engine::Ref<PaintingPictureLevel> _level;  // the live picture level, or empty
    std::vector<engine::SpritePtr> _lastPictureSprites;

    void LoadLevel(const PaintingPictureContent& content);
    // What the album's items call: starts rasterising the picture on the engine's worker and
    // loads it (LoadLevel) on the first frame its pictures are ready, at once when nothing had
    // to start. A cold picture costs ~200 ms of rasterising that would otherwise freeze the
    // frame that opens it. A later call replaces a waiting one; the wait ends without opening
    // when the album screen has been left meanwhile.
    void LoadLevelWhenReady(const PaintingPictureContent& content);
    // Starts that preparation alone (an item does it on the tap, so the worker runs while
    // the ad plays); a later load of the same picture uses it.
    void Prepare(const PaintingPictureContent& content);
    const PaintingPictureTemplates::Preparation& preparation() const { return _preparation; }
    // A picture is waiting for its preparation to open: the album takes no other tap meanwhile.
    bool IsOpening() const;

  private:
    engine::Routine OpenWhenReady(PaintingPictureContent content);
    static engine::Routine ReleaseNextFrame(std::vector<engine::SpritePtr> sprites);
    engine::RoutineHandle _opening;
    PaintingPictureTemplates::Preparation _preparation;
};

}  // namespace game
