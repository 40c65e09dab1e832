/*
 * Runs the rating panel from its slide-in to the review or the feedback view. Awake requests a
 * review ticket in the background, ShowPopup resets the view and animates it in, and a star click
 * either launches the review and hides the panel or reveals the feedback view. sequence1 holds the
 * show and hide animation and sequence2 the feedback one; each is killed before it is replaced.
 * _playReviewInfo carries the ticket from InitReview to LaunchReview, with token 0 meaning that
 * there is none.
 */
#include "game/rating/RateManager.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/rating/ReviewClient.h"

namespace game::KX::Rate {
namespace {

engine::TweenPtr AlphaTween(engine::CanvasGroup* group, float from, float to, float duration) {
    auto t = engine::Tweens::To<float>(
        [ref = engine::Ref<engine::CanvasGroup>(group)] {
            // the fade may outlive its group
            auto* g = ref.Get();
            return g ? g->alpha : 0.f;
        },
        [ref = engine::Ref<engine::CanvasGroup>(group)](float v) {
            // the fade may outlive its group
            if (auto* g = ref.Get()) g->alpha = v;
        },
        to, duration);
    // The start value is given explicitly, so a fade begins at `from` whatever alpha an
    // interrupted fade left behind.
    t->SetFrom(from);
    if (group) t->SetTarget(group->Id());
    return t;
}

engine::TweenPtr SlideY(engine::RectTransform* rect, float to, float duration) {
    return engine::Tweens::DOAnchorPosY(rect, to, duration)->SetEase(engine::Ease::Linear);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = engine::ExpectAlive(go, "a RateManager part")) g->SetActive(on);
}

}  // namespace

void RateManager::Awake() {
    initReviewRoutine_ = StartRoutine(InitReview(false));
}

void RateManager::OnDestroy() {
    if (sequence1) sequence1->Kill();
    if (sequence2) sequence2->Kill();
}

// Puts the panel back to its unrated state before animating, because the same object can be shown
// again after HidePopup. Clearing showFB lets the feedback view open once more in the new showing.
void RateManager::ShowPopup() {
    SetActive(objSubmitGray, true);
    SetActive(objSubmitGreen, false);
    for (auto& star : starsOn) SetActive(star, false);
    showFB = false;
    if (auto* g = engine::ExpectAlive(canvasGroup, "RateManager.canvasGroup")) {
        g->blocksRaycasts = true;
        g->interactable = true;
    }
    if (auto* c = engine::ExpectAlive(container, "RateManager.container"))
        c->anchoredPosition.y = -panelHeight;
    if (sequence1) sequence1->Kill();
    sequence1 = engine::Tweens::NewSequence();
    sequence1->Append(AlphaTween(canvasGroup.Get(), 0.f, 1.f, effectTime));
    if (auto* c = engine::ExpectAlive(container, "RateManager.container"))
        sequence1->Join(SlideY(c, 0.f, effectTime));
    engine::Ref<RateManager> self(this);
    sequence1->SetTarget(Id());
    // The backdrop gets its listener only when the slide-in is complete, so a tap on it during the
    // animation does not close the panel.
    sequence1->OnComplete([self] {
        // the panel may be gone by the time this callback runs
        RateManager* s = self.Get();
        if (!s) return;
        if (auto* b = engine::ExpectAlive(s->btnBackdrop, "RateManager.btnBackdrop"))
            b->onClick.AddListener([self] {
                // the panel may be gone by the time this callback runs
                if (auto* m = self.Get()) m->HidePopup();
            });
    });
}

void RateManager::HidePopup() {
    // Dropping the listener first keeps a second backdrop tap from restarting the hide animation.
    // It also leaves the button empty for the listener that the next ShowPopup adds.
    if (auto* b = engine::ExpectAlive(btnBackdrop, "RateManager.btnBackdrop"))
        b->onClick.RemoveAllListeners();
    if (sequence1) sequence1->Kill();
    sequence1 = engine::Tweens::NewSequence();
    if (auto* c = engine::ExpectAlive(container, "RateManager.container"))
        sequence1->Append(SlideY(c, -panelHeight, effectTime));
    sequence1->Join(AlphaTween(canvasGroup.Get(), 1.f, 0.f, effectTime));
    sequence1->SetTarget(Id());
    engine::Ref<RateManager> self(this);
    sequence1->OnComplete([self] {
        // the panel may be gone by the time this callback runs
        RateManager* s = self.Get();
        if (!s) return;
        if (auto* g = engine::ExpectAlive(s->canvasGroup, "RateManager.canvasGroup")) {
            // Input is released only after the fade, so the panel goes on blocking what lies
            // behind it while it is still visible.
            g->blocksRaycasts = false;
            g->interactable = false;
        }
    });
}

