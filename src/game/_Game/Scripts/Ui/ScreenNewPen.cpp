/*
 * Shows how far the player has come towards a pen and, once it is unlocked, celebrates it and
 * offers to select it. UpdatePenProgress stores the result and the picture, and OnShow starts the
 * Animate routine: the pen grows, then the bar, the pen's fill and the counter run together. The
 * end of the fill calls OnProgressFilled, which reveals the buttons that suit the result. The
 * routine is held in animation_ and the tweens in tweens_, so that StopTimeline can end the whole
 * sequence on a hide or a new show.
 */
#include "game/_Game/Scripts/Ui/ScreenNewPen.h"

#include <cstdlib>

#include "engine/core/ExpectAlive.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

namespace game {
namespace {

constexpr float kPenStartScale = 0.5f;
constexpr float kPenEndScale = 1.3f;
// The new-icon's own pop: a gentle pulse for as long as it is shown.
constexpr float kNewIconPulseScale = 1.15f;
// Time for one direction only: with the yoyo loop, a full swell and return takes 0.9 s.
constexpr float kNewIconPulseSeconds = 0.45f;

void Sound(AudioType type) {
    AudioManager::Instance()->PlaySound(type);
}

// May return null when there is no user data; the callers here test it and carry on without
// saving.
DataUser* Profile() {
    return DataManager::Instance()->GetData<DataUser>();
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = engine::ExpectAlive(go, "a ScreenNewPen part")) g->SetActive(active);
}

void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
    if (auto* b = engine::ExpectAlive(button, "a ScreenNewPen button"))
        b->gameObject()->SetActive(active);
}

// The button's only click handler becomes `fn` (the scene's handlers are replaced).
void Replace(const engine::Ref<engine::Button>& button, std::function<void()> fn) {
    if (auto* b = engine::ExpectAlive(button, "a ScreenNewPen button")) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    }
}

}  // namespace

// Groups the digits in threes from the right and puts the sign back at the end.
std::string ScreenNewPen::FormatCount(int value) {
    // Widened before abs because the lowest int, -2147483648, has no positive counterpart in int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three. For 1234567 that is at i
        // = 1 (6 left) and i = 4 (3 left), giving 1,234,567; the i > 0 test keeps 123 from
        // becoming ,123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// The level is advanced before its screen is shown, so the preview that follows belongs to the new
// level.
void ScreenNewPen::ContinueToNextLevel() {
    GameManager::Instance()->NextLevel();
    if (auto* inGame = UIManager::Instance()->ShowScreen<ScreenInGame>()) inGame->ShowReviewImage();
}

// Replaces whatever btnNext did before. The action runs ahead of OnHide and may be empty, in which
// case the click only closes the screen. Returns this so that calls can be chained.
ScreenNewPen* ScreenNewPen::SetNextButtonAction(std::function<void()> action) {
    engine::Ref<ScreenNewPen> self(this);
    Replace(btnNext, [self, action = std::move(action)] {
        Sound(AudioType::CLICK);
        if (action) action();
        // the screen may be gone by the time this callback runs
        if (auto* s = self.Get()) s->OnHide();
    });
    return this;
}

// Stores what the animation shows. Animate reads percent after the pen has grown and
// OnProgressFilled reads isUnlockPen after the fill, so both must be set by then. newPercent is a
// whole number of percent, such as 45.
ScreenNewPen* ScreenNewPen::UpdatePenProgress(bool unlocked, int penID, int newPercent) {
    isUnlockPen = unlocked;
    percent = newPercent;
    if (unlocked) {
        if (DataUser* user = Profile()) user->SetActiveNotificationNewPicture(true);
        engine::Ref<ScreenNewPen> self(this);
        // The pen id is captured by value, so each call binds the button to the pen it was given.
        Replace(btnSet, [self, penID] {
            Sound(AudioType::CLICK);
            if (DataUser* user = Profile()) user->SetSelectedPen(penID);
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) SetButtonActive(s->btnSet, false);
            // Runs after the pen is saved as selected, so the next level starts with that choice
            // already stored.
            ContinueToNextLevel();
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnHide();
        });
    }
    SetButtonActive(btnSet, unlocked);

    engine::SpritePtr picture;
    if (auto skins = DataManager::Instance()->GetAsset<SkinAsset>()) {
        picture = skins->GetConceptByPenId(penID);
        // A catalogue loaded without a sprite resolver names the file only.
        if (!picture)
            if (const SkinContent* pen = skins->FindById(penID);
                pen && !pen->penAsset.progressPath.empty())
                picture = engine::SpriteLoader::FromSvg(
                    engine::FileSystem::AssetPath(pen->penAsset.progressPath), 0, 100.f);
    }
    if (!picture)
        engine::Log::Warning("ScreenNewPen: pen " + std::to_string(penID) +
                             " has no progress picture");
    // Both images get the same sprite, so the filling one matches the other in shape and size. A
    // null picture is assigned as well, which keeps an earlier pen's picture from staying on view.
    for (auto* img : {imgPen.Get(), imgPenFillAmount.Get()}) {
        if (!img) continue;
        img->sprite = picture;
        img->SetNativeSize();
    }
    return this;
}

