#include "game/_Game/Scripts/Ui/ScreenInGame.h"

#include <algorithm>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/LocalizedText.h"
#include "game/Framework/UI/UIManager.h"
#include "game/Framework/Utility/FrameWorkUtility.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Level/TutorialManager.h"
#include "game/_Game/Scripts/Ui/LayoutMirror.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/PopupDetail.h"
#include "game/_Game/Scripts/Ui/PopupLevelComplete.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/_Game/Scripts/Ui/ReviewSymbols.h"
#include "game/_Game/Scripts/Ui/ScreenNewPen.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/_Game/Scripts/Ui/ScreenSkin.h"
#include "game/rating/RateUs.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

namespace game {

// Hand-overs to the screens and popups the in-game screen opens. A screen or popup that is
// not registered with the UI manager answers "not available" (Has* false, the rest do
// nothing); the buttons check availability first, so the player is never sent to a screen
// that does not exist.
namespace handover {
void InitLevelComplete(PopupLevelComplete* popup) {
    if (popup) popup->OnInit();
}
void SetLevelName(PopupLevelComplete* popup, const std::string& name) {
    if (popup) popup->SetLevelName(name);
}
void HideLevelComplete(PopupLevelComplete* popup) {
    if (popup) popup->OnHide();
}
void ShowLevelComplete(PopupLevelComplete* popup, const AudioClipPtr& soundEnding) {
    if (!popup) {
        engine::Log::Warning(
            "ScreenInGame: the level-completion popup is not available in this build");
        return;
    }
    popup->OnShow(soundEnding);
}
void TriggerTutorial() {
    TutorialManager::Instance()->TriggerIfCanShowTutorial();
}
bool HasRatingPrompt() {
    return UIManager::Instance()->GetPopup<RateUs>() != nullptr;
}
void ShowRatingPrompt(std::function<void()> then) {
    if (auto* rate = UIManager::Instance()->ShowPopup<RateUs>())
        rate->actionCallback = std::move(then);
}
bool HasNewPenScreen() {
    return UIManager::Instance()->GetScreen<ScreenNewPen>() != nullptr;
}
void ShowNewPen(int penId, int percent, std::function<void()> next) {
    if (auto* screen = UIManager::Instance()->GetScreen<ScreenNewPen>())
        screen->SetNextButtonAction(std::move(next))
            ->UpdatePenProgress(true, penId, percent)
            ->OnShow();
}
void DisableColorPanel() {
    if (auto* palette = UIManager::Instance()->GetPopup<PopupColor>()) palette->DisablePanel();
}
bool HasPenShop() {
    return UIManager::Instance()->GetScreen<ScreenSkin>() != nullptr;
}
void ShowPenShop(std::function<void()> onHide) {
    if (auto* shop = UIManager::Instance()->ShowScreen<ScreenSkin>())
        shop->HideCallback(std::move(onHide));
}
bool HasDetailPopup() {
    return UIManager::Instance()->GetPopup<PopupDetail>() != nullptr;
}
void ShowDetail(const engine::SpritePtr& sprite) {
    if (auto* detail = UIManager::Instance()->ShowPopup<PopupDetail>()) detail->SetData(sprite);
}
bool HasAlbum() {
    return UIManager::Instance()->GetScreen<ScreenPaintingAlbum>() != nullptr;
}
// Album pictures move both cameras; the drawing level is given back under the view it had.
struct CameraView {
    struct Cam {
        engine::Ref<engine::Camera> camera;
        engine::Vec3 position{};
        float size = 0;
    };
    std::vector<Cam> cams;
    static CameraView Capture() {
        CameraView v;
        if (CameraManager* m = CameraManager::Instance())
            for (engine::Camera* c : {m->_cameraMain.Get(), m->_cameraUi.Get()})
                if (c) v.cams.push_back({c, c->transform()->position(), c->orthographicSize});
        return v;
    }
    void Restore() const {
        for (const Cam& c : cams)
            // the camera may have gone with its scene while the album was open
            if (engine::Camera* cam = c.camera.Get()) {
                engine::Tweens::Kill(cam);
                engine::Tweens::Kill(cam->transform());
                cam->transform()->set_position(c.position);
                cam->orthographicSize = c.size;
            }
    }
};
void ShowAlbum(std::function<void()> onClosed) {
    auto* album = UIManager::Instance()->ShowScreen<ScreenPaintingAlbum>();
    if (!album) return;
    album->OnClosed([view = CameraView::Capture(), onClosed = std::move(onClosed)] {
        view.Restore();
        if (onClosed) onClosed();
    });
}
}  // namespace handover

namespace {
constexpr float kSlideTime = 0.5f;

void Click() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
}

void ReleaseLevel() {
    LevelController::Instance()->DisableLevel();
}

DataUser* Profile() {
    return DataManager::Instance()->GetData<DataUser>();
}

// An interstitial request; without an ad manager the game simply goes on.
void Interstitial(const std::string& placement, std::function<void()> done) {
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get())
        ads->ShowAdUnit(std::move(done), placement, nullptr, false);
    else if (done)
        done();
}

