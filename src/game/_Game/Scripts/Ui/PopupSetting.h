#pragma once
// PopupSetting: the settings popup that the in-game screen, the mode menu and the level list
// open from their settings buttons. Two switches, sound and music, each an icon whose picture
// shows the state; a close button and a full-screen close area behind the panel.
//
// A switch writes the user profile at once (which saves it); the music switch also mutes or
// unmutes the running music. Every refresh re-applies the profile's music state to the audio
// manager. Hiding runs the hide callbacks once and clears them, then raises the ad manager's
// popup notification with false, so the open screen restores its banner.
//
// Below them, the help switches (left-handed layout, colour symbols, zoom while colouring): each
// shows a tick when on and writes the DataAccessibility block, never the user profile.
//
// Last, the language row: a pill naming the player's choice ("follow the system" or one
// language, each named in its own language); a tap moves to the next choice, stores it and
// switches every shown text (LanguageManager).
//
// Openers raise AdsManager::OnPopupShow(true) before ShowPopup<PopupSetting>().
// Lifetime: a popup of the home scene, registered with the UI manager. Main thread only.
#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/PopupBase.h"

namespace game {

class DataAccessibility;

class PopupSetting : public PopupBase {
  public:
    engine::Ref<engine::Button> _btnSound;
    engine::Ref<engine::Button> _btnClose;
    engine::Ref<engine::Button> _closeFullButton;
    engine::Ref<engine::Button> _btnMusic;
    engine::Ref<engine::UIImage> _iconMusic, _iconSound;
    // Run once when the popup hides, then cleared.
    std::vector<std::function<void()>> _hideSettingCallback;
    engine::SpritePtr _soundOnSprite, _soundOffSprite, _musicOnSprite, _musicOffSprite;
    engine::Ref<engine::Transform> _panel;
    engine::Ref<engine::Button> _btnLeftHanded, _btnColorSymbols, _btnZoom;
    engine::Ref<engine::UIImage> _iconLeftHanded, _iconColorSymbols, _iconZoom;
    engine::SpritePtr _switchOnSprite, _switchOffSprite;
    engine::Ref<engine::Button> _btnLanguage;
    engine::Ref<engine::Text> _txtLanguage;

    bool IsSoundOn() const;
    void SetIsSoundOn(bool value);
    bool IsMusicOn() const;
    void SetIsMusicOn(bool value);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void Refresh();
    PopupSetting* SubscribeCallback(std::function<void()> callback);
    void OnSoundButtonClicked();
    void OnMusicButtonClicked();
    void OnLeftHandedClicked();
    void OnColorSymbolsClicked();
    void OnZoomClicked();
    void OnLanguageClicked();
    // The close button and the full-screen area.
    void OnCloseClicked();

  private:
    void RefreshHelpSwitches();
    void RefreshLanguage();
    void ToggleHelp(const engine::Ref<engine::Button>& button,
                    bool (DataAccessibility::*isOn)() const, void (DataAccessibility::*set)(bool));
    void Wire(const engine::Ref<engine::Button>& button, void (PopupSetting::*handler)());
    std::vector<engine::Subscription> listeners_;
};

}  // namespace game