void ScreenNewPen::OnInit() {
    ScreenBase::OnInit();
    engine::Ref<ScreenNewPen> self(this);
    // Leaving by this button does not select the pen; it sets the new-pen notification instead.
    Replace(btnNextSmall, [self] {
        Sound(AudioType::CLICK);
        if (DataUser* user = Profile()) user->SetActiveNotificationNewPen(true);
        ContinueToNextLevel();
        // the screen may be gone by the time this callback runs
        if (auto* s = self.Get()) s->OnHide();
    });
}

void ScreenNewPen::OnShow() {
    GameManager::Instance()->SetActiveLevel(false);
    // Clears what an earlier showing left running, so that two timelines never drive the same
    // objects.
    StopTimeline();
    StopEffects();
    animation_ = StartRoutine(Animate());
    ScreenBase::OnShow();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->LoadBannerAds(false);
}

void ScreenNewPen::OnHide() {
    // Stopped here so that a pending step, such as the delayed reveal of btnNextSmall, cannot act
    // on the hidden screen.
    StopTimeline();
    StopEffects();
    ScreenBase::OnHide();
}

// Resets every animated part first, since the previous showing may have ended in either final
// state, then plays the growth and the fill.
engine::Routine ScreenNewPen::Animate() {
    SetButtonActive(btnSet, false);
    SetButtonActive(btnNext, false);
    SetButtonActive(btnNextSmall, false);
    SetActive(progressGo, false);
    if (auto* img =
            engine::ExpectAlive(imgProgressFillAmount, "ScreenNewPen.imgProgressFillAmount"))
        img->fillAmount = 0;
    if (auto* img = engine::ExpectAlive(imgPenFillAmount, "ScreenNewPen.imgPenFillAmount"))
        img->fillAmount = 0;
    SetActive(newIconGo, false);
    if (auto* pen = engine::ExpectAlive(penGo, "ScreenNewPen.penGo")) {
        engine::Transform* t = pen->transform();
        // An older tween on this transform would fight the new one over the scale.
        engine::Tweens::Kill(t);
        t->set_localScale({kPenStartScale, kPenStartScale, 1});
        tweens_.push_back(engine::Tweens::DOScale(t, kPenEndScale, kPenGrowSeconds)
                              ->SetEase(engine::Ease::OutBack));
    }

    // The routine is suspended here while the pen grows; StopTimeline can end it at this point
    // through animation_.
    co_await engine::WaitForSeconds(kPenGrowSeconds);

    // Fill amounts run from 0 to 1, so 45 percent becomes 0.45, while the counter below runs to 45
    // itself.
    const float target = static_cast<float>(percent) / 100.f;
    if (auto* text = engine::ExpectAlive(tmpPercent, "ScreenNewPen.tmpPercent")) {
        text->gameObject()->SetActive(true);
        text->set_text("0");
    }
    SetActive(progressGo, true);
    if (auto* img = engine::ExpectAlive(imgPenFillAmount, "ScreenNewPen.imgPenFillAmount"))
        tweens_.push_back(engine::Tweens::DOFillAmount(img, target, kFillSeconds)
                              ->SetEase(engine::Ease::OutBack));
    engine::Ref<engine::Text> text = tmpPercent;
    // Shares kFillSeconds with both fills, so the number and the bars arrive together.
    tweens_.push_back(engine::Tweens::Counter(0, percent, kFillSeconds, [text](int value) {
        // the counter may outlive the screen's text
        if (auto* t = text.Get()) t->set_text(FormatCount(value));
    }));
    Sound(AudioType::LoadingProgressReward);
    engine::Ref<ScreenNewPen> self(this);
    if (auto* bar =
            engine::ExpectAlive(imgProgressFillAmount, "ScreenNewPen.imgProgressFillAmount")) {
        // The bar's tween carries the completion callback for the whole fill phase; the pen's fill
        // and the counter have none.
        tweens_.push_back(
            engine::Tweens::DOFillAmount(bar, target, kFillSeconds)->OnComplete([self] {
                // the screen may be gone by the time this callback runs
                if (auto* s = self.Get()) s->OnProgressFilled();
            }));
    } else {
        // A screen without a bar still ends the way the bar would.
        tweens_.push_back(engine::Tweens::DelayedCall(kFillSeconds, [self] {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnProgressFilled();
        }));
    }
}