void RaisePopupShow(bool showing) {
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) ads->OnPopupShow.Invoke(showing);
}

void RestoreBottomBanner() {
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->DestroyBanner();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) {
        ads->HideMRECs(false);
        ads->ShowBanner(BannerPosition::BottomCenter);
    }
}

// A target screen or popup that is not registered makes its button do nothing.
bool Registered(bool present, const char* name) {
    if (!present)
        engine::Log::Info(std::string("ScreenInGame: ") + name +
                          " is not available in this build; the button does nothing");
    return present;
}
}  // namespace

void ScreenInGame::OnInit() {
    ScreenBase::OnInit();
    AttachButtons();
    handover::InitLevelComplete(popupLevelComplete.Get());
    SetLeftHanded(DataAccessibility::Settings().isLeftHanded);
    handednessListener_.Reset();
    if (DataAccessibility* help = DataAccessibility::Current()) {
        engine::Ref<ScreenInGame> self(this);
        handednessListener_ = help->OnChanged.Subscribe([self] {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) {
                s->SetLeftHanded(DataAccessibility::Settings().isLeftHanded);
                s->RefreshReviewSymbols();
            }
        });
    }
    HideUI();
    popupShowListener_.Reset();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) {
        engine::Ref<ScreenInGame> self(this);
        popupShowListener_ = ads->OnPopupShow.Subscribe([self](bool showing) {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->HandlePopupShow(showing);
        });
    }
}

void ScreenInGame::OnDestroy() {
    popupShowListener_.Reset();
    handednessListener_.Reset();
    listeners_.clear();
}

void ScreenInGame::AttachButtons() {
    listeners_.clear();
    engine::Ref<ScreenInGame> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, void (ScreenInGame::*handler)()) {
        engine::Button* b = engine::ExpectAlive(button, "ScreenInGame button");
        if (!b) return;
        listeners_.push_back(b->onClick.Subscribe([self, handler] {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) (s->*handler)();
        }));
    };
    bind(btnSound, &ScreenInGame::OnSoundButtonClicked);
    bind(btnNextLevel, &ScreenInGame::OnNextLevelButtonClicked);
    bind(btnBack, &ScreenInGame::OnBackButtonClicked);
    bind(btnSkinPen, &ScreenInGame::OnSkinPenButtonClicked);
    bind(btnUndo, &ScreenInGame::OnUndoClicked);
    bind(btnDetail, &ScreenInGame::OnDetailButtonClicked);
    bind(_btnPictureAlbum, &ScreenInGame::OnPictureAlbumButtonClicked);
}

void ScreenInGame::OnShow() {
    ScreenBase::OnShow();
    ShowUI();
    GameManager::Instance()->EnableCurrentLevel(true);
    // no ad services in this scene (tests, tools): the game goes on without ads
    const AdsManager* ads = AdsManager::instance.Get();
    // Until the first-use gate opens the dots always show, whatever the profile says.
    bool penDot = true, albumDot = true;
    if (ads && ads->IsDone()) {
        if (const DataUser* user = Profile()) {
            penDot = user->GetNotificationNewPen();
            albumDot = user->GetNotificationNewPicture();
        }
    }
    if (auto* dot = engine::ExpectAlive(penRedDot, "ScreenInGame.penRedDot"))
        dot->SetActive(penDot);
    if (auto* dot = engine::ExpectAlive(albumRedDot, "ScreenInGame.albumRedDot"))
        dot->SetActive(albumDot);
    RestoreBottomBanner();
}

