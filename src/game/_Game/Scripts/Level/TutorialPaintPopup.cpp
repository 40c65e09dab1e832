/*
 * Shows the painting tutorial as a popup: a picture sequence played like a video, and an OK button
 * that appears only after a delay. Create builds the objects and links them, OnInit connects the
 * button, and OnShow starts a routine that plays the sequence, waits, grows the button in and then
 * keeps it pulsing. Pressing OK stores that the tutorial was seen and hides the popup. OnHide
 * stops the routine, the booked pulse and the sequence, so that a later OnShow starts from the
 * beginning.
 */
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"

#include <cmath>

#include "engine/core/ExpectAlive.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/UI/LocalizedText.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"

namespace game {

namespace {
constexpr const char* kTutorialKey = "TutorialShowed";
// Seconds the button stays at scale 0. It then grows for 0.36 seconds, and the first pulse follows
// one second later, about 5.4 seconds after the popup opens.
constexpr float kOkDelay = 4.f;
}  // namespace

// --- TutorialVideoPlayer ---

void TutorialVideoPlayer::Play() {
    playing_ = true;
    frame_ = 0;
    elapsed_ = 0;
    // The first picture has to be set here: Update changes the sprite only when the frame number
    // changes, and it starts at 0 already.
    Show();
}

void TutorialVideoPlayer::Stop() {
    // The last picture stays on screen; Play is what rewinds.
    playing_ = false;
}

void TutorialVideoPlayer::Show() {
    engine::UIImage* img = engine::ExpectAlive(target, "TutorialVideoPlayer.target");
    // The range check also covers an empty list, where frame 0 does not exist.
    if (img && frame_ >= 0 && frame_ < static_cast<int>(frames.size()))
        img->sprite = frames[frame_];
}

void TutorialVideoPlayer::Update() {
    // An empty list must stop here, since the frame number is later taken modulo the list size.
    if (!playing_ || frames.empty() || fps <= 0) return;
    elapsed_ += engine::Time::deltaTime();
    // The frame comes from the total time played, so a slow game frame skips pictures instead of
    // slowing the sequence. At 12 fps, 1 second gives frame 12; with 10 pictures a loop shows
    // number 2, while a single run stays on number 9 and ends.
    int f = static_cast<int>(std::floor(elapsed_ * fps));
    const int n = static_cast<int>(frames.size());
    if (f >= n) {
        if (isLooping) {
            f %= n;
        } else {
            f = n - 1;
            playing_ = false;
        }
    }
    if (f != frame_) {
        frame_ = f;
        Show();
    }
}

void TutorialVideoPlayer::LoadFromCatalogue(const ContentCatalogue& catalogue) {
    // Cleared before anything is checked, so a catalogue without a usable entry leaves an empty
    // list and Update stays idle.
    frames.clear();
    const auto& ui = catalogue.Section("ui");
    if (!ui.is_object() || !ui.contains("tutorialPaint") || !ui["tutorialPaint"].is_object()) {
        engine::Log::Warning("TutorialVideoPlayer: the catalogue has no ui.tutorialPaint entry");
        return;
    }
    const auto& entry = ui["tutorialPaint"];
    // A missing value or one of the wrong type leaves the current setting in place, here and for
    // the loop flag.
    if (entry.contains("fps") && entry["fps"].is_number()) fps = entry["fps"].get<float>();
    if (entry.contains("loop") && entry["loop"].is_boolean()) isLooping = entry["loop"].get<bool>();
    if (!entry.contains("frames") || !entry["frames"].is_array()) return;
    for (const auto& f : entry["frames"]) {
        if (!f.is_string()) continue;
        // A frame path has to stay inside the assets folder. One that does not is logged and
        // skipped, and the remaining frames still load in their order.
        auto contained = catalogue.ContainedPathOf(f.get<std::string>());
        if (!contained) {
            engine::Log::Error(ShownPath(catalogue, f.get<std::string>()) + ": " +
                               engine::FileSystem::kOutsideAssets);
            continue;
        }
        const std::string& path = *contained;
        // A picture that cannot be loaded makes the sequence shorter; no empty entry is added for
        // it.
        if (engine::SpritePtr s = engine::SpriteLoader::FromPng(path))
            frames.push_back(std::move(s));
        else
            engine::Log::Warning("TutorialVideoPlayer: frame left out: " + path);
    }
}

// --- TutorialPaintPopup ---

void TutorialPaintPopup::OnInit() {
    PopupBase::OnInit();
    if (engine::Button* ok = engine::ExpectAlive(_okButton, "TutorialPaintPopup._okButton")) {
        engine::Ref<TutorialPaintPopup> self(this);
        okListener_ = ok->onClick.Subscribe([self] {
            // the popup may be gone by the time this callback runs
            if (TutorialPaintPopup* p = self.Get()) p->OnOkClicked();
        });
    }
}

void TutorialPaintPopup::OnShow() {
    // A routine does not run on an inactive object, and OnHide leaves it inactive.
    gameObject()->SetActive(true);
    // The base class's OnShow is called from inside the routine, once the button has been shrunk,
    // so the popup does not open with the button at full size.
    StartRoutine(ShowRoutine());
}

engine::Routine TutorialPaintPopup::ShowRoutine() {
    engine::Button* ok = engine::ExpectAlive(_okButton, "TutorialPaintPopup._okButton");
    if (ok) {
        // OnHide ends the booked call but not a pulse already scaling the button. Such a tween
        // from an earlier showing could overwrite the zero scale set next.
        engine::Tweens::Kill(ok->transform());
        ok->transform()->set_localScale({0, 0, 0});
    }
    gameObject()->SetActive(true);
    PopupBase::OnShow();
    if (TutorialVideoPlayer* video =
            engine::ExpectAlive(_videoPlayer, "TutorialPaintPopup._videoPlayer"))
        video->Play();

    co_await engine::WaitForSeconds(kOkDelay);

    // The button is looked up again because it may have been destroyed during the wait.
    ok = engine::ExpectAlive(_okButton, "TutorialPaintPopup._okButton");
    if (!ok) co_return;
    engine::Ref<TutorialPaintPopup> self(this);
    // OutBack goes slightly past full size and settles back. Pulsing is booked only when this
    // ends, so the two never scale the button together.
    engine::Tweens::DOScale(ok->transform(), 1.f, 0.36f)
        ->SetEase(engine::Ease::OutBack)
        ->OnComplete([self] {
            // the popup may be gone by the time this callback runs
            if (TutorialPaintPopup* p = self.Get()) p->SchedulePulse();
        });
}

void TutorialPaintPopup::SchedulePulse() {
    // Drops a call that is still booked, so that there is one chain of pulses at a time.
    if (_tween) _tween->Kill();
    engine::Ref<TutorialPaintPopup> self(this);
    // A repeating one-second call: each firing pulses the button and books the next one.
    _tween = engine::Tweens::DelayedCall(
        1.f,
        [self] {
            // the popup may be gone by the time this callback runs
            TutorialPaintPopup* p = self.Get();
            // With the popup gone nothing new is booked, and the chain ends here.
            if (!p) return;
            // Four yoyo loops of 0.25 seconds go up, down, up and down, taking 1 second. The even
            // count brings the button back to its starting scale about when the next call fires.
            if (engine::Button* ok =
                    engine::ExpectAlive(p->_okButton, "TutorialPaintPopup._okButton"))
                engine::Tweens::DOScale(ok->transform(), 1.05f, 0.25f)
                    ->SetEase(engine::Ease::InOutQuad)
                    ->SetLoops(4, engine::LoopType::Yoyo);
            p->SchedulePulse();
        },
        true);
}

void TutorialPaintPopup::OnHide() {
    if (_tween) _tween->Kill();
    // Forgetting the killed tween keeps the next SchedulePulse or OnHide from touching it again.
    _tween.reset();
    // Hiding during the wait must also cancel the rest of ShowRoutine, or the button would start
    // to grow on a hidden popup.
    StopAllRoutines();
    if (TutorialVideoPlayer* video =
            engine::ExpectAlive(_videoPlayer, "TutorialPaintPopup._videoPlayer"))
        video->Stop();
    PopupBase::OnHide();
    gameObject()->SetActive(false);
}

void TutorialPaintPopup::OnOkClicked() {
    // Still growing in from scale 0: not pressable yet.
    if (engine::Button* ok = engine::ExpectAlive(_okButton, "TutorialPaintPopup._okButton"))
        if (ok->transform()->localScale().x <= 0.01f) return;
    engine::PreferenceStore& store = GamePrefs::Store();
    store.SetInt(kTutorialKey, 1);
    // A failed save is only logged; the popup closes all the same, with the value set in the
    // store.
    if (!store.Save()) engine::Log::Warning("TutorialPaintPopup: \"TutorialShowed\" not saved yet");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioType::CLICK);
    OnHide();
}

