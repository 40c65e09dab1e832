#include "game/_Game/Scripts/Ui/Item/ItemNativeAds.h"

#include "engine/core/GameObject.h"

namespace game {

void ItemNativeAds::SetActive(bool isActive) {
    gameObject()->SetActive(isActive);
    isShowing = isActive;
    if (!isActive) return;
    hasAd = true;
    if (engine::GameObject* l = load.Get()) l->SetActive(false);
    if (engine::GameObject* c = content.Get()) c->SetActive(true);
}

void ItemNativeAds::CheckActive() {
    if (!hasAd) return;
    SetActive(true);
}

}  // namespace game
