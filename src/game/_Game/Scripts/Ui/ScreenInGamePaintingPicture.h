#pragma once
// ScreenInGamePaintingPicture: the screen shown while an album picture is painted, with its
// back, done-step and done-view buttons. Each button runs the callbacks subscribed to its
// action once and forgets them; the screen's OnHide forgets every subscription. The done-step
// button hides itself when pressed, so a second quick press finds nothing to call.
//
// Back and done view show the album again (the level's own subscriptions destroy the picture
// level); done step confirms the current layer.
// Lifetime: a screen of the home scene, registered with the UI manager. Main thread only.
#include <functional>
#include <vector>

#include "engine/ui/Button.h"
#include "game/Framework/UI/ScreenBase.h"

namespace game {

class ScreenInGamePaintingPicture : public ScreenBase {
  public:
    enum class ActionType { Back = 0, DoneStep = 1, DoneView = 2 };

    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Button> _doneStepButton;
    engine::Ref<engine::Button> _doneViewButton;
    std::vector<std::function<void()>> _onBack;
    std::vector<std::function<void()>> _onDoneStep;
    std::vector<std::function<void()>> _onDoneView;

    void SubscribeAction(ActionType type, std::function<void()> action);
    void SetActiveBackButton(bool isActive);
    // Showing it also plays its appearance sound.
    void SetActiveDoneStepButton(bool isActive);
    void SetActiveDoneViewButton(bool isActive);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

    // The button handlers (public so tests and scenes can press them like the buttons do).
    void OnBackClicked();
    void OnDoneStepClicked();
    void OnDoneViewClicked();

  private:
    struct Listener {
        engine::Ref<engine::Button> button;
        int id = 0;
    };
    std::vector<Listener> listeners_;
};

// Runs every callback of `list` once, after clearing it (a callback may subscribe anew).
void RunOnce(std::vector<std::function<void()>>& list);

}  // namespace game