void ScreenInGame::OnHide() {
    HideUI();
    ScreenBase::OnHide();
    // At once, not at the next LateUpdate: the screen that follows may frame its picture in
    // this very frame, and its framing reads the cameras' pixel size.
    LateUpdate();
}

bool ScreenInGame::OnBack() {
    if (auto* back = engine::ExpectAlive(btnBack, "ScreenInGame.btnBack")) back->onClick.Invoke();
    return true;
}

void ScreenInGame::Update() {
    if (!isShowing || !engine::Input::ControlHeld() ||
        !engine::Input::GetKeyDown(engine::KeyCode::Z))
        return;
    // Only while the undo button itself could be pressed: not under the completion flow.
    engine::Button* undo = engine::ExpectAlive(btnUndo, "ScreenInGame.btnUndo");
    if (undo && undo->interactable && undo->gameObject()->activeInHierarchy())
        undo->onClick.Invoke();
}

engine::Rect ScreenInGame::PictureViewport() const {
    engine::RectTransform* area = engine::ExpectAlive(_pictureArea, "ScreenInGame._pictureArea");
    engine::Canvas* canvas = area ? engine::Canvas::RootOf(area) : nullptr;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (!canvas || w <= 0 || h <= 0) return {0, 0, 1, 1};
    engine::Vec2 corners[4];
    area->GetWorldCorners(corners);
    const engine::Vec2 lo = canvas->CanvasToScreen(corners[0]);
    const engine::Vec2 hi = canvas->CanvasToScreen(corners[2]);
    return {lo.x / w, lo.y / h, (hi.x - lo.x) / w, (hi.y - lo.y) / h};
}

void ScreenInGame::LateUpdate() {
    if (!engine::ExpectAlive(_pictureArea, "ScreenInGame._pictureArea")) return;
    // Found, not created: a scene without cameras has nothing to keep in the area.
    // Only while a level is played here: another screen shown (the album, the menus) frames
    // the world itself, over the whole screen.
    bool alone = isShowing;
    if (alone && UIManager::HasInstance())
        for (const auto& ref : UIManager::Instance()->arrScreens)
            // screens destroyed with their scene do not count
            if (const ScreenBase* other = ref.Get(); other && other != this && other->isShowing)
                alone = false;
    // Given back once when another screen takes over; what that screen sets is left alone.
    if (!alone && !pictureViewportSet_) return;
    if (CameraManager::HasInstance() || engine::FindObjectOfType<CameraManager>())
        CameraManager::Instance()->SetViewportTwoCam(alone ? PictureViewport()
                                                           : engine::Rect{0, 0, 1, 1});
    pictureViewportSet_ = alone;
}

void ScreenInGame::SetData(engine::SpritePtr sprite, ModeType modeType,
                           const std::string& description) {
    SetReviewSprite(std::move(sprite));
    if (auto* text = engine::ExpectAlive(_levelText, "ScreenInGame._levelText"))
        text->set_text(description);
    if (auto* text = engine::ExpectAlive(tmpLevel, "ScreenInGame.tmpLevel")) {
        const DataLevel* progress = DataManager::Instance()->GetData<DataLevel>();
        const int number = progress ? progress->GetLevel(modeType) : 1;
        ShowText(text, "ingame.level", {std::to_string(number)});
    }
    handover::SetLevelName(popupLevelComplete.Get(), description);
    if (auto* avatar = engine::ExpectAlive(_avatarImage, "ScreenInGame._avatarImage");
        avatar && !_avatarSprites.empty())
        avatar->sprite = FrameWorkUtility::PickRandom(_avatarSprites);
}

