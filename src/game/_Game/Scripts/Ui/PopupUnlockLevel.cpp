#include "game/_Game/Scripts/Ui/PopupUnlockLevel.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {
namespace {
void Click() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
}
}  // namespace

void PopupUnlockLevel::OnInit() {
    PopupBase::OnInit();
    engine::Ref<PopupUnlockLevel> self(this);
    if (auto* b = engine::ExpectAlive(_btnUnlock, "PopupUnlockLevel._btnUnlock")) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            // the popup may be gone by the time this callback runs
            if (auto* s = self.Get()) s->ClickUnlock();
        });
    }
    if (auto* b = engine::ExpectAlive(_btnCancel, "PopupUnlockLevel._btnCancel")) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            // the popup may be gone by the time this callback runs
            if (auto* s = self.Get()) s->ClickCancel();
        });
    }
}

void PopupUnlockLevel::OnShow() {
    PopupBase::OnShow();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) ads->ShowMRECsBottom(false);
}

void PopupUnlockLevel::OnHide() {
    PopupBase::OnHide();
    callbackAction = nullptr;
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) {
        ads->HideMRECs(false);
        ads->RaisePopupShow(false);
    }
}

void PopupUnlockLevel::ClickUnlock() {
    Click();
    auto* ads = AdsManager::instance.Get();
    if (!ads) return;  // no ad manager, no reward: the level stays locked
    engine::Ref<PopupUnlockLevel> self(this);
    ads->ShowRewardVideo(
        [self] {
            // the popup may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnRewardGranted();
        },
        "");
}

void PopupUnlockLevel::OnRewardGranted() {
    // The action may open other screens; it runs from a copy so that hiding cannot pull it
    // away while it runs.
    std::function<void()> action = callbackAction;
    if (action) action();
    OnHide();
}

void PopupUnlockLevel::ClickCancel() {
    Click();
    OnHide();
}

}  // namespace game
