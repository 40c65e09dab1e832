#pragma once
// PopupPictureDetail: one picture shown enlarged (the collection opens it for a thumbnail).
// Showing pops the panel in (scale 1.2 over 0.2 s, Linear, then 1 over 0.1 s) and then plays
// the sparkle effect; the close button hides it, which stops the effect and leaves the panel
// at scale 0 for the next pop-in.
//
// Lifetime: a popup of the home scene, registered with the UI manager. Main thread only.
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/PopupBase.h"

namespace game {

class PopupPictureDetail : public PopupBase {
  public:
    engine::Ref<engine::ParticleSystem> fx;
    engine::Ref<engine::UIImage> imgCharacter;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Transform> tfPanel;

    PopupPictureDetail* SetSprite(engine::SpritePtr sprite);
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Button> bound_;
    int listener_ = 0;
};

}  // namespace game
