#pragma once
// The paint tutorial, shown at a colour pick while the preference "TutorialShowed" is not 1.
// OnShow plays the tutorial clip (a looping frame sequence), keeps the OK button at scale 0
// for 4 s of game time, then grows it in (0.36 s, OutBack) and pulses it once per second
// (real time). Only OK marks the tutorial as seen: it writes "TutorialShowed" = 1, saves the
// store, plays the click and hides the popup.
//
// TutorialVideoPlayer stands in for a video player: it shows `frames` on `target` at `fps`
// frames per second of game time, looping when asked.
//
// Lifetime: one popup of the home scene's interface, registered with the UI manager and
// reused. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/PopupBase.h"

namespace game {

class ContentCatalogue;

class TutorialVideoPlayer : public engine::Component {
  public:
    std::vector<engine::SpritePtr> frames;
    float fps = 8.f;
    bool isLooping = true;
    engine::Ref<engine::UIImage> target;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }
    void Update() override;

    // Frames, fps and loop of the catalogue's ui.tutorialPaint entry ({"frames": [paths],
    // "fps": n, "loop": b}, paths relative to the asset folder). Unreadable frames are logged
    // and left out; a missing entry leaves the player empty (it then shows nothing).
    void LoadFromCatalogue(const ContentCatalogue& catalogue);

  private:
    void Show();
    bool playing_ = false;
    int frame_ = 0;
    double elapsed_ = 0;
};

class TutorialPaintPopup : public PopupBase {
  public:
    engine::Ref<TutorialVideoPlayer> _videoPlayer;
    engine::Ref<engine::Button> _okButton;
    engine::TweenPtr _tween;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnOkClicked();
    // The back key: the same as OK (the tutorial is only ever dismissed).
    bool OnBack() override {
        OnOkClicked();
        return true;
    }

    // Builds the popup under `canvas`: a dimmed full-screen panel, the video frame, the OK
    // button (with `okSprite` when given) and the component; the clip is loaded from
    // `catalogue` when given. Registering it with the UI manager is the caller's.
    static TutorialPaintPopup* Create(engine::Transform* canvas,
                                      const ContentCatalogue* catalogue = nullptr,
                                      engine::SpritePtr okSprite = nullptr);

  private:
    engine::Routine ShowRoutine();
    void SchedulePulse();
    engine::Subscription okListener_;
};

}  // namespace game
