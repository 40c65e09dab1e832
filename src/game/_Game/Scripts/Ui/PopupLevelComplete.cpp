/*
 * Drives the end-of-level board as two chains that OnShow starts side by side. The board's growth
 * ends in OnBoardShown, which stores the grade and captures the picture; a 2 s delay leads through
 * the banner's rise to StarRoutine, which reads that stored grade and finally slides the buttons
 * in. The steps that start further steps are kept in pending_ and routines_, so StopPendingSteps
 * can cut both chains at any point. The button handlers put an interstitial in front of their work
 * and continue in its callback. Those callbacks hold a Ref to the popup, since it may be destroyed
 * while an ad or a delay runs.
 */
#include "game/_Game/Scripts/Ui/PopupLevelComplete.h"
#include "game/_Game/Scripts/Level/LevelResume.h"

#include <algorithm>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

#include "game/_Game/Scripts/Ui/ScreenNewPen.h"

namespace game {
namespace {

void Click() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
}

// With an ads manager, `done` is handed over to it together with the placement. Without one,
// `done` runs right here, before this function returns, so a caller must have its own state in
// order before the call. An empty `done` is skipped on that path.
void Interstitial(const std::string& placement, std::function<void()> done) {
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get())
        ads->ShowAdUnit(std::move(done), placement, nullptr, false);
    else if (done)
        done();
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    // parts may already be gone with the scene when the popup hides
    if (auto* g = go.Get()) g->SetActive(on);
}

// For a Ref to a GameObject both overloads match equally well and the plain function above wins;
// every other Ref lands here and is switched through its component's object.
template <class C>
void SetActive(const engine::Ref<C>& c, bool on) {
    // parts may already be gone with the scene when the popup hides
    if (auto* p = c.Get()) p->gameObject()->SetActive(on);
}

