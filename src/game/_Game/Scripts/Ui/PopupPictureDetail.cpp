#include "game/_Game/Scripts/Ui/PopupPictureDetail.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

PopupPictureDetail* PopupPictureDetail::SetSprite(engine::SpritePtr sprite) {
    if (engine::UIImage* img = engine::ExpectAlive(imgCharacter, "PopupPictureDetail.imgCharacter"))
        img->sprite = std::move(sprite);
    return this;
}

void PopupPictureDetail::OnInit() {
    PopupBase::OnInit();
    // nothing is bound yet, or the button went with the popup
    if (engine::Button* old = bound_.Get()) old->onClick.RemoveListener(listener_);
    bound_.Reset();
    if (engine::Button* b = engine::ExpectAlive(btnClose, "PopupPictureDetail.btnClose")) {
        engine::Ref<PopupPictureDetail> self(this);
        listener_ = b->onClick.AddListener([self] {
            // the popup may be gone by the time this callback runs
            if (auto* p = self.Get()) p->OnHide();
        });
        bound_ = b;
    }
}

void PopupPictureDetail::OnShow() {
    PopupBase::OnShow();
    engine::Transform* panel = engine::ExpectAlive(tfPanel, "PopupPictureDetail.tfPanel");
    if (!panel) return;
    engine::Tweens::Kill(panel);
    engine::Ref<PopupPictureDetail> self(this);
    engine::Ref<engine::Transform> panelRef(panel);
    engine::Tweens::DOScale(panel, 1.2f, 0.2f)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self, panelRef] {
            // the panel may be gone while it grows
            engine::Transform* p = panelRef.Get();
            if (!p) return;
            engine::Tweens::DOScale(p, 1.f, 0.1f)->OnComplete([self] {
                // the popup may be gone by the time this callback runs
                PopupPictureDetail* popup = self.Get();
                if (popup && popup->fx) popup->fx->Play();
            });
        });
}

void PopupPictureDetail::OnHide() {
    if (engine::ParticleSystem* effect = engine::ExpectAlive(fx, "PopupPictureDetail.fx"))
        effect->Stop(true);
    PopupBase::OnHide();
    if (engine::Transform* panel = engine::ExpectAlive(tfPanel, "PopupPictureDetail.tfPanel")) {
        engine::Tweens::Kill(panel);
        panel->set_localScale({0, 0, 0});
    }
}

void PopupPictureDetail::OnDestroy() {
    // the button may have gone first with the scene
    if (engine::Button* b = bound_.Get()) b->onClick.RemoveListener(listener_);
}

}  // namespace game
