#pragma once
// ScreenInGame: the screen on which levels are played. It frames the level with a preview of
// the finished picture, the level's name and number ("关卡 {0}" with the mode's indexLevel),
// an avatar, and the buttons for settings, next level, back, pen shop, undo, detail view and
// the painting-picture album.
//
// A load hands the screen its data (SetData); the caller then plays the preview
// (ShowReviewImage): the picture shows large for 1 s of real time, then moves and shrinks
// into its corner over 1 s, and at the end OnShowReviewDone is raised (the level controller
// starts the level). For those 2 s every button handler, and the back key, does nothing.
//
// Buttons whose target screen or popup is not registered with the UI manager (a class not in
// this build yet) do nothing at all, apart from one information log line, so the player is
// never left without a screen.
//
// Left-handed (a help switch of the settings popup): the header, the preview and the toolbar
// halves take their mirror places, and follow the switch at once while the screen lives.
//
// Lifetime: a screen of the home scene, registered with the UI manager; its object stays
// active while hidden, so the back key works whichever screen is shown (the UI manager offers
// the key to popups and shown screens with their own back handling first). Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/ScreenBase.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class AdsManager;
class PopupLevelComplete;

class ScreenInGame : public ScreenBase {
  public:
    // Preview geometry, in the units of the preview's parent.
    static constexpr engine::Vec2 _cachedShowAnchoredPositionReviewImage{-220, -515};
    static constexpr engine::Vec2 _cachedShowSizeReviewImage{500, 500};
    static constexpr engine::Vec2 _cachedHideAnchorPositionReviewImage{-90, 0};
    static constexpr engine::Vec2 _cachedHideSizeReviewImage{100, 100};

    engine::Ref<engine::RectTransform> leftPanel, rightPanel;
    engine::Ref<engine::Button> btnSound;
    engine::Ref<engine::Button> btnNextLevel;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnConfirmPaint;
    engine::Ref<engine::Button> btnSkinPen;
    engine::Ref<engine::Button> btnUndo;
    engine::Ref<engine::Button> btnDetail;
    engine::Ref<engine::Button> _btnPictureAlbum;
    engine::Ref<engine::GameObject> penRedDot, albumRedDot;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::RectTransform> rectReview;
    engine::Ref<engine::UIImage> imgReview;
    engine::Ref<engine::Text> tmpLevel;
    engine::Ref<engine::Transform> tfTap;
    // The part of the screen the level is seen in: the cameras draw only there, so no control
    // ever lies over the picture (set by the layout; empty = the whole screen).
    engine::Ref<engine::RectTransform> _pictureArea;
    engine::Ref<PopupLevelComplete> popupLevelComplete;
    // Raised after the undo request; the live level subscribes.
    static inline engine::Event<> OnUndoButtonClicked;
    // Raised when the preview animation ends.
    engine::Event<> OnShowReviewDone;
    engine::SpritePtr spriteReview;
    engine::Ref<engine::UIImage> _avatarImage;
    std::vector<engine::SpritePtr> _avatarSprites;
    AudioClipPtr _cachedMusicClip;
    bool _isDisableAllButtons = false;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    // The back key: raises the back button's click (also while another screen without its
    // own back handling is shown), or does nothing during the preview.
    bool OnBack() override;
    // Ctrl+Z while the screen is shown: the undo button's click.
    void Update() override;
    // Keeps both cameras' viewport on the picture area.
    void LateUpdate() override;
    void OnDestroy() override;
    // The picture area in normalised screen coordinates (bottom-left origin).
    engine::Rect PictureViewport() const;

    void SetData(engine::SpritePtr sprite, ModeType modeType, const std::string& description);
    // Only the preview's picture (a level built over frames hands it over once it has it).
    void SetReviewSprite(engine::SpritePtr sprite);
    void ShowReviewImage();
    void ShowUI();
    void HideUI();
    void HidePopupLevel();
    // Enables or disables next, back, confirm, pen, undo and settings (not detail, not album).
    void SetActiveFullButton(bool isActive);
    void OnDrawStart();
    void SetActiveButtonConfirmPaint(std::function<void()> onCompletePaint);
    void ResetButtonConfirmPaint();
    void ShowPopupLevelComplete(AudioClipPtr soundEnding);
    void OnNextButtonClicked();
    void HandlePopupShow(bool isShowingPopup);
    // Shows or hides the hint that invites the first touch.
    void SetActiveTapHint(bool isActive);

    // The button handlers (public so scenes and tests can press them like the buttons do).
    void OnSoundButtonClicked();
    void OnNextLevelButtonClicked();
    void OnBackButtonClicked();
    void OnSkinPenButtonClicked();
    void OnUndoClicked();
    void OnDetailButtonClicked();
    void OnPictureAlbumButtonClicked();

    // Mirrors the header, the preview and the toolbar halves, or puts them back.
    void SetLeftHanded(bool isLeftHanded);
    bool IsLeftHanded() const { return _isLeftHanded; }
    // With colour symbols on, the preview shows in each region of the current level the
    // symbol of its correct colour; with them off it shows none.
    void RefreshReviewSymbols();

  private:
    // A preview place for the current side (the geometry above is for the right-handed one).
    engine::Vec2 ReviewPlace(engine::Vec2 rightHanded) const;
    bool pictureViewportSet_ = false;  // the cameras draw into the picture area now
    void AttachButtons();
    void SetConfirmVisible(bool visible);
    void SlideX(engine::RectTransform* rect, float x);
    void SlideY(engine::RectTransform* rect, float y);

    std::vector<engine::Subscription> listeners_;
    engine::Subscription popupShowListener_;
    engine::Subscription handednessListener_;
    bool _isLeftHanded = false;
    engine::TweenPtr previewDelay_;
    std::vector<engine::TweenPtr> slideTweens_;
};

}  // namespace game
