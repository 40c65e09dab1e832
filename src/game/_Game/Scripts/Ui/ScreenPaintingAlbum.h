#pragma once
// ScreenPaintingAlbum: the album, one item per catalogue picture in catalogue order, with
// native ad slots after the first and the fourth item when the remote setting
// "native_ad_on_off" is 1 (empty slot objects: the native ad itself is not part of this
// build). Items are built once, at OnInit, and re-read their state from the profile on every
// OnShow. The back button asks for the "back_album" interstitial, hides the album and runs
// the close callbacks once (the in-game screen registers the return to the ordinary level).
//
// Lifetime: a screen of the home scene, registered with the UI manager. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "game/Framework/UI/ScreenBase.h"

namespace game {

class ItemPaintingLevel;

class ScreenPaintingAlbum : public ScreenBase {
  public:
    engine::Ref<engine::Button> _backButton;
    engine::Prefab _itemPainting;
    engine::Prefab _nativeAdItem;
    engine::Ref<engine::Transform> _container;
    std::vector<std::function<void()>> _onClosed;
    std::vector<engine::Ref<ItemPaintingLevel>> _listItemPaintings;
    // The native ad slots placed between the items.
    std::vector<engine::Ref<engine::GameObject>> _nativeItems;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    void Initialized(const engine::Prefab& itemPaintingLevel, engine::Transform* container);
    void OnClosed(std::function<void()> onClosed) { _onClosed.push_back(std::move(onClosed)); }
    ItemPaintingLevel* ItemTutorial() const;
    void OnBackClicked();

  private:
    engine::Ref<engine::Button> bound_;
    int listener_ = 0;
};

}  // namespace game
