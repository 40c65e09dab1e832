#pragma once
// PopupDetail: the finished picture of the current level, enlarged. The in-game screen's
// detail button opens it (ShowPopup, then SetData with the level's picture). Opening grows
// the panel from nothing with a springy ease and shows the MREC ad beside it; the close
// button hides the popup and the MREC.
//
// Lifetime: a popup of the home scene, registered with the UI manager. Main thread only.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/PopupBase.h"

namespace game {

class PopupDetail : public PopupBase {
  public:
    engine::Ref<engine::UIImage> imgRef;
    // The native ad slot of the layout; the popup's behaviour does not use it.
    engine::Ref<engine::GameObject> nativeItem;
    engine::Ref<engine::Transform> _panel;
    engine::Ref<engine::Button> _closeButton;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void SetData(engine::SpritePtr sprite);
    // Hides the popup and the MREC (the button's handler).
    void OnClickClose();

  private:
    engine::Subscription closeListener_;
};

}  // namespace game