void RateManager::OnStarClick(int value) {
    SetActive(objSubmitGray, false);
    SetActive(objSubmitGreen, true);
    for (size_t i = 0; i < starsOn.size(); ++i) SetActive(starsOn[i], static_cast<int>(i) <= value);
    // Values are zero-based. A value of 3 lights four stars and leads to the feedback view, while
    // 4 lights five and leads to the review.
    if (value > 3)
        RateAndReview();
    else
        ShowFeedback();
}

void RateManager::ShowFeedback() {
    if (showFB) return;
    showFB = true;
    ++feedbackShows_;
    engine::GameObject* feedback = engine::ExpectAlive(feedbackObj, "RateManager.feedbackObj");
    if (feedback) feedback->transform()->set_localScale({0, 0, 0});
    SetActive(titleObject, false);
    if (sequence2) sequence2->Kill();
    sequence2 = engine::Tweens::NewSequence();
    if (auto* row = engine::ExpectAlive(starRow, "RateManager.starRow"); row && topPoint)
        sequence2->Append(engine::Tweens::DOMove(row->transform(), topPoint->position(), effectTime)
                              ->SetEase(engine::Ease::Linear));
    if (feedback)
        sequence2->Join(engine::Tweens::DOScale(feedback->transform(), 1.f, effectTime)
                            ->SetEase(engine::Ease::Linear));
    sequence2->SetTarget(Id());
}

void RateManager::RateAndReview() {
    // The routine belongs to this component, and HidePopup leaves the object in the scene, so the
    // review can go on while the panel slides away.
    StartRoutine(LaunchReview());
    HidePopup();
}

void RateManager::DirectlyOpen() {
    ReviewClient::OpenStorePage(ReviewClient::StoreWebLink());
}

// Fetches a ticket into _playReviewInfo. `force` only decides what a failure does: the early
// request from Awake passes false and just logs, while a request made after a top rating passes
// true and opens the store page.
engine::Routine RateManager::InitReview(bool force) {
    if (!engine::Platform::Exists()) {
        engine::Log::Error("RateManager: no platform services; no review ticket");
        if (force) DirectlyOpen();
        co_return;
    }
    if (!_reviewManager) _reviewManager = &engine::Platform::Get().review();
    auto request = ReviewWait::RequestFlow(*_reviewManager);
    // The wait sees the outcome through a plain pointer; `request` keeps it alive.
    co_await engine::WaitUntil([r = request.get()] { return r->done; });
    if (!request->success) {
        engine::Log::Warning("RateManager: the review flow could not be requested");
        if (force) DirectlyOpen();
        co_return;
    }
    _playReviewInfo = request->info;
}

engine::Routine RateManager::LaunchReview() {
    if (_playReviewInfo.token == 0) {
        // The background request may still be waiting. It is stopped so that a single request
        // fills in the ticket; a late reply to the stopped one only writes to the wait object its
        // callback still shares.
        if (initReviewRoutine_) StopRoutine(initReviewRoutine_);
        initReviewRoutine_ = {};
        co_await InitReview(true);
    }
    // Without a ticket the store page has been opened already; launching would only fail.
    if (_playReviewInfo.token == 0 || !engine::Platform::Exists()) co_return;
    _reviewManager = &engine::Platform::Get().review();
    auto launch = ReviewWait::LaunchFlow(*_reviewManager, _playReviewInfo);
    co_await engine::WaitUntil([l = launch.get()] { return l->done; });
    // The ticket is spent whether or not the launch worked. With the token back at 0, a later top
    // rating takes the branch above and requests a new one.
    _playReviewInfo = {};
    if (!launch->success) DirectlyOpen();
}

}  // namespace game::KX::Rate
