#pragma once
// LevelRecorder: the live level's recording (LevelRecording), a component on the level's own
// object so that it lives and dies with the level. Attached when the level starts
// (LevelResume::Restore); a level object without one (a time-lapse replay) records nothing.
#include "engine/core/Component.h"
#include "game/_Game/Scripts/Level/LevelRecording.h"

namespace game {

class LevelRecorder : public engine::Component {
  public:
    LevelRecording recording;
    // The place is being put back: what the controllers report meanwhile is not new.
    bool restoring = false;
};

}  // namespace game
