#pragma once
// PopupDonePictureLevel: shown when the last layer of an album picture has been confirmed.
// It praises the player at once; 1 s later (real time) the confetti plays and the done button
// appears. The button plays the popup's own sound, waits for the clip's length (game time)
// and then hides the popup and runs the done action (the level sets it: destroy the picture
// level, show the album).
//
// Lifetime: a popup of the home scene, registered with the UI manager. Main thread only.
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/Framework/UI/PopupBase.h"

namespace game {

class PopupDonePictureLevel : public PopupBase {
  public:
    engine::Ref<engine::Button> _btnDone;
    engine::Ref<engine::ParticleSystem> _confettiParticleSystem;
    std::function<void()> _onDone;
    engine::TweenPtr _confettiTween;
    engine::Ref<engine::AudioSource> _doneSource;

    void SetActionDone(std::function<void()> action) { _onDone = std::move(action); }
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    void OnDoneClicked();

  private:
    engine::Ref<engine::Button> bound_;
    int listener_ = 0;
    engine::TweenPtr doneWait_;
};

}  // namespace game
