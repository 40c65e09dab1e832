/*
 * Switches a list entry between hidden and filled, and remembers that it was filled so that it can
 * be brought back later.
 */
#include "game/_Game/Scripts/Ui/Item/ItemNativeAds.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"

namespace game {

void ItemNativeAds::SetActive(bool isActive) {
    gameObject()->SetActive(isActive);
    isShowing = isActive;
    // Hiding stops here and leaves hasAd set, which is what lets CheckActive show the entry again.
    if (!isActive) return;
    hasAd = true;
    if (engine::GameObject* l = engine::ExpectAlive(load, "ItemNativeAds.load"))
        l->SetActive(false);
    if (engine::GameObject* c = engine::ExpectAlive(content, "ItemNativeAds.content"))
        c->SetActive(true);
}

void ItemNativeAds::CheckActive() {
    if (!hasAd) return;
    SetActive(true);
}

}  // namespace game
