#pragma once
// ItemPaintingLevel: one picture of the album. It shows the picture's state, read afresh from
// the user profile on every RefreshData:
//  - locked by ad (no unlock record, unlocks by a rewarded ad): lock, lock screen, ad marker;
//  - locked by play (no record, any other method): lock, lock screen, level panel and the
//    text "{0} LEVELS" (the item's play-lock index times ten);
//  - unlocked: the notification marker until the item has been opened once;
//  - done: the tick and the finished picture.
// The picture is the outline of the picture template (the finished icon when done).
// A tap opens the picture: after the "slect_album" interstitial request when it is unlocked or
// done; at once, together with the rewarded request that would unlock it, when it is locked by
// ad; a play-locked picture only logs.
//
// Lifetime: created by the album screen from its item template and kept for the screen's
// life. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Data/PaintingPicture.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"

namespace game {

class ItemPaintingLevel : public engine::Component {
  public:
    enum class PaintingPictureState {
        None = 0,
        ItemLockByAd = 1,
        ItemLockByProcess = 2,
        ItemUnlock = 3,
        ItemDone = 4
    };

    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::UIImage> _pictureImage;
    engine::Ref<engine::GameObject> _lockObject;
    engine::Ref<engine::GameObject> _tickObject;
    engine::Ref<engine::GameObject> _lockScreenObject;
    engine::Ref<engine::GameObject> _levelPanelObject;
    engine::Ref<engine::GameObject> _adsObject;
    engine::Ref<engine::GameObject> _notificationObject;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Button> _selectButton;
    PaintingPictureContent _asset;
    bool canShowUnlockNotification = true;

    ItemPaintingLevel* Initialized(const PaintingPictureContent& asset, int index);
    ItemPaintingLevel* RefreshData();
    PaintingPicture GetCurrentStateData(int id) const;
    PaintingPictureState GetCurrentState(const PaintingPicture& data) const;
    void StateItem(PaintingPictureState state, const PaintingPicture& data);
    void UnlockItemByAd();
    void OnShow();
    void PlayAnimationShowUp();
    void PlayAnimSelectButton();
    // The select button's handler.
    void OnSelectClicked();

    int Index() const { return index_; }
    std::string LevelText() const;

    void OnDestroy() override;

  private:
    int index_ = 0;
    engine::Ref<engine::Button> bound_;
    int listener_ = 0;
};

}  // namespace game
