#pragma once
// RateUs: the five-star rating prompt that follows the player's first completed level.
// Tapping star i lights stars 0..i one after the other (0.1 s of game time apart) and then
// submits i; the rate button submits the current choice (0 when none was made). Submitting
// opens the interstitial gate (AdsManager::SetDone), asks ReviewClient for the in-app review
// when the fifth star (index 4) was chosen, and 0.15 s later hides the prompt and runs
// actionCallback once. The close button (hidden from the start) hides without the callback.
//
// Star taps during the lighting animation start further animations; each runs to its end
// and submits, as the player would see it happen.
//
// Lifetime: a popup of the home scene, registered with the UI manager, shown at most once
// per installation by the in-game screen (which writes "done_rate_us"). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/PopupBase.h"
#include "game/rating/ReviewClient.h"

namespace game {

class RateUs : public PopupBase {
  public:
    static constexpr float kStarStep = 0.1f;
    static constexpr float kCloseDelay = 0.15f;
    static constexpr int kReviewStar = 4;

    std::vector<engine::Ref<engine::Button>> btnArray;
    std::vector<engine::Ref<engine::UIImage>> imgArray;
    engine::SpritePtr goldStar, silverStar;
    engine::Ref<engine::GameObject> inputGO;  // not used by the prompt
    engine::Ref<ReviewClient> reviewClient;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnRate;
    std::string androidId;
    std::string iosId;  // not used by the prompt
    int32_t rateCount = 0;
    // Runs once after the prompt closed through the rate routine, then cleared.
    std::function<void()> actionCallback;

    void Start() override;
    void OnShow() override;
    void OnHide() override;

    void CallbackHide(std::function<void()> callback);
    void OnChooseStar(int star);
    void RateForUs(int count);

    // Times the rate routine ran (each one opened the gate once).
    int RateCount() const { return rates_; }

  private:
    engine::Routine I_Choose();
    engine::Routine I_Rate();
    int rates_ = 0;
};

}  // namespace game
