#include "game/_Game/Scripts/Ui/PopupDetail.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/_Game/Scripts/Ui/ReviewSymbols.h"
#include "game/services/ads/AdsManager.h"

namespace game {

void PopupDetail::OnInit() {
    PopupBase::OnInit();
    if (auto* button = engine::ExpectAlive(_closeButton, "PopupDetail._closeButton")) {
        engine::Ref<PopupDetail> self(this);
        // Of the two close behaviours the button takes the one that also hides the MREC,
        // so no ad stays on screen once the picture is gone.
        closeListener_ = button->onClick.Subscribe([self] {
            // the popup may be gone by the time this callback runs
            if (auto* popup = self.Get()) popup->OnClickClose();
        });
    }
}

void PopupDetail::SetData(engine::SpritePtr sprite) {
    if (auto* img = engine::ExpectAlive(imgRef, "PopupDetail.imgRef")) {
        img->color = sprite ? engine::Color::White() : engine::Color::Clear();
        img->sprite = std::move(sprite);
    }
    ShowSymbolsOnPicture(imgRef.Get());
}

void PopupDetail::OnShow() {
    if (auto* panel = engine::ExpectAlive(_panel, "PopupDetail._panel")) {
        engine::Tweens::Kill(panel);
        panel->set_localScale({0, 0, 0});
    }
    PopupBase::OnShow();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) ads->ShowMRECsCustom(false);
    if (auto* panel = engine::ExpectAlive(_panel, "PopupDetail._panel"))
        engine::Tweens::DOScale(panel, 1.f, 0.36f)->SetEase(engine::Ease::OutBack);
}

void PopupDetail::OnHide() {
    PopupBase::OnHide();
}

void PopupDetail::OnClickClose() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
    OnHide();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) ads->HideMRECs(false);
}

}  // namespace game