// Final state of the timeline. An unlocked pen swaps the progress display for the pulsing icon,
// the effects and btnSet, with btnNextSmall following later; otherwise only btnNext appears.
// Background music is started in both cases.
void ScreenNewPen::OnProgressFilled() {
    if (isUnlockPen) {
        if (auto* icon = engine::ExpectAlive(newIconGo, "ScreenNewPen.newIconGo")) {
            icon->SetActive(true);
            engine::Transform* t = icon->transform();
            engine::Tweens::Kill(t);
            t->set_localScale({1, 1, 1});
            // Loops without end (-1), so it stops only when killed, which is why it has to be in
            // tweens_.
            tweens_.push_back(engine::Tweens::DOScale(t, kNewIconPulseScale, kNewIconPulseSeconds)
                                  ->SetEase(engine::Ease::InOutSine)
                                  ->SetLoops(-1, engine::LoopType::Yoyo));
        }
        if (auto* text = engine::ExpectAlive(tmpPercent, "ScreenNewPen.tmpPercent"))
            text->gameObject()->SetActive(false);
        SetActive(progressGo, false);
        SetButtonActive(btnSet, true);
        engine::Ref<ScreenNewPen> self(this);
        // Gives btnSet a head start over the small next button. The delay ignores the time scale,
        // so it still elapses while game time is slowed or paused.
        tweens_.push_back(engine::Tweens::DelayedCall(
            kNextSmallDelaySeconds,
            [self] {
                // the screen may be gone by the time this callback runs
                if (auto* s = self.Get()) SetButtonActive(s->btnNextSmall, true);
            },
            /*ignoreTimeScale=*/true));
        SetActive(_circleGameObject, true);
        if (auto* fx = engine::ExpectAlive(_confettiParticleSystem,
                                           "ScreenNewPen._confettiParticleSystem"))
            fx->Play();
        if (auto* fx = engine::ExpectAlive(_magicDustParticleSystem,
                                           "ScreenNewPen._magicDustParticleSystem"))
            fx->Play();
        Sound(AudioType::ConfettiEndLevel);
    } else {
        SetButtonActive(btnNext, true);
    }
    AudioManager::Instance()->PlayBackgroundMusic();
}

// Called before each showing as well as on hide, so the celebration of an unlocked pen does not
// carry over to a pen still in progress.
void ScreenNewPen::StopEffects() {
    if (auto* fx =
            engine::ExpectAlive(_magicDustParticleSystem, "ScreenNewPen._magicDustParticleSystem"))
        fx->Stop();
    if (auto* fx =
            engine::ExpectAlive(_confettiParticleSystem, "ScreenNewPen._confettiParticleSystem"))
        fx->Stop();
    SetActive(_circleGameObject, false);
}

// Can be called when nothing is running: an empty handle and null tweens are skipped. The handle
// and the list are then reset, so a second call has nothing left to stop.
void ScreenNewPen::StopTimeline() {
    if (animation_) StopRoutine(animation_);
    animation_ = {};
    for (auto& t : tweens_)
        if (t) t->Kill();
    tweens_.clear();
}

}  // namespace game
