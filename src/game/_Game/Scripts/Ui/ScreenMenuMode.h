#pragma once
// ScreenMenuMode: the menu of themed modes, one card (ItemMode) per entry of the mode
// catalogue. Its cards are built in OnInit even though nothing opens the menu, because the UI
// manager's start reads GetListMode() to choose the mode the game opens on.
//
// The cards sit in a horizontally scrolling row. While the menu is shown, every
// _fixedUpdateTime seconds the card under the row's centre marker (_rectPoint, found by the
// interface's own hit test) is enlarged and made the only tappable card; the others shrink.
// Lifetime: a screen of the home scene, registered with the UI manager.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/Framework/UI/ScreenBase.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Ui/Item/ItemMode.h"

namespace game {

class ScreenMenuMode : public ScreenBase {
  public:
    engine::Ref<engine::Transform> tfContainer;
    // The card template: instantiating it yields an object with an ItemMode.
    engine::Prefab tfItemMode;
    engine::Ref<engine::RectTransform> logo;
    engine::Ref<engine::Button> _settingButton;
    std::vector<engine::Ref<ItemMode>> ListItems;
    bool _isBlockedUpdate = false;
    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::RectTransform> _rectPoint;
    float _fixedUpdateTime = 0.1f;
    float _targetUpdateTime = 0;
    // The card that the last selection enlarged (empty before the first).
    engine::Ref<ItemMode> selected;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    // Builds one card per catalogue mode; a failure is logged, and when no card was made the
    // cards are built again without the guard.
    void Gen();
    void GenNormal();
    // The modes of the cards in card order, each once.
    std::vector<ModeContent> GetListMode() const;
    void PlayMode(const ModeContent& modeContent);
    void OnButtonSettingClicked();
    void Update() override;
    // Hit-tests the interface at the centre marker and zooms in the card found there.
    void SelectedFirst();
    // `item` enlarged and tappable, every other card shrunk and untappable.
    void ZoomIn(ItemMode* item);

  private:
    void BuildCards(bool guarded);
    engine::Subscription settingListener_;
};

}  // namespace game
