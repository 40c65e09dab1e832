#pragma once
// ScreenSelectLevel: the level list of the mode SPRUNKI — one numbered cell
// (LevelSelectUIItem) per level, in level order, with a native ad cell after every third
// level cell, all children of the same grid parent. It is reached with the in-game back
// button, or opens first when the UI manager is told not to start in a level.
//
// Cells are made at the first LoadLevels (during the UI manager's initialisation) and reused:
// every show refreshes each cell's lock, picture and number from the level progress and the
// capture store (so every show decodes the capture of every cleared level again). Cell n
// shows level number n; the last number equals the count and selects catalogue entry 0.
//
// Copies are built from templates, since the engine copies objects through their factories:
// `_cellItemPrefab` builds a cell like `_cellItem`, `_goNativePrefab` an ad cell like
// `_goNative`; both scene templates stay inactive and only name the parent the copies go to.
// The native ad cells are shown while the screen is shown and no popup is open.
//
// Lifetime: a screen of the home scene, registered with the UI manager; it unsubscribes from
// the ad manager's popup notification when destroyed. Main thread only.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "game/Framework/UI/ScreenBase.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Ui/Item/LevelSelectUIItem.h"

namespace game {

class AdsManager;

class ScreenSelectLevel : public ScreenBase {
  public:
    static constexpr ModeType kMode = ModeType::SPRUNKI;
    static constexpr int kLevelsPerAdCell = 3;

    engine::Ref<LevelSelectUIItem> _cellItem;
    engine::Prefab _cellItemPrefab;
    std::vector<engine::Ref<LevelSelectUIItem>> _levelList;
    engine::Ref<engine::GameObject> _goNative;
    engine::Prefab _goNativePrefab;
    // The native ad cells made so far (the ad entry component itself is not part of this
    // build, so the cells are kept as objects).
    std::vector<engine::Ref<engine::GameObject>> _nativeCells;
    engine::Ref<engine::Button> _btnSetting;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    // The back key: back to the level the player left for the list.
    bool OnBack() override;

    void LoadLevels();
    // Leaves the list for the in-game screen on the mode's current level, with its music.
    void PlayMode(const ModeContent& modeContent);
    void SetShowNative(bool isShow);
    void ClickSetting();
    // The ad manager's popup notification; ignored while the screen is hidden.
    void HandlePopupShow(bool isShowingPopup);
    void RefreshLevelList() {}

  private:
    engine::Subscription settingListener_;
    engine::Subscription popupShowListener_;
};

}  // namespace game