TutorialPaintPopup* TutorialPaintPopup::Create(engine::Transform* canvas,
                                               const ContentCatalogue* catalogue,
                                               engine::SpritePtr okSprite) {
    engine::ConstructionScope scope;
    engine::GameObject* root = engine::CreateUIObject("TutorialPaintPopup", canvas);
    root->set_layer(engine::kUILayer);
    static_cast<engine::RectTransform*>(root->transform())->StretchToParent();
    // The group sits on the root, above the video and the button, and is handed to the popup as
    // its canvasGroup below.
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* dim = root->AddComponent<engine::UIImage>();
    dim->color = {0, 0, 0, 0.6f};

    engine::GameObject* frame = engine::CreateUIObject("Video", root->transform());
    frame->set_layer(engine::kUILayer);
    auto* fRt = static_cast<engine::RectTransform*>(frame->transform());
    fRt->sizeDelta = {800, 800};
    fRt->anchoredPosition = {0, 150};
    auto* img = frame->AddComponent<engine::UIImage>();
    img->preserveAspect = true;
    auto* video = frame->AddComponent<TutorialVideoPlayer>();
    video->target = img;
    // Without a catalogue the player has no pictures and stays idle, but the popup can still be
    // shown and closed.
    if (catalogue) video->LoadFromCatalogue(*catalogue);

    engine::GameObject* okGo = engine::CreateUIObject("OK", root->transform());
    okGo->set_layer(engine::kUILayer);
    auto* okRt = static_cast<engine::RectTransform*>(okGo->transform());
    okRt->sizeDelta = {360, 140};
    okRt->anchoredPosition = {0, -420};
    auto* okImg = okGo->AddComponent<engine::UIImage>();
    okImg->sprite = okSprite;
    // With no sprite given, the button is drawn as a plain green shape with rounded corners.
    if (!okSprite) {
        okImg->color = {0.3f, 0.75f, 0.35f, 1};
        okImg->cornerRadius = 60;
    }
    auto* ok = okGo->AddComponent<engine::Button>();
    ok->targetGraphic = okImg;
    engine::GameObject* label = engine::CreateUIObject("Label", okGo->transform());
    label->set_layer(engine::kUILayer);
    static_cast<engine::RectTransform*>(label->transform())->StretchToParent();
    auto* text = label->AddComponent<engine::Text>();
    ShowText(text, "tutorial.ok");
    text->fontSize = 72;
    text->bold = true;
    // The label covers the whole button, so it must not take the touches meant for it.
    text->raycastTarget = false;

    auto* popup = root->AddComponent<TutorialPaintPopup>();
    popup->canvasGroup = group;
    popup->_videoPlayer = video;
    // OnInit subscribes to this button and ShowRoutine scales it, so the link has to be set before
    // either runs.
    popup->_okButton = ok;
    return popup;
}

}  // namespace game
