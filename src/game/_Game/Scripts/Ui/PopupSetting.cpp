/*
 * Runs the settings panel as a view over stored state, with no copy of a switch's value in the
 * popup. Sound and music are read through SoundSettings and written to the DataUser profile, the
 * help switches go through DataAccessibility and the language through LanguageManager. OnInit
 * wires the buttons, and OnShow grows the panel and redraws it. A tap on a switch changes the
 * store, updates the picture, squeezes the button and plays the click.
 */
#include "game/_Game/Scripts/Ui/PopupSetting.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Audio/SoundSettings.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Manager/LanguageManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {
namespace {

// Null when there is no data manager; the setters then store nothing, though the icon still
// changes.
DataUser* Profile() {
    return DataManager::HasInstance() ? DataManager::Instance()->GetData<DataUser>() : nullptr;
}

void ShowSprite(const engine::Ref<engine::UIImage>& image, const engine::SpritePtr& sprite) {
    if (auto* img = image.Get()) img->sprite = sprite;
}

// The press feedback of a switch: a small squeeze that springs back.
void Squeeze(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    if (!b) return;
    // Without this, a quick second tap would leave two scale tweens running on one button. The new
    // one goes from 0.9 back to 1, and OutBack carries it slightly past 1 before it settles.
    engine::Tweens::Kill(b->transform());
    b->transform()->set_localScale({0.9f, 0.9f, 0.9f});
    engine::Tweens::DOScale(b->transform(), 1.f, 0.24f)->SetEase(engine::Ease::OutBack);
}

}  // namespace

bool PopupSetting::IsSoundOn() const {
    return SoundSettings::HasSound();
}

void PopupSetting::SetIsSoundOn(bool value) {
    ShowSprite(_iconSound, value ? _soundOnSprite : _soundOffSprite);
    if (DataUser* user = Profile()) user->SetSound(value);
}

bool PopupSetting::IsMusicOn() const {
    return SoundSettings::HasMusic();
}

void PopupSetting::SetIsMusicOn(bool value) {
    ShowSprite(_iconMusic, value ? _musicOnSprite : _musicOffSprite);
    if (DataUser* user = Profile()) user->SetMusic(value);
    AudioManager::Instance()->SetMusic(value);
}

// Skips a button that is not set. The click reaches the handler through a checked Ref, so it does
// nothing once the popup is gone.
void PopupSetting::Wire(const engine::Ref<engine::Button>& button,
                        void (PopupSetting::*handler)()) {
    engine::Button* b = button.Get();
    if (!b) return;
    engine::Ref<PopupSetting> self(this);
    listeners_.push_back(b->onClick.Subscribe([self, handler] {
        if (auto* popup = self.Get()) (popup->*handler)();
    }));
}

void PopupSetting::OnInit() {
    Refresh();
    // Lets go of an earlier OnInit's subscriptions first: with two live ones, a single tap would
    // toggle a switch twice and leave it unchanged.
    listeners_.clear();
    Wire(_btnSound, &PopupSetting::OnSoundButtonClicked);
    Wire(_btnMusic, &PopupSetting::OnMusicButtonClicked);
    Wire(_btnLeftHanded, &PopupSetting::OnLeftHandedClicked);
    Wire(_btnColorSymbols, &PopupSetting::OnColorSymbolsClicked);
    Wire(_btnZoom, &PopupSetting::OnZoomClicked);
    Wire(_btnLanguage, &PopupSetting::OnLanguageClicked);
    Wire(_btnClose, &PopupSetting::OnCloseClicked);
    Wire(_closeFullButton, &PopupSetting::OnCloseClicked);
    PopupBase::OnInit();
}

void PopupSetting::OnShow() {
    PopupBase::OnShow();
    if (auto* panel = _panel.Get()) {
        engine::Tweens::Kill(panel);
        panel->set_localScale({0, 0, 0});
        engine::Tweens::DOScale(panel, 1.f, 0.36f)->SetEase(engine::Ease::OutBack);
    }
    Refresh();
}

void PopupSetting::OnHide() {
    PopupBase::OnHide();
    AdsManager* ads = AdsManager::instance.Get();
    if (ads) ads->HideMRECs(false);
    // Taken out first: a callback may subscribe again for the next hide.
    auto callbacks = std::move(_hideSettingCallback);
    // A moved-from vector is valid but its contents are unspecified, so this makes sure it is
    // empty before a callback subscribes again.
    _hideSettingCallback.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
    if (ads && ads->OnPopupShow.Count() > 0) ads->OnPopupShow.Invoke(false);
}

