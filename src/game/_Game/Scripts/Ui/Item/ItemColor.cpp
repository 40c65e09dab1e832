/*
 * One selectable colour in the colour popup. A tap plays a sound, goes through the ad step, then
 * reports the colour to the owner's action and hides the popup. SetItemColor, SetIndex and action
 * prepare the item, while OnShow and OnHide animate its scale.
 */
#include "game/_Game/Scripts/Ui/Item/ItemColor.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/services/ads/AdsManager.h"

namespace game {

void ItemColor::Awake() {
    if (engine::Button* b = engine::ExpectAlive(btnColor, "ItemColor.btnColor")) {
        engine::Ref<ItemColor> self(this);
        listener_ = b->onClick.Subscribe([self] {
            // the item may be gone by the time the tap arrives
            if (ItemColor* item = self.Get()) item->OnBtnColorHandle();
        });
    }
}

void ItemColor::OnDestroy() {
    action = nullptr;
    listener_.Reset();
}

void ItemColor::OnBtnColorHandle() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioType::ChooseColor);
    engine::Ref<ItemColor> self(this);
    // Captured by value before the ad starts, so recolouring the item meanwhile does not alter the
    // choice. Without an image the choice is white.
    const engine::Color color = imgColor ? imgColor->color : engine::Color::White();
    auto done = [self, color] {
        // the item may be gone (popup closed) when the ad ends
        if (ItemColor* item = self.Get())
            if (item->action) item->action(color);
        // Stands outside the check on the item, so the popup is hidden even when the item has
        // gone.
        UIManager::Instance()->HidePopup<PopupColor>();
    };
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (AdsManager* ads = AdsManager::instance.Get()) {
        ads->ShowAdUnit(done, "select", nullptr, false);
    } else {
        engine::Log::Warning("ItemColor: no AdsManager instance; the colour applies without ad");
        done();
    }
}

void ItemColor::SetItemColor(engine::Color item) {
    if (engine::UIImage* img = engine::ExpectAlive(imgColor, "ItemColor.imgColor"))
        img->color = item;
}

void ItemColor::SetIndex(int i) {
    index = i;
    gameObject()->SetActive(true);
}

void ItemColor::OnShow() {
    engine::Transform* t = transform();
    // Stops a running animation first, so a quick hide and show do not both drive the scale.
    engine::Tweens::Kill(t);
    auto seq = engine::Tweens::NewSequence();
    seq->Append(engine::Tweens::DOScale(t, 1.1f, 0.25f)->SetEase(engine::Ease::Linear));
    seq->Append(engine::Tweens::DOScale(t, 1.f, 0.125f));
    // Ties the sequence to the transform's id, so that a later Kill on this transform can find it.
    seq->SetTarget(t->Id());
}

void ItemColor::OnHide() {
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    auto seq = engine::Tweens::NewSequence();
    seq->Append(engine::Tweens::DOScale(t, 1.1f, 0.25f)->SetEase(engine::Ease::Linear));
    // Shrinks to nothing but leaves the object active; the next OnShow scales it up again, in
    // 0.375 s overall.
    seq->Append(engine::Tweens::DOScale(t, 0.f, 0.125f));
    seq->SetTarget(t->Id());
}

}  // namespace game
