#pragma once
// PopupUnlockLevel: asks the player to watch a rewarded video to unlock a level of the list.
// The opener (a locked cell) raises the ad manager's popup notification with true, shows the
// popup and hands it the action to run when the reward is granted; the popup raises the
// notification with false whenever it hides.
//
// Unlock requests a rewarded video (empty placement). Only a granted reward runs the action
// and closes the popup; a reward that never comes (no video ready — always so while no ad SDK
// is connected) changes nothing: the popup stays open and the level stays locked. Cancel
// closes it. Hiding forgets the action, so a reward arriving after the popup closed runs
// nothing.
//
// Lifetime: a popup of the home scene, registered with the UI manager. Main thread only.
#include <functional>

#include "engine/ui/Button.h"
#include "game/Framework/UI/PopupBase.h"

namespace game {

class PopupUnlockLevel : public PopupBase {
  public:
    engine::Ref<engine::Button> _btnUnlock;
    engine::Ref<engine::Button> _btnCancel;
    std::function<void()> callbackAction;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    void ClickUnlock();
    void ClickCancel();
    // The back key cancels, like the cancel button.
    bool OnBack() override {
        ClickCancel();
        return true;
    }
    void SetCallbackAction(std::function<void()> action) { callbackAction = std::move(action); }
    // What a granted reward does: the stored action (if any), then the popup closes.
    void OnRewardGranted();
};

}  // namespace game
