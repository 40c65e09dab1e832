/*
 * Drives the painting screen's three buttons through one-shot callback lists. Painting code adds
 * callbacks with SubscribeAction, and a click on the matching button plays a sound and drains that
 * list through RunOnce. Back and done view also bring up the album and end in OnHide, while done
 * step only hides its own button. OnHide empties all three lists, so subscriptions have to be made
 * anew after each hide.
 */
#include "game/_Game/Scripts/Ui/ScreenInGamePaintingPicture.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

namespace game {

namespace {

void Sound(AudioType type) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type);
}

void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* b = engine::ExpectAlive(button, "a ScreenInGamePaintingPicture button"))
        b->gameObject()->SetActive(active);
}

void ShowAlbum() {
    // Without a UI manager no album opens, but the click handlers still run their callbacks and
    // hide the screen.
    if (UIManager* ui = UIManager::Instance()) ui->ShowScreen<ScreenPaintingAlbum>();
}

}  // namespace

void RunOnce(std::vector<std::function<void()>>& list) {
    std::vector<std::function<void()>> calls;
    // Swapping first lets a callback call SubscribeAction without growing the vector being
    // iterated. Its new entry waits for the next press of done step; after back or done view, the
    // OnHide that follows drops it.
    calls.swap(list);
    for (auto& call : calls)
        if (call) call();
}

// Callbacks run in the order they were added. The same one added twice runs twice, and an empty
// one is accepted because RunOnce skips it.
void ScreenInGamePaintingPicture::SubscribeAction(ActionType type, std::function<void()> action) {
    switch (type) {
        case ActionType::Back:
            _onBack.push_back(std::move(action));
            break;
        case ActionType::DoneStep:
            _onDoneStep.push_back(std::move(action));
            break;
        case ActionType::DoneView:
            _onDoneView.push_back(std::move(action));
            break;
    }
}

void ScreenInGamePaintingPicture::SetActiveBackButton(bool isActive) {
    SetButtonActive(_backButton, isActive);
}

void ScreenInGamePaintingPicture::SetActiveDoneStepButton(bool isActive) {
    SetButtonActive(_doneStepButton, isActive);
    if (isActive) Sound(AudioType::ShowButtonStickDone);
}

void ScreenInGamePaintingPicture::SetActiveDoneViewButton(bool isActive) {
    SetButtonActive(_doneViewButton, isActive);
}

void ScreenInGamePaintingPicture::OnInit() {
    ScreenBase::OnInit();
    // A repeated OnInit would otherwise leave the old handlers attached, and one click would run
    // twice.
    for (auto& l : listeners_)
        // buttons may have gone first with the scene
        if (auto* b = l.button.Get()) b->onClick.RemoveListener(l.id);
    listeners_.clear();
    engine::Ref<ScreenInGamePaintingPicture> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button,
                    void (ScreenInGamePaintingPicture::*handler)()) {
        engine::Button* b = engine::ExpectAlive(button, "a ScreenInGamePaintingPicture button");
        if (!b) return;
        const int id = b->onClick.AddListener([self, handler] {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) (s->*handler)();
        });
        // The id is kept with its button because RemoveListener needs both.
        listeners_.push_back({button, id});
    };
    bind(_backButton, &ScreenInGamePaintingPicture::OnBackClicked);
    bind(_doneStepButton, &ScreenInGamePaintingPicture::OnDoneStepClicked);
    bind(_doneViewButton, &ScreenInGamePaintingPicture::OnDoneViewClicked);
    SetActiveDoneStepButton(false);
    SetActiveDoneViewButton(false);
}

void ScreenInGamePaintingPicture::OnShow() {
    // The direct banner is destroyed before the ads manager shows its own at the bottom centre.
    ScreenBase::OnShow();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->DestroyBanner();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) {
        ads->HideMRECs(false);
        ads->ShowBanner(BannerPosition::BottomCenter);
    }
}

void ScreenInGamePaintingPicture::OnHide() {
    ScreenBase::OnHide();
    _onBack.clear();
    _onDoneStep.clear();
    _onDoneView.clear();
}

void ScreenInGamePaintingPicture::OnDestroy() {
    for (auto& l : listeners_)
        // buttons may have gone first with the scene
        if (auto* b = l.button.Get()) b->onClick.RemoveListener(l.id);
    listeners_.clear();
}

void ScreenInGamePaintingPicture::OnBackClicked() {
    Sound(AudioType::CLICK);
    ShowAlbum();
    // Must come before OnHide, which clears the list.
    RunOnce(_onBack);
    OnHide();
}

void ScreenInGamePaintingPicture::OnDoneStepClicked() {
    Sound(AudioType::Stick);
    RunOnce(_onDoneStep);
    // Hiding comes last, so it also overrides a callback that shows the button during the call.
    SetActiveDoneStepButton(false);
}

void ScreenInGamePaintingPicture::OnDoneViewClicked() {
    Sound(AudioType::ClickButtonDone);
    ShowAlbum();
    RunOnce(_onDoneView);
    OnHide();
}

}  // namespace game
