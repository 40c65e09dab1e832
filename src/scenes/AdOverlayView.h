#pragma once
// The desktop face of the simulated outside services: a canvas above every other one that
// draws what the simulators put on screen and lets the player act on it like on a phone.
// - A full-screen ad: the game dimmed, a card naming the format, the placement and the
//   serving network, a countdown until the close button works, and for a rewarded video its
//   progress and whether the reward is earned; the close button closes the ad.
// - Banners and MRECs in the rectangles the simulator gives them; a collapsible banner has a
//   control that expands it and collapses it again.
// - The consent form, with an agree and a decline button.
// Nothing here pretends to be an advertiser: every card says it is a simulated ad.
//
// Lifetime: BuildAdOverlay creates one object that survives scene loads; its component
// reads engine::Platform each frame (nothing is drawn when there is none).
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace scenes {

class AdOverlayView : public engine::Component {
  public:
    void LateUpdate() override;

    // Built by BuildAdOverlay.
    engine::Ref<engine::GameObject> fullScreen, card, banner, mrec, consent;
    engine::Ref<engine::Text> title, placement, countdown, reward, bannerText, mrecText;
    engine::Ref<engine::Button> closeButton, agreeButton, declineButton, bannerToggle;
    engine::Ref<engine::Text> bannerToggleText;
    engine::Ref<engine::UIImage> closeBackground, progressFill;
    engine::Ref<engine::GameObject> progress;

  private:
    bool wasShowing_ = false;
    double rewardTotal_ = 0;
};

// Builds the overlay canvas (once per run; a second call returns the first one).
AdOverlayView* BuildAdOverlay();

}  // namespace scenes
