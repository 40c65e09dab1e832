#pragma once
// The level-completion part of the home interface: the completion popup inside the in-game
// screen, the rating prompt, the win and lose popups, the self-contained rating panel's
// template and opener, and the capture set-up (the level camera at (40, 0, −10) drawing the
// finished level into a 1024 × 1024 render texture, and the CaptureHelper that stores it).
//
// Call it from the home interface builder once the in-game screen and the UI manager exist;
// it adds its popups to the UI manager's list and links the in-game screen to its popup.
// Everything it makes belongs to the active scene.
#include <memory>

#include "scenes/HomeUiBuilder.h"

namespace game {
class CaptureHelper;
class PopupLevelComplete;
class RateUs;
}  // namespace game

namespace engine {
class Camera;
}

namespace scenes {

struct HomeUiCompletion {
    game::PopupLevelComplete* popup = nullptr;
    game::RateUs* rateUs = nullptr;
    game::CaptureHelper* capture = nullptr;
    engine::Camera* levelCamera = nullptr;
};

// Side of the capture render texture, in pixels.
constexpr int kCaptureTextureSize = 1024;

// `catalogue` may be null: the package identifier then stays empty (logged when used).
HomeUiCompletion BuildHomeUiCompletion(HomeUi& home,
                                       const std::shared_ptr<game::ContentCatalogue>& catalogue);

}  // namespace scenes
