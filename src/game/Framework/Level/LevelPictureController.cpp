#include "game/Framework/Level/LevelPictureController.h"

#include "engine/core/Log.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"

namespace game {

void LevelPictureController::LoadLevel(const PaintingPictureContent& content) {
    // The painting-picture level is not part of this build yet: nothing can be created, so
    // the album picture is not opened and the current state is kept.
    engine::Log::Warning(
        "LevelPictureController: painting-picture levels are not available yet;"
        " picture " +
        std::to_string(content.Id) + " was not opened");
}

}  // namespace game
