#include "game/_Game/Scripts/Ui/PopupPictureDetail.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

PopupPictureDetail* PopupPictureDetail::SetSprite(engine::SpritePtr sprite) {
    if (engine::UIImage* img = imgCharacter.Get()) img->sprite = std::move(sprite);
    return this;
}

void PopupPictureDetail::OnInit() {
    PopupBase::OnInit();
    if (engine::Button* old = bound_.Get()) old->onClick.RemoveListener(listener_);
    bound_.Reset();
    if (engine::Button* b = btnClose.Get()) {
        engine::Ref<PopupPictureDetail> self(this);
        listener_ = b->onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnHide();
        });
        bound_ = b;
    }
}

void PopupPictureDetail::OnShow() {
    PopupBase::OnShow();
    engine::Transform* panel = tfPanel.Get();
    if (!panel) return;
    engine::Tweens::Kill(panel);
    engine::Ref<PopupPictureDetail> self(this);
    engine::Ref<engine::Transform> panelRef(panel);
    engine::Tweens::DOScale(panel, 1.2f, 0.2f)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self, panelRef] {
            engine::Transform* p = panelRef.Get();
            if (!p) return;
            engine::Tweens::DOScale(p, 1.f, 0.1f)->OnComplete([self] {
                PopupPictureDetail* popup = self.Get();
                if (popup && popup->fx) popup->fx->Play();
            });
        });
}

void PopupPictureDetail::OnHide() {
    if (engine::ParticleSystem* effect = fx.Get()) effect->Stop(true);
    PopupBase::OnHide();
    if (engine::Transform* panel = tfPanel.Get()) {
        engine::Tweens::Kill(panel);
        panel->set_localScale({0, 0, 0});
    }
}

void PopupPictureDetail::OnDestroy() {
    if (engine::Button* b = bound_.Get()) b->onClick.RemoveListener(listener_);
}

}  // namespace game
