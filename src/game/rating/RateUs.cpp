/*
 * Handles the star prompt from tap to close. Start wires the buttons, a star tap runs I_Choose to
 * light the images, and both that routine and the rate button lead to I_Rate, which opens the ad
 * gate, may start a review, hides the prompt and runs the stored callback. rateCount is the choice
 * shared by these steps and is zero-based.
 */
#include "game/rating/RateUs.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Log.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {

void RateUs::Start() {
    if (auto* close = engine::ExpectAlive(btnClose, "RateUs.btnClose"))
        close->gameObject()->SetActive(false);
    engine::Ref<RateUs> self(this);
    for (size_t i = 0; i < btnArray.size(); ++i) {
        engine::Button* star = engine::ExpectAlive(btnArray[i], "a RateUs.btnArray star");
        // A missing star is skipped, but the others keep their own array position as their value.
        if (!star) continue;
        const int index = static_cast<int>(i);
        star->onClick.AddListener([self, index] {
            // the prompt may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnChooseStar(index);
        });
    }
    if (auto* rate = engine::ExpectAlive(btnRate, "RateUs.btnRate"))
        rate->onClick.AddListener([self] {
            // the prompt may be gone by the time this callback runs
            RateUs* s = self.Get();
            if (!s) return;
            AudioManager::Instance()->PlaySound(AudioType::CLICK);
            s->RateForUs(s->rateCount);
        });
    if (auto* close = engine::ExpectAlive(btnClose, "RateUs.btnClose"))
        close->onClick.AddListener([self] {
            // the prompt may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnHide();
        });
    androidId = ReviewClient::packageIdentifier;
}

void RateUs::OnShow() {
    PopupBase::OnShow();
    rateCount = 0;
    for (auto& img : imgArray)
        if (auto* i = engine::ExpectAlive(img, "a RateUs.imgArray star")) i->sprite = silverStar;
}

void RateUs::OnHide() {
    PopupBase::OnHide();
}

void RateUs::CallbackHide(std::function<void()> callback) {
    actionCallback = std::move(callback);
}

void RateUs::OnChooseStar(int star) {
    rateCount = star;
    StartRoutine(I_Choose());
}

void RateUs::RateForUs(int count) {
    rateCount = count;
    StartRoutine(I_Rate());
}

engine::Routine RateUs::I_Choose() {
    for (size_t k = 0; k < imgArray.size(); ++k) {
        if (auto* img = engine::ExpectAlive(imgArray[k], "a RateUs.imgArray star"))
            img->sprite = static_cast<int>(k) <= rateCount ? goldStar : silverStar;
        // The wait also follows the last image, so with five images the submission starts about
        // 0.5 s after the tap.
        co_await engine::WaitForSeconds(kStarStep);
    }
    StartRoutine(I_Rate());
}

engine::Routine RateUs::I_Rate() {
    ++rates_;
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get())
        ads->SetDone();
    else
        engine::Log::Warning("RateUs: no ad manager; the interstitial gate stays as it is");
    engine::Log::Error("start rate");
    if (rateCount >= kReviewStar) {
        if (auto* client = engine::ExpectAlive(reviewClient, "RateUs.reviewClient"))
            client->StartRequestReview();
        else
            engine::Log::Warning("RateUs: no review client; the review is skipped");
    }
    co_await engine::WaitForSeconds(kCloseDelay);
    OnHide();
    // The callback leaves its member before it runs, so a new one that it registers through
    // CallbackHide is not wiped afterwards. The explicit nullptr is needed because a moved-from
    // std::function has an unspecified value.
    auto callback = std::move(actionCallback);
    actionCallback = nullptr;
    if (callback) callback();
}

}  // namespace game