// Goes through the setters to pick the icons, so each call also writes the sound and music values
// it has just read back to the profile.
void PopupSetting::Refresh() {
    SetIsSoundOn(SoundSettings::HasSound());
    SetIsMusicOn(SoundSettings::HasMusic());
    RefreshHelpSwitches();
    RefreshLanguage();
}

void PopupSetting::RefreshHelpSwitches() {
    const AccessibilitySave help = DataAccessibility::Settings();
    ShowSprite(_iconLeftHanded, help.isLeftHanded ? _switchOnSprite : _switchOffSprite);
    ShowSprite(_iconColorSymbols, help.isColorSymbols ? _switchOnSprite : _switchOffSprite);
    ShowSprite(_iconZoom, help.isZoom ? _switchOnSprite : _switchOffSprite);
}

void PopupSetting::RefreshLanguage() {
    engine::Text* text = _txtLanguage.Get();
    if (!text) return;
    const LanguageManager* language = LanguageManager::Instance();
    const std::string& choice = language->Choice();
    text->set_text(choice.empty() ? language->Text("language.system")
                                  : language->Table().Get(choice, "language.name"));
}

void PopupSetting::OnLanguageClicked() {
    LanguageManager* language = LanguageManager::Instance();
    // The choices in turn: follow the system, then each language of the table.
    const std::vector<std::string>& languages = language->Table().Languages();
    if (languages.empty()) return;
    // With languages {en, fr}, an empty choice gives en, en gives fr, and fr gives empty again.
    // The check on at + 1 keeps the last language from reading past the end.
    const auto at = std::find(languages.begin(), languages.end(), language->Choice());
    std::string next;  // after the last language (or an unknown one): the system's again
    if (language->Choice().empty())
        next = languages.front();
    else if (at != languages.end() && at + 1 != languages.end())
        next = *(at + 1);
    language->SetChoice(next);
    // Comes after SetChoice because it reads the choice back from the manager.
    RefreshLanguage();
    Squeeze(_btnLanguage);
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
}

// An empty function is dropped. Returns the popup so that calls can be chained.
PopupSetting* PopupSetting::SubscribeCallback(std::function<void()> callback) {
    if (callback) _hideSettingCallback.push_back(std::move(callback));
    return this;
}

void PopupSetting::OnSoundButtonClicked() {
    SetIsSoundOn(!IsSoundOn());
    Squeeze(_btnSound);
    // After the toggle: switching sound on clicks, switching it off is silent.
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
}

void PopupSetting::OnMusicButtonClicked() {
    SetIsMusicOn(!IsMusicOn());
    Squeeze(_btnMusic);
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
}

// Shared by the three help switches, which differ only in button, getter and setter. The icons are
// redrawn from the stored settings, not flipped here, so with no current DataAccessibility block
// the tap still squeezes and clicks but stores nothing.
void PopupSetting::ToggleHelp(const engine::Ref<engine::Button>& button,
                              bool (DataAccessibility::*isOn)() const,
                              void (DataAccessibility::*set)(bool)) {
    if (DataAccessibility* help = DataAccessibility::Current()) (help->*set)(!(help->*isOn)());
    RefreshHelpSwitches();
    Squeeze(button);
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
}

void PopupSetting::OnLeftHandedClicked() {
    ToggleHelp(_btnLeftHanded, &DataAccessibility::IsLeftHanded, &DataAccessibility::SetLeftHanded);
}

void PopupSetting::OnColorSymbolsClicked() {
    ToggleHelp(_btnColorSymbols, &DataAccessibility::HasColorSymbols,
               &DataAccessibility::SetColorSymbols);
}

void PopupSetting::OnZoomClicked() {
    ToggleHelp(_btnZoom, &DataAccessibility::HasZoom, &DataAccessibility::SetZoom);
}

void PopupSetting::OnCloseClicked() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
    OnHide();
    // OnHide has already passed false, so the order matters: closing by button ends with true,
    // while a hide from elsewhere ends with false.
    if (auto* ads = AdsManager::instance.Get()) ads->HideMRECs(true);
}

}  // namespace game