// A hand-over to the new-pen screen: false when the UI manager has none registered.
bool ShowNewPenScreen(bool unlocked, int penId, int percent, std::function<void()> next) {
    ScreenNewPen* screen = UIManager::Instance()->GetScreen<ScreenNewPen>();
    // Nothing has been touched at this point, so on false the caller is free to take its own way
    // to the next level.
    if (!screen) return false;
    // The action and the numbers are handed over before OnShow, so the screen already has them
    // when it opens.
    screen->SetNextButtonAction(std::move(next));
    screen->UpdatePenProgress(unlocked, penId, percent);
    screen->OnShow();
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// GradeAnimation

bool GradeAnimation::HasAnimation(const std::string& name) const {
    return std::any_of(animations.begin(), animations.end(),
                       [&](const Animation& a) { return a.name == name; });
}

// All tracks share the one `image` and the one pop_: a second track gets its own entry in tracks_,
// but its picture replaces the first one's. The name is looked up before anything is changed, so a
// failed call leaves the letter as it was.
bool GradeAnimation::SetAnimation(int trackIndex, const std::string& name, bool) {
    auto it = std::find_if(animations.begin(), animations.end(),
                           [&](const Animation& a) { return a.name == name; });
    if (it == animations.end()) {
        engine::Log::Error("GradeAnimation: no animation named \"" + name + "\"");
        return false;
    }
    // Recorded before the image is checked, so CurrentAnimation reports the name and the call
    // succeeds even when there is no picture to show it on.
    tracks_[trackIndex] = name;
    engine::UIImage* img = engine::ExpectAlive(image, "GradeAnimation.image");
    if (!img) return true;
    img->sprite = it->sprite;
    img->gameObject()->SetActive(true);
    engine::Transform* t = img->transform();
    // The old pop has to end before the scale is reset, or two sequences would write the same
    // scale.
    if (pop_) pop_->Kill();
    t->set_localScale({0, 0, 1});
    auto seq = engine::Tweens::NewSequence();
    // With popTime 0.45 the letter grows to 1.15 in 0.27 s and settles to 1 in the remaining 0.18
    // s.
    seq->Append(engine::Tweens::DOScale(t, 1.15f, popTime * 0.6f)->SetEase(engine::Ease::OutBack));
    seq->Append(engine::Tweens::DOScale(t, 1.f, popTime * 0.4f));
    seq->SetTarget(img->Id());
    pop_ = seq;
    return true;
}

// A pop that is cut here leaves the picture at whatever scale it had reached; that does no harm,
// because SetAnimation starts from scale 0 again.
void GradeAnimation::ClearTracks() {
    tracks_.clear();
    if (pop_) pop_->Kill();
    if (auto* img = engine::ExpectAlive(image, "GradeAnimation.image"))
        img->gameObject()->SetActive(false);
}

std::string GradeAnimation::CurrentAnimation(int trackIndex) const {
    // Uses find because operator[] would add an empty entry for an unknown track, and cannot be
    // called on a const map.
    auto it = tracks_.find(trackIndex);
    return it == tracks_.end() ? std::string() : it->second;
}

// ---------------------------------------------------------------------------------------------
// PopupLevelComplete

int PopupLevelComplete::StarCount(LevelPoint grade) {
    switch (grade) {
        case LevelPoint::C:
            return 1;
        case LevelPoint::B:
            return 2;
        case LevelPoint::A:
        case LevelPoint::APlus:
            return 3;
    }
    // Reached only by a value outside the enumerators listed above; it counts as the lowest grade.
    return 1;
}

std::string PopupLevelComplete::GradeAnimationName(LevelPoint grade) {
    // The result must equal an entry's name in GradeAnimation::animations character for character.
    // Otherwise SetAnimation logs an error and no letter appears.
    return grade == LevelPoint::APlus ? "A+" : ToString(grade);
}

// The screen that owns this popup comes first, and the UI manager's registered one is the
// fallback. The result can still be null, so callers test it.
ScreenInGame* PopupLevelComplete::InGame() const {
    if (auto* owner = GetComponentInParent<ScreenInGame>()) return owner;
    return UIManager::Instance()->GetScreen<ScreenInGame>();
}

void PopupLevelComplete::OnInit() {
    engine::Ref<PopupLevelComplete> self(this);
    if (auto* next = engine::ExpectAlive(btnNext, "PopupLevelComplete.btnNext")) {
        nextListener_ = next->onClick.Subscribe([self] {
            // the popup may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnNextButtonClicked();
        });
    }
    if (auto* replay = engine::ExpectAlive(btnReplay, "PopupLevelComplete.btnReplay")) {
        replayListener_ = replay->onClick.Subscribe([self] {
            // the popup may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnReplayButtonClicked();
        });
    }
}

void PopupLevelComplete::SetLevelName(const std::string& name) {
    if (auto* text = engine::ExpectAlive(_levelNameText, "PopupLevelComplete._levelNameText"))
        text->set_text(name);
}

// Called by both OnShow and OnHide. Steps are not taken out of the lists when they end, so the
// loops also meet ones that are already over. Tweens outside the lists, such as the button slides
// and the board's shrink to 0.7, are not stopped here.
void PopupLevelComplete::StopPendingSteps() {
    for (auto& t : pending_)
        if (t) t->Kill();
    pending_.clear();
    for (auto h : routines_) StopRoutine(h);
    routines_.clear();
}

void PopupLevelComplete::OnShow(AudioClipPtr soundEnding) {
    // Comes first so that a second OnShow without a hide in between cannot leave the old timeline
    // running, which would light the stars twice and double the streams.
    StopPendingSteps();
    SetActive(_board, true);
    SetActive(tfleftSpawnPoint, true);
    SetActive(tfRightSpawnPoint, true);
    // Must be true before the delayed step below runs: that step returns early without it, and the
    // streams loop only while it holds.
    IsShowPopup = true;
    // OnNextButtonClicked switches the button off and does not switch it back on, so each showing
    // has to do it.
    if (auto* next = engine::ExpectAlive(btnNext, "PopupLevelComplete.btnNext"))
        next->interactable = true;
    if (auto* fx = engine::ExpectAlive(fxEndLevel, "PopupLevelComplete.fxEndLevel")) fx->Play();

    AudioManager* audio = AudioManager::Instance();
    if (soundEnding) {
        audio->PlaySound(soundEnding);
        // A 3 s ending sound puts the praise at 3.2 s. The delay is kept in pending_, so hiding
        // the board earlier also cancels the praise.
        pending_.push_back(engine::Tweens::DelayedCall(
            soundEnding->length() + kPraiseAfterSound,
            [] { AudioManager::Instance()->PlaySoundRandom(AudioType::Praise); },
            /*ignoreTimeScale=*/true));
    } else {
        audio->PlaySoundRandom(AudioType::Praise);
    }

    engine::Ref<PopupLevelComplete> self(this);
    if (auto* board = engine::ExpectAlive(_board, "PopupLevelComplete._board")) {
        engine::Transform* t = board->transform();
        // Kills by target because the shrink to 0.7 from an earlier showing is not in pending_ and
        // could still be pulling on this scale.
        engine::Tweens::Kill(t);
        t->set_localScale(engine::Vec3::One() * 0.8f);
        auto grow = engine::Tweens::DOScale(t, 1.f, kBoardGrowTime)->SetEase(engine::Ease::OutBack);
        grow->OnComplete([self] {
            // the popup may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnBoardShown();
        });
        pending_.push_back(grow);
    } else {
        // Without a board there is no growth to wait for, but the grade and the capture still have
        // to happen, so a plain delay of the same length takes its place.
        pending_.push_back(engine::Tweens::DelayedCall(kBoardGrowTime, [self] {
            // the popup may be gone by the time this callback runs
            if (auto* s = self.Get()) s->OnBoardShown();
        }));
    }

    auto later = engine::Tweens::DelayedCall(
        kStreamsDelay,
        [self] {
            // the popup may be gone by the time this callback runs
            PopupLevelComplete* s = self.Get();
            // The flag is tested as well as the Ref, so a popup that is alive but hidden starts no
            // streams and no banner.
            if (!s || !s->IsShowPopup) return;
            s->PlayEmojiFx();
            if (auto* board = engine::ExpectAlive(s->_board, "PopupLevelComplete._board"))
                engine::Tweens::DOScale(board->transform(), 0.7f, 1.f);
            engine::RectTransform* banner =
                engine::ExpectAlive(s->tfImgComplete, "PopupLevelComplete.tfImgComplete");
            // The stars and then the buttons hang on the end of the rise. Without a banner that
            // end is reported at once, or the player would never get the buttons.
            if (!banner) {
                s->OnBannerRisen();
                return;
            }
            banner->gameObject()->SetActive(true);
            // Set as an absolute value because the banner keeps its end position from the last
            // showing: starting from −350, the rise of 250 would end at −100 instead of −350.
            banner->anchoredPosition.y = -600.f;
            banner->transform()->set_localScale({0, 0.3f, 0});
            engine::Tweens::DOScale(banner->transform(), engine::Vec3{0.7f, 0.7f, 0}, 0.5f)
                ->SetEase(engine::Ease::OutBack);
            auto rise =
                engine::Tweens::DOAnchorPosY(banner, banner->anchoredPosition.y + 250.f, 0.5f)
                    ->SetEase(engine::Ease::OutBack);
            rise->OnComplete([self] {
                // the popup may be gone by the time this callback runs
                if (auto* p = self.Get()) p->OnBannerRisen();
            });
            // Added from inside the delayed step, as the rise does not exist earlier. Hiding
            // during the rise therefore cancels it, and OnBannerRisen with it.
            s->pending_.push_back(rise);
        },
        /*ignoreTimeScale=*/true);
    later->SetTarget(Id());
    pending_.push_back(later);
}

// Runs 0.5 s into the showing, well before StarRoutine reads _grade at about 2.5 s.
void PopupLevelComplete::OnBoardShown() {
    const LevelController* levels = LevelController::Instance();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    if (level) {
        _grade = level->GetLevelPoint();
    } else {
        // The flow only starts from a finished level; without one there is nothing to grade.
        engine::Log::Error("PopupLevelComplete: no live level to grade; showing grade C");
        _grade = LevelPoint::C;
    }
    if (auto* anim = engine::ExpectAlive(_gradeAnimation, "PopupLevelComplete._gradeAnimation"))
        (void)anim->SetAnimation(0, GradeAnimationName(_grade), false);

    const ModeType mode = GameManager::Instance()->GetCurrentMode();
    const DataLevel* progress = DataManager::Instance()->GetData<DataLevel>();
    // Read while the finished level is still the current one, since AdvanceLevel is called only
    // later, in ChooseNextScreen. Without a progress block the number is 1.
    const int number = progress ? progress->GetCurrentLevel(mode) : 1;
    lastCaptureName_ = CaptureHelper::SaveName(mode, number);
    // Cleared before the attempt, so that a missing capture helper does not leave the previous
    // level's success standing.
    lastCaptureStored_ = false;
    if (auto* capture = _captureHelper.Get()) {
        lastCaptureStored_ = capture->SaveImageFile(lastCaptureName_);
        // The recording is kept only beside a stored picture and under the same name, so the two
        // stay a pair.
        if (lastCaptureStored_ && level) LevelResume::KeepRecording(*level, lastCaptureName_);
    } else
        engine::Log::Warning("PopupLevelComplete: no capture helper; " + lastCaptureName_ +
                             " is not stored");
}

void PopupLevelComplete::OnBannerRisen() {
    routines_.push_back(StartRoutine(StarRoutine()));
}

// The burst and the lit picture are independent: each list has its own bounds check, so either may
// be shorter or empty.
void PopupLevelComplete::PlayStar(size_t index) {
    if (index < _listStars.size())
        if (auto* star = engine::ExpectAlive(_listStars[index], "PopupLevelComplete._listStars"))
            star->Play();
    if (index < _listStarLit.size())
        if (auto* lit =
                engine::ExpectAlive(_listStarLit[index], "PopupLevelComplete._listStarLit")) {
            lit->SetActive(true);
            engine::Transform* t = lit->transform();
            t->set_localScale({0.3f, 0.3f, 1});
            engine::Tweens::DOScale(t, 1.f, 0.3f)->SetEase(engine::Ease::OutBack);
        }
    // Counts calls, whether or not a star or picture was there to show. The total runs on across
    // showings: an A followed by a C gives 4.
    ++starsPlayed_;
}

engine::Routine PopupLevelComplete::StarRoutine() {
    // Every star object is switched on, whatever the grade; only the first `count` of them are
    // then played.
    for (auto& star : _listStars) SetActive(star, true);
    const int count = StarCount(_grade);
    for (int i = 0; i < count; ++i) {
        // The wait stands before each star but the first. Grade A lights at 0, 0.15 and 0.3 s and
        // its buttons start at 1.3 s; B lights at 0 and 0.15 s and its buttons start at 1.15 s.
        if (i > 0) co_await engine::WaitForSeconds(kStarStep);
        PlayStar(static_cast<size_t>(i));
    }
    // A single star still waits its step before the pause, as two and three do between stars.
    if (count == 1) co_await engine::WaitForSeconds(kStarStep);
    co_await engine::WaitForSeconds(kButtonsDelay);
    SlideButtons(kButtonInX, -kButtonInX, kButtonsInTime);
}

// Moves the two buttons as mirror images: callers pass 200 and −200 for in, 1000 and −1000 for
// out. Each button's running slide is killed first, because a hide during the slide-in would
// otherwise leave two tweens writing the same x.
void PopupLevelComplete::SlideButtons(float nextX, float replayX, float duration) {
    if (auto* r = engine::ExpectAlive(rectBtnNext, "PopupLevelComplete.rectBtnNext")) {
        engine::Tweens::Kill(r);
        engine::Tweens::DOAnchorPosX(r, nextX, duration);
    }
    if (auto* r = engine::ExpectAlive(rectBtnReplay, "PopupLevelComplete.rectBtnReplay")) {
        engine::Tweens::Kill(r);
        engine::Tweens::DOAnchorPosX(r, replayX, duration);
    }
}

// Each side is a routine of its own, so a side that lacks its markers or spawn point ends alone
// while the other goes on.
void PopupLevelComplete::PlayEmojiFx() {
    routines_.push_back(StartRoutine(EmojiStream(true)));
    routines_.push_back(StartRoutine(EmojiStream(false)));
}

engine::Routine PopupLevelComplete::EmojiStream(bool left) {
    co_await engine::WaitForSeconds(0.5f);
    // The spawn point, templates and markers are looked up anew on each pass, because a part may
    // vanish with the scene between two copies.
    while (IsShowPopup) {
        engine::Transform* spawn = (left ? tfleftSpawnPoint : tfRightSpawnPoint).Get();
        const auto& area = left ? fxDesLeft : fxDesRight;
        // The size test must stand before area[0] and area[1] are read.
        if (!spawn || listFxs.empty() || area.size() < 2 || !area[0] || !area[1]) {
            engine::Log::Warning(
                "PopupLevelComplete: a celebration stream needs a spawn point, templates and "
                "two area markers; that side stays empty");
            co_return;
        }
        const engine::Prefab& fx =
            listFxs[engine::Random::Range(0, static_cast<int>(listFxs.size()))];
        engine::Transform* copy =
            PoolManager::Instance()->SpawnObject(fx, spawn->position(), 0.f, spawn);
        // When the pool gives no copy, this round is skipped and the stream tries again after the
        // usual pause.
        if (copy) {
            ++streamCopies_;
            // Position and scale are written on every spawn, since a pooled copy can be one that
            // has already flown and moved.
            copy->set_position(spawn->position());
            copy->set_localScale(engine::Vec3::One() * 100.f);
            if (auto* ps = copy->gameObject()->GetComponentInChildren<engine::ParticleSystem>())
                ps->Play();
            // Taking the minimum and maximum per axis lets the two markers be any opposite
            // corners: x values of 3 and −1 give a target between −1 and 3.
            const engine::Vec3 a = area[0]->position(), b = area[1]->position();
            const engine::Vec3 to{engine::Random::Range(std::min(a.x, b.x), std::max(a.x, b.x)),
                                  engine::Random::Range(std::min(a.y, b.y), std::max(a.y, b.y)), 0};
            engine::Ref<engine::Transform> ref(copy);
            // A flight lasts 5 s while a new copy comes every 0.5 to 1 s, so several are in the
            // air at once. Flights are not in pending_, so StopPendingSteps leaves them alone and
            // each copy goes back to the pool when its own flight completes.
            engine::Tweens::DOMove(copy, to, 5.f)->OnComplete([ref] {
                // the copy may have been despawned or destroyed with its scene while it flew
                engine::Transform* t = ref.Get();
                if (!t) return;
                if (auto* element = t->gameObject()->GetComponent<PoolElement>())
                    element->DespawnSelf();
                else
                    PoolManager::Instance()->DespawnObject(ref);
            });
        }
        co_await engine::WaitForSeconds(engine::Random::Range(0.5f, 1.f));
    }
}

// Pending steps are stopped before the parts are switched off, so none of them can switch a part
// on again afterwards. The slide-out comes last and is in neither list, so it still runs after the
// hide.
void PopupLevelComplete::OnHide() {
    StopPendingSteps();
    SetActive(_board, false);
    IsShowPopup = false;
    if (auto* anim = engine::ExpectAlive(_gradeAnimation, "PopupLevelComplete._gradeAnimation"))
        anim->ClearTracks();
    SetActive(tfImgComplete, false);
    for (auto& star : _listStars) SetActive(star, false);
    for (auto& lit : _listStarLit) SetActive(lit, false);
    SetActive(tfleftSpawnPoint, false);
    SetActive(tfRightSpawnPoint, false);
    SlideButtons(kButtonOutX, -kButtonOutX, kButtonsOutTime);
}

void PopupLevelComplete::OnNextButtonClicked() {
    engine::Button* next = engine::ExpectAlive(btnNext, "PopupLevelComplete.btnNext");
    // Only a live, switched-off button stops the flow; if the button is missing, the flow goes on,
    // so a caller can still advance the level.
    if (next && !next->interactable) return;  // a flow is already under way
    if (next) next->interactable = false;
    Click();
    ++nextFlows_;
    engine::Ref<PopupLevelComplete> self(this);
    Interstitial("next", [self] {
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->DestroyBanner();
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (auto* ads = AdsManager::instance.Get()) {
            // The ad changes happen even if the popup has gone in the meantime; only the choice of
            // the next screen needs it.
            ads->ShowBanner(BannerPosition::BottomCenter);
            ads->HideMRECs(false);
        }
        // the popup may be gone by the time this callback runs
        if (auto* s = self.Get()) s->ChooseNextScreen();
    });
}

void PopupLevelComplete::GoToNextLevelPreview() {
    // The level changes before the screen is asked for its review image, so the request falls to
    // the new level.
    GameManager::Instance()->NextLevel();
    if (ScreenInGame* screen = InGame()) {
        screen->ShowUI();
        screen->ShowReviewImage();
    }
    OnHide();
}

void PopupLevelComplete::ChooseNextScreen() {
    DataUser* user = DataManager::Instance()->GetData<DataUser>();
    if (!user) {
        engine::Log::Error(
            "PopupLevelComplete: no DataUser block; the next level is loaded anyway");
        GoToNextLevelPreview();
        return;
    }
    // What the level earned and the level's advance reach the store in one commit.
    DataManager::CommitGroup together;
    GameManager::Instance()->AdvanceLevel();
    user->UpdateCurrentPictureUnlockProgress();
    engine::Ref<PopupLevelComplete> self(this);
    // There are three outcomes. A pen unlocked: the new-pen screen shows it. None unlocked and all
    // play-to-earn pens owned: straight to the preview. None unlocked but some left to earn: the
    // new-pen screen shows the percentage.
    user->UpdateCurrentPenUnlockProgress([self, user](bool unlocked, int penId, int percent) {
        // the popup may be gone by the time this callback runs
        PopupLevelComplete* s = self.Get();
        if (!s) return;
        if (!unlocked && user->IsAllSkinPlayToEarnUnlock()) {
            s->GoToNextLevelPreview();
            return;
        }
        // Captures only the flag, by value: it runs from the new-pen screen's button, when this
        // popup is already hidden and may be gone.
        std::function<void()> next = [unlocked] {
            GameManager::Instance()->NextLevel();
            UIManager* ui = UIManager::Instance();
            ScreenInGame* screen = ui->ShowScreen<ScreenInGame>();
            if (!unlocked && screen) screen->ShowReviewImage();
        };
        // `next` is passed as a copy. On false the in-game screen has not been hidden yet, and
        // GoToNextLevelPreview relies on that screen.
        if (!ShowNewPenScreen(unlocked, penId, percent, next)) {
            engine::Log::Info(
                "PopupLevelComplete: the new-pen screen is not available in this build; going "
                "straight to the next level");
            s->GoToNextLevelPreview();
            return;
        }
        // The board and the in-game screen go away only once the new-pen screen is open; `next`
        // brings the in-game screen back through ShowScreen.
        s->OnHide();
        UIManager::Instance()->HideScreen<ScreenInGame>();
    });
}

void PopupLevelComplete::OnReplayButtonClicked() {
    Click();
    engine::Ref<PopupLevelComplete> self(this);
    Interstitial("replay", [self] {
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->DestroyBanner();
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (auto* ads = AdsManager::instance.Get()) {
            ads->HideMRECs(false);
            ads->ShowBanner(BannerPosition::BottomCenter);
        }
        // the popup may be gone by the time this callback runs
        PopupLevelComplete* s = self.Get();
        // Only the hiding depends on the popup; the level is loaded again even if the popup is
        // gone.
        if (s) s->OnHide();
        GameManager* game = GameManager::Instance();
        // A replay starts the level from its first stroke.
        LevelResume::Clear();
        game->LoadCurrentLevel();
        game->SaveCurrentDoneLevel();
        // InGame() needs a live popup to look for its parent, so without one the UI manager is
        // asked directly.
        if (ScreenInGame* screen =
                s ? s->InGame() : UIManager::Instance()->GetScreen<ScreenInGame>()) {
            screen->ShowUI();
            screen->ShowReviewImage();
        }
    });
}

}  // namespace game
