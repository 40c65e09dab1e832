#include "game/_Game/Scripts/Ui/PopupDonePictureLevel.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Audio/AudioManager.h"

namespace game {

namespace {
constexpr float kConfettiDelay = 1.f;

void SetActive(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* b = engine::ExpectAlive(button, "PopupDonePictureLevel._btnDone"))
        b->gameObject()->SetActive(active);
}
}  // namespace

void PopupDonePictureLevel::OnInit() {
    PopupBase::OnInit();
    SetActive(_btnDone, false);
    // nothing is bound yet, or the button went with the popup
    if (engine::Button* old = bound_.Get()) old->onClick.RemoveListener(listener_);
    bound_.Reset();
    if (engine::Button* b = engine::ExpectAlive(_btnDone, "PopupDonePictureLevel._btnDone")) {
        engine::Ref<PopupDonePictureLevel> self(this);
        listener_ = b->onClick.AddListener([self] {
            // the popup may be gone by the time this callback runs
            if (auto* p = self.Get()) p->OnDoneClicked();
        });
        bound_ = b;
    }
    // the first set-up has no source yet
    if (engine::AudioSource* old = _doneSource.Get()) engine::Destroy(old->gameObject());
    AudioManager* audio = AudioManager::Instance();
    engine::AudioSource* source = audio ? audio->GetAudioSource() : nullptr;
    if (source) {
        source->transform()->SetParent(transform(), true);
        source->playOnAwake = false;
        source->set_loop(false);
        source->set_clip(audio->GetClip(AudioType::ClickButtonDone));
    }
    _doneSource = source;
}

void PopupDonePictureLevel::OnShow() {
    PopupBase::OnShow();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundRandom(AudioType::Praise);
    if (_confettiTween) _confettiTween->Kill();
    engine::Ref<PopupDonePictureLevel> self(this);
    _confettiTween = engine::Tweens::DelayedCall(
        kConfettiDelay,
        [self] {
            // the popup may be gone by the time this callback runs
            PopupDonePictureLevel* p = self.Get();
            if (!p) return;
            if (auto* fx = engine::ExpectAlive(p->_confettiParticleSystem,
                                               "PopupDonePictureLevel._confettiParticleSystem"))
                fx->Play();
            SetActive(p->_btnDone, true);
        },
        /*ignoreTimeScale=*/true);
}

void PopupDonePictureLevel::OnHide() {
    if (_confettiTween) _confettiTween->Kill();
    _confettiTween.reset();
    SetActive(_btnDone, false);
    PopupBase::OnHide();
}

void PopupDonePictureLevel::OnDoneClicked() {
    SetActive(_btnDone, false);
    float wait = 0;
    // without a free audio source the popup waits no sound
    if (engine::AudioSource* source = _doneSource.Get()) {
        source->Play();
        if (auto clip = source->clip()) wait = clip->length();
    }
    if (doneWait_) doneWait_->Kill();
    engine::Ref<PopupDonePictureLevel> self(this);
    doneWait_ = engine::Tweens::DelayedCall(wait, [self] {
        // the popup may be gone by the time this callback runs
        PopupDonePictureLevel* p = self.Get();
        if (!p) return;
        p->OnHide();
        if (p->_onDone) p->_onDone();
    });
}

void PopupDonePictureLevel::OnDestroy() {
    // the button may have gone first with the scene
    if (engine::Button* b = bound_.Get()) b->onClick.RemoveListener(listener_);
    if (_confettiTween) _confettiTween->Kill();
    if (doneWait_) doneWait_->Kill();
}

}  // namespace game
