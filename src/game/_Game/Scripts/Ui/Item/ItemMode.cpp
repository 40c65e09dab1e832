#include "game/_Game/Scripts/Ui/Item/ItemMode.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"

namespace game {

void ItemMode::SetData(const ModeContent& item, bool show, ScreenMenuMode* menu) {
    modeContent = item;
    if (auto* icon = engine::ExpectAlive(imgIcon, "ItemMode.imgIcon"))
        icon->sprite = item.spriteIcon;
    if (auto* button = engine::ExpectAlive(btnMode, "ItemMode.btnMode")) {
        engine::Ref<ItemMode> self(this);
        engine::Ref<ScreenMenuMode> menuRef(menu);
        button->onClick.AddListener([self, menuRef] {
            // the card may be gone by the time the tap arrives
            ItemMode* card = self.Get();
            if (!card) return;
            AudioManager::Instance()->PlaySound(AudioType::CLICK);
            if (card->modeContent.modeType == ModeType::COMINGSOON) return;
            // the menu may be gone with its scene by the time the tap arrives
            if (auto* m = menuRef.Get()) m->PlayMode(card->modeContent);
        });
    }
    if (!show) gameObject()->SetActive(false);
}

void ItemMode::AnimShow() {
    auto* icon = engine::ExpectAlive(imgIcon, "ItemMode.imgIcon");
    if (!icon) return;
    engine::Transform* t = icon->transform();
    t->set_localScale({0.8f, 0.8f, 0.8f});
    engine::Ref<engine::Transform> ref(t);
    engine::Tweens::DOScale(t, 1.2f, 0.25f)->SetEase(engine::Ease::Linear)->OnComplete([ref] {
        // the icon may be gone while it grows
        if (auto* tr = ref.Get()) engine::Tweens::DOScale(tr, 1.f, 0.125f);
    });
}

void ItemMode::ZoomIn() {
    SetEnableToClick(true);
    if (auto* icon = engine::ExpectAlive(imgIcon, "ItemMode.imgIcon"))
        icon->transform()->set_localScale({1, 1, 1});
}

void ItemMode::ZoomOut() {
    SetEnableToClick(false);
    if (auto* icon = engine::ExpectAlive(imgIcon, "ItemMode.imgIcon"))
        icon->transform()->set_localScale({0.8f, 0.8f, 0.8f});
}

void ItemMode::SetEnableToClick(bool isEnable) {
    // The event system asks for interactable, the disabled component keeps it out of updates.
    if (auto* button = engine::ExpectAlive(btnMode, "ItemMode.btnMode")) {
        button->set_enabled(isEnable);
        button->interactable = isEnable;
    }
}

}  // namespace game
