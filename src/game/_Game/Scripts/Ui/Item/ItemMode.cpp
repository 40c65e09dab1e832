#include "game/_Game/Scripts/Ui/Item/ItemMode.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"

namespace game {

void ItemMode::SetData(const ModeContent& item, bool show, ScreenMenuMode* menu) {
    modeContent = item;
    if (auto* icon = imgIcon.Get()) icon->sprite = item.spriteIcon;
    if (auto* button = btnMode.Get()) {
        engine::Ref<ItemMode> self(this);
        engine::Ref<ScreenMenuMode> menuRef(menu);
        button->onClick.AddListener([self, menuRef] {
            ItemMode* card = self.Get();
            if (!card) return;
            AudioManager::Instance()->PlaySound(AudioType::CLICK);
            if (card->modeContent.modeType == ModeType::COMINGSOON) return;
            if (auto* m = menuRef.Get()) m->PlayMode(card->modeContent);
        });
    }
    if (!show) gameObject()->SetActive(false);
}

void ItemMode::AnimShow() {
    auto* icon = imgIcon.Get();
    if (!icon) return;
    engine::Transform* t = icon->transform();
    t->set_localScale({0.8f, 0.8f, 0.8f});
    engine::Ref<engine::Transform> ref(t);
    engine::Tweens::DOScale(t, 1.2f, 0.25f)->SetEase(engine::Ease::Linear)->OnComplete([ref] {
        if (auto* tr = ref.Get()) engine::Tweens::DOScale(tr, 1.f, 0.125f);
    });
}

void ItemMode::ZoomIn() {
    SetEnableToClick(true);
    if (auto* icon = imgIcon.Get()) icon->transform()->set_localScale({1, 1, 1});
}

void ItemMode::ZoomOut() {
    SetEnableToClick(false);
    if (auto* icon = imgIcon.Get()) icon->transform()->set_localScale({0.8f, 0.8f, 0.8f});
}

void ItemMode::SetEnableToClick(bool isEnable) {
    // The event system asks for interactable, the disabled component keeps it out of updates.
    if (auto* button = btnMode.Get()) {
        button->set_enabled(isEnable);
        button->interactable = isEnable;
    }
}

}  // namespace game
