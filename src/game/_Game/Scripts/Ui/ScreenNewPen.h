#pragma once
// ScreenNewPen: shown between levels; animates how far the play-to-earn pen being earned has
// come and celebrates when it unlocks. Callers (the level-completion popup, the in-game next
// button) hide the in-game screen and chain
//     GetScreen<ScreenNewPen>()->SetNextButtonAction(next)->UpdatePenProgress(u, id, p)->OnShow();
// passing what DataUser::UpdateCurrentPenUnlockProgress reported: (true, id of the pen just
// unlocked, 100) or (false, id of the pen being earned, its percent).
//
// Timeline of a show (scaled game time unless noted): the pen grows from 0.5 to 1.3 over
// 1.8 s (OutBack); then the percent text counts from "0" to the percent over 1.8 s while the
// pen picture and the progress bar fill to percent / 100 over 1.8 s; when the bar is full:
// - progress only (also a percent of 100 without an unlock): btnNext appears;
// - a pen unlocked: the new-icon pops, the percent and bar go, btnSet ("use this pen")
//   appears at once and btnNextSmall 2 s of real time later, with circle, confetti, magic dust
//   and the ConfettiEndLevel sound.
// Both resume the background music. Exactly one way forward is offered, and each loads the
// next level: btnNext runs the caller's action; btnSet selects the new pen first; btnNextSmall
// sets the new-pen red dot. Hiding stops the effects and every pending step of the timeline.
//
// Lifetime: a screen of the home scene, registered with the UI manager. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/ScreenBase.h"

namespace game {

class ScreenNewPen : public ScreenBase {
  public:
    static constexpr float kPenGrowSeconds = 1.8f;
    static constexpr float kFillSeconds = 1.8f;
    static constexpr float kNextSmallDelaySeconds = 2.f;

    engine::Ref<engine::Button> btnSet;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnNextSmall;
    engine::Ref<engine::Text> tmpPercent;
    engine::Ref<engine::UIImage> imgProgressFillAmount;
    engine::Ref<engine::UIImage> imgPen;
    engine::Ref<engine::UIImage> imgPenFillAmount;
    engine::Ref<engine::GameObject> newIconGo;
    engine::Ref<engine::GameObject> progressGo;
    engine::Ref<engine::GameObject> penGo;
    engine::Ref<engine::GameObject> _circleGameObject;
    engine::Ref<engine::ParticleSystem> _magicDustParticleSystem;
    engine::Ref<engine::ParticleSystem> _confettiParticleSystem;
    bool isUnlockPen = false;
    int percent = 0;

    // btnNext's only handler becomes: click sound, `action`, hide this screen.
    ScreenNewPen* SetNextButtonAction(std::function<void()> action);
    ScreenNewPen* UpdatePenProgress(bool isUnlockPen, int penID, int percent);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    // "1,234" for 1234: the counter's text.
    static std::string FormatCount(int value);

  private:
    engine::Routine Animate();
    void OnProgressFilled();
    void StopEffects();
    void StopTimeline();
    static void ContinueToNextLevel();

    engine::RoutineHandle animation_{};
    std::vector<engine::TweenPtr> tweens_;
};

}  // namespace game