void ScreenInGame::SetReviewSprite(engine::SpritePtr sprite) {
    spriteReview = std::move(sprite);
    if (auto* img = engine::ExpectAlive(imgReview, "ScreenInGame.imgReview")) {
        img->sprite = spriteReview;
        img->color = spriteReview ? engine::Color::White() : engine::Color::Clear();
    }
}

void ScreenInGame::ShowReviewImage() {
    _isDisableAllButtons = true;
    RefreshReviewSymbols();
    engine::RectTransform* rect =
        imgReview ? imgReview->GetComponent<engine::RectTransform>() : nullptr;
    if (previewDelay_) previewDelay_->Kill();
    if (rect) {
        engine::Tweens::Kill(rect);
        rect->anchoredPosition = ReviewPlace(_cachedShowAnchoredPositionReviewImage);
        rect->sizeDelta = _cachedShowSizeReviewImage;
    }
    engine::Ref<ScreenInGame> self(this);
    engine::Ref<engine::RectTransform> rectRef(rect);
    previewDelay_ = engine::Tweens::DelayedCall(
        1.f,
        [self, rectRef] {
            // the screen may be gone by the time this callback runs
            ScreenInGame* s = self.Get();
            if (!s) return;
            auto finish = [self] {
                // the screen may be gone by the time this callback runs
                if (auto* screen = self.Get()) {
                    screen->OnShowReviewDone.Invoke();
                    screen->_isDisableAllButtons = false;
                }
            };
            // without a review image there is nothing to move back: the review ends at once
            engine::RectTransform* r = rectRef.Get();
            if (!r) {
                finish();
                return;
            }
            engine::Tweens::DOAnchorPos(r, s->ReviewPlace(_cachedHideAnchorPositionReviewImage),
                                        1.f);
            engine::Tweens::DOSizeDelta(r, _cachedHideSizeReviewImage, 1.f)->OnComplete(finish);
        },
        /*ignoreTimeScale=*/true);
    previewDelay_->SetTarget(Id());
}

void ScreenInGame::SlideX(engine::RectTransform* rect, float x) {
    if (!rect) return;
    engine::Tweens::Kill(rect);
    engine::Tweens::DOAnchorPosX(rect, x, kSlideTime);
}

void ScreenInGame::SlideY(engine::RectTransform* rect, float y) {
    if (!rect) return;
    engine::Tweens::Kill(rect);
    engine::Tweens::DOAnchorPosY(rect, y, kSlideTime);
}

void ScreenInGame::ShowUI() {
    SlideY(rectReview.Get(), 0);
    SlideX(leftPanel.Get(), 0);
    SlideX(rightPanel.Get(), 0);
    handover::HideLevelComplete(popupLevelComplete.Get());
    handover::TriggerTutorial();
    SetActiveFullButton(true);
}

void ScreenInGame::HideUI() {
    SlideY(rectReview.Get(), 500);
    // At least 250 units, and far enough that a wide toolbar half leaves the screen entirely.
    auto away = [](engine::RectTransform* panel) {
        return panel ? std::max(250.f, panel->rect().width) : 250.f;
    };
    // Each half leaves through the window edge it sits against.
    const float side = _isLeftHanded ? -1.f : 1.f;
    SlideX(leftPanel.Get(), -side * away(leftPanel.Get()));
    SlideX(rightPanel.Get(), side * away(rightPanel.Get()));
}

engine::Vec2 ScreenInGame::ReviewPlace(engine::Vec2 rightHanded) const {
    return _isLeftHanded ? engine::Vec2{-rightHanded.x, rightHanded.y} : rightHanded;
}

void ScreenInGame::RefreshReviewSymbols() {
    ShowSymbolsOnPicture(imgReview.Get());
}

void ScreenInGame::SetLeftHanded(bool isLeftHanded) {
    if (isLeftHanded == _isLeftHanded) return;
    _isLeftHanded = isLeftHanded;
    auto rectOf = [](engine::Component* c) {
        return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
    };
    MirrorHorizontally(rectOf(btnBack.Get()));
    if (auto* avatar = engine::ExpectAlive(_avatarImage, "ScreenInGame._avatarImage"))
        MirrorHorizontally(dynamic_cast<engine::RectTransform*>(avatar->transform()->parent()));
    MirrorHorizontally(rectOf(_levelText.Get()));
    MirrorHorizontally(rectOf(tmpLevel.Get()));
    MirrorHorizontally(rectReview.Get());
    MirrorHorizontally(leftPanel.Get());
    MirrorHorizontally(rightPanel.Get());
}

