#pragma once
// PopupTimeLapse: plays a finished level's time-lapse ("watch" on the completion popup and on
// a cleared cell of the level list): the picture redraws itself from blank to finished in
// TimeLapse::kSeconds, drawn by a camera framed like the capture camera and shown in
// `_imgFilm` at kFps. The last frame stays until the player closes the popup (close button,
// back key) or taps the film to watch again.
//
// Lifetime: a popup of the home scene, registered with the UI manager; the replayed level and
// its camera live only while it plays and are destroyed when it hides. Main thread only.
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/PopupBase.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace engine {
class Camera;
}

namespace game {

class TimeLapse;

class PopupTimeLapse : public PopupBase {
  public:
    static constexpr int kPixels = 540;
    static constexpr float kFps = 20.f;

    engine::Ref<engine::UIImage> _imgFilm;
    engine::Ref<engine::Button> _btnClose;
    engine::Ref<engine::Button> _btnFilm;

    // Shows the popup playing the recording of `mode` / `number`; false (logged, nothing
    // shown) when that level keeps no recording or it no longer fits the level.
    static bool Watch(ModeType mode, int number);
    // The level just finished: the current mode and its current level.
    static bool WatchCurrentLevel();

    bool Play(ModeType mode, int number);
    bool IsPlaying() const;
    int FramesShown() const { return framesShown_; }

    void OnInit() override;
    void OnHide() override;
    bool OnBack() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowFrame();
    void Stop();

    engine::Ref<TimeLapse> player_;
    engine::Ref<engine::Camera> camera_;
    ModeType mode_ = ModeType::RAINTBOW;
    int number_ = 0;
    float sinceFrame_ = 0;
    int framesShown_ = 0;
    int closeListener_ = 0, filmListener_ = 0;
};

}  // namespace game
