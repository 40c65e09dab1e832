#pragma once
// ScreenSkin: the pen shop. A grid of ItemSkin entries, one per pen of the pen catalogue in
// catalogue order, with a native ad entry in place of every catalogue row whose unlock method
// is Native while the remote switch "native_ad_on_off" is 1 (left out otherwise).
// Play-to-earn pens show "{0} Levels" with 10, 20, 30 ... in catalogue order.
//
// A tap on an entry: the selected pen only clicks; a locked play-to-earn pen only clicks; an
// ad-locked pen asks for a rewarded video (a granted reward unlocks it in the profile) and is
// selected at once without waiting for it; an unlocked pen is selected after the "click_pen"
// interstitial request. So a pen whose reward never came stays locked in the profile but
// selected, and shows locked at the next refresh.
// Leaving (OnBackToGame, the back button) passes the "back_shop" request, hides the shop,
// shows the in-game screen and runs the callback given through HideCallback once.
//
// The grid is built once at initialisation; each show refreshes every entry's lock state and
// pops the entries in again. Without a pen catalogue the shop stays empty (logged).
//
// Lifetime: a screen of the home scene, registered with the UI manager; its entries are
// pooled objects lent to it for the run. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "game/Framework/UI/ScreenBase.h"
#include "game/_Game/Scripts/Ui/Item/ItemSkin.h"

namespace game {

class ScreenSkin : public ScreenBase {
  public:
    enum class SkinItemState { None = 0, ItemLockByAd = 1, ItemLockByProcess = 2, ItemUnlock = 3 };

    engine::Prefab itemSkinPrefab;
    // Template of a native ad entry (the ad entry component is not part of this build; the
    // entry is kept as an object).
    engine::Prefab nativeAdItemPrefab;
    engine::Ref<engine::Transform> container;
    engine::Ref<ItemSkin> currentItemSkinPen;
    std::vector<engine::Ref<ItemSkin>> skinList;
    std::function<void()> _onHideCallback;
    std::vector<engine::Ref<engine::GameObject>> _nativeItems;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    // Builds the grid (once; a second call is ignored).
    void InitData();
    void HideCallback(std::function<void()> onHide) { _onHideCallback = std::move(onHide); }
    void OnBackToGame();
    // The back key, like the shop's back button.
    bool OnBack() override {
        if (!isShowing) return false;
        OnBackToGame();
        return true;
    }
    // The shop's answer to a tap on `item`.
    void OnItemSelected(ItemSkin* item);
    // The entry of the pen `id`; nullptr when the grid has none.
    ItemSkin* FindItem(int id) const;
    static SkinItemState StateOf(const ItemSkin& item);

  private:
    void Select(ItemSkin* item);
    bool built_ = false;
};

}  // namespace game