void ScreenInGame::HidePopupLevel() {
    ShowUI();
    handover::HideLevelComplete(popupLevelComplete.Get());
}

void ScreenInGame::SetActiveFullButton(bool isActive) {
    for (auto* b : {btnNextLevel.Get(), btnBack.Get(), btnConfirmPaint.Get(), btnSkinPen.Get(),
                    btnUndo.Get(), btnSound.Get()})
        if (b) b->interactable = isActive;
}

void ScreenInGame::OnDrawStart() {
    SetActiveTapHint(false);
}

void ScreenInGame::SetActiveTapHint(bool isActive) {
    if (auto* t = engine::ExpectAlive(tfTap, "ScreenInGame.tfTap"))
        t->gameObject()->SetActive(isActive);
}

void ScreenInGame::SetConfirmVisible(bool visible) {
    if (auto* b = engine::ExpectAlive(btnConfirmPaint, "ScreenInGame.btnConfirmPaint"))
        b->gameObject()->SetActive(visible);
}

void ScreenInGame::SetActiveButtonConfirmPaint(std::function<void()> onCompletePaint) {
    engine::Button* button = engine::ExpectAlive(btnConfirmPaint, "ScreenInGame.btnConfirmPaint");
    if (!button) return;
    button->onClick.RemoveAllListeners();
    engine::Ref<ScreenInGame> self(this);
    button->onClick.AddListener([self, onCompletePaint] {
        AudioManager::Instance()->PlaySound(AudioType::Stick);
        if (onCompletePaint) onCompletePaint();
        // the screen may be gone by the time this callback runs
        if (auto* s = self.Get()) s->SetConfirmVisible(false);
    });
    SetConfirmVisible(true);
}

void ScreenInGame::ResetButtonConfirmPaint() {
    SetConfirmVisible(false);
}

void ScreenInGame::ShowPopupLevelComplete(AudioClipPtr soundEnding) {
    HideUI();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->LoadBannerAds(true);
    auto& store = GamePrefs::Store();
    if (store.HasKey("done_rate_us") || !handover::HasRatingPrompt()) {
        // Without a rating prompt in the build nothing is offered, so the key stays unwritten
        // and the prompt still comes once it exists.
        handover::ShowLevelComplete(popupLevelComplete.Get(), soundEnding);
        return;
    }
    engine::Ref<PopupLevelComplete> popup = popupLevelComplete;
    handover::ShowRatingPrompt(
        [popup, soundEnding] { handover::ShowLevelComplete(popup.Get(), soundEnding); });
    store.SetInt("done_rate_us", 0);
    (void)store.Save();  // a failed commit logs itself and stays pending
}

void ScreenInGame::OnNextButtonClicked() {
    Click();
    DataUser* user = Profile();
    if (!user) {
        engine::Log::Error("ScreenInGame: no DataUser block; the next level is loaded anyway");
        handover::DisableColorPanel();
        GameManager::Instance()->NextLevel();
        ShowReviewImage();
        return;
    }
    // What the level earned and the level's advance reach the store in one commit.
    DataManager::CommitGroup together;
    GameManager::Instance()->AdvanceLevel();
    user->UpdateCurrentPictureUnlockProgress();
    engine::Ref<ScreenInGame> self(this);
    user->UpdateCurrentPenUnlockProgress([self](bool unlocked, int penId, int percent) {
        // the screen may be gone by the time this callback runs
        ScreenInGame* s = self.Get();
        if (!s) return;
        if (unlocked && handover::HasNewPenScreen()) {
            handover::ShowNewPen(penId, percent, [self] {
                handover::DisableColorPanel();
                GameManager::Instance()->NextLevel();
                // the screen may be gone by the time this callback runs
                if (auto* screen = self.Get()) screen->OnShow();
            });
            s->OnHide();
            return;
        }
        handover::DisableColorPanel();
        GameManager::Instance()->NextLevel();
        s->ShowReviewImage();
    });
}

