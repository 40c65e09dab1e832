#pragma once
// KX::Rate::RateManager: a self-contained rating panel that slides up from below. A star of
// index above 3 launches the in-app review and closes the panel; a lower star shows the
// feedback view once per showing, moving the star row up to topPoint. The review ticket is
// fetched as soon as the panel is created, so a top rating can launch without a wait; when
// no ticket could be had, the store page is opened in the browser instead.
//
// Nothing in the game opens the panel by itself; KXRate::CallRatePopup creates one.
// Lifetime: the panel object stays in the scene after HidePopup (only faded out and made
// non-blocking); its animations die with it. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/IReviewService.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game::KX::Rate {

class RateManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> starsOn;
    engine::Ref<engine::RectTransform> starRow;
    engine::Ref<engine::GameObject> feedbackObj;
    engine::Ref<engine::GameObject> titleObject;
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Transform> topPoint;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> btnBackdrop;
    engine::Ref<engine::GameObject> objSubmitGray, objSubmitGreen;
    float effectTime = 0.3f;
    std::shared_ptr<engine::Sequence> sequence1, sequence2;
    bool showFB = false;
    float panelHeight = 900.f;
    engine::IReviewService* _reviewManager = nullptr;
    engine::ReviewInfo _playReviewInfo;

    void Awake() override;
    void OnDestroy() override;

    void ShowPopup();
    void HidePopup();
    void OnStarClick(int value);
    void ShowFeedback();
    void RateAndReview();
    void DirectlyOpen();
    engine::Routine InitReview(bool force);
    engine::Routine LaunchReview();

    // Times the feedback view started to show (tests).
    int FeedbackShows() const { return feedbackShows_; }

  private:
    engine::RoutineHandle initReviewRoutine_;
    int feedbackShows_ = 0;
};

}  // namespace game::KX::Rate