void ScreenInGame::HandlePopupShow(bool isShowingPopup) {
    if (!isShowing) return;
    if (isShowingPopup) {
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->LoadBannerAds(true);
        // no ad services in this scene (tests, tools): the game goes on without ads
        if (auto* ads = AdsManager::instance.Get()) ads->HideBanner();
        return;
    }
    RestoreBottomBanner();
}

void ScreenInGame::OnSoundButtonClicked() {
    if (_isDisableAllButtons) return;
    if (!Registered(UIManager::Instance()->GetPopup<PopupSetting>(), "PopupSetting")) return;
    ReleaseLevel();
    Click();
    RaisePopupShow(true);
    UIManager::Instance()->ShowPopup<PopupSetting>();
}

void ScreenInGame::OnNextLevelButtonClicked() {
    if (_isDisableAllButtons) return;
    ReleaseLevel();
    SetConfirmVisible(false);
    UIManager::Instance()->HidePopup<PopupColor>();
    OnNextButtonClicked();
}

void ScreenInGame::OnBackButtonClicked() {
    if (_isDisableAllButtons) return;
    // Leaving without a level list to land on would leave the player on an empty screen.
    if (!Registered(UIManager::Instance()->GetScreen<ScreenSelectLevel>(), "ScreenSelectLevel"))
        return;
    Click();
    SetConfirmVisible(false);
    LevelController::Instance()->DestroyCurrentLevel();
    engine::Ref<ScreenInGame> self(this);
    Interstitial("back", [self] {
        UIManager* ui = UIManager::Instance();
        ui->HidePopup<PopupColor>();
        // the screen may be gone by the time this callback runs
        if (auto* s = self.Get()) s->OnHide();
        ui->ShowScreen<ScreenSelectLevel>();
    });
}

void ScreenInGame::OnSkinPenButtonClicked() {
    if (_isDisableAllButtons) return;
    if (!Registered(handover::HasPenShop(), "ScreenSkin")) return;
    ReleaseLevel();
    if (DataUser* user = Profile()) user->SetActiveNotificationNewPen(false);
    Click();
    handover::ShowPenShop([] { LevelController::Instance()->UpdatePen(); });
    GameManager::Instance()->EnableCurrentLevel(false);
    OnHide();
}

void ScreenInGame::OnUndoClicked() {
    if (_isDisableAllButtons) return;
    ReleaseLevel();
    Click();
    Interstitial("undo", [] {
        if (OnUndoButtonClicked.Count() > 0) OnUndoButtonClicked.Invoke();
    });
}

void ScreenInGame::OnDetailButtonClicked() {
    if (_isDisableAllButtons) return;
    if (!Registered(handover::HasDetailPopup(), "PopupDetail")) return;
    Click();
    handover::ShowDetail(spriteReview);
}

void ScreenInGame::OnPictureAlbumButtonClicked() {
    if (_isDisableAllButtons) return;
    if (!Registered(handover::HasAlbum(), "ScreenPaintingAlbum")) return;
    ReleaseLevel();
    if (DataUser* user = Profile()) user->SetActiveNotificationNewPicture(false);
    Click();
    AudioManager* audio = AudioManager::Instance();
    _cachedMusicClip = audio->GetCurrentMusicClip();
    audio->PlayMusic(AudioType::BG_MUSIC, 1.f, true);
    engine::Ref<ScreenInGame> self(this);
    handover::ShowAlbum([self] {
        GameManager::Instance()->ReloadCurrentLevel();
        // the screen may be gone by the time this callback runs
        ScreenInGame* s = self.Get();
        if (!s) return;
        s->OnShow();
        AudioManager::Instance()->PlayMusic(s->_cachedMusicClip, 1.f, true);
    });
    GameManager::Instance()->EnableCurrentLevel(false);
    OnHide();
}

}  // namespace game
