/*
 * Registers the listed screens and popups under their class names, opens the first screen and
 * routes the back key. Start runs OnInit, which fills the two maps that the lookups by class or
 * name read. It then either shows the level selection or picks a mode, loads its level, starts the
 * music and shows the in-game screen. DispatchBack walks the lists instead of the maps, so the
 * list order decides who is asked first.
 */
#include "game/Framework/UI/UIManager.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"

namespace game {

void UIManager::Start() {
    // A second Start would initialise every screen again and reopen the first one.
    if (started_) return;
    started_ = true;
    OnInit();
    if (!IsFirstTimeLoadGame) {
        ShowScreen<ScreenSelectLevel>();
        return;
    }
    // Cleared before the lookups below, so it stays false even when one of them fails and Start
    // returns early.
    IsFirstTimeLoadGame = false;

    auto* menu = GetScreen<ScreenMenuMode>();
    if (!menu) {
        engine::Log::Error("UIManager: ScreenMenuMode is not registered; no level is loaded");
        return;
    }
    std::optional<ModeContent> mode = GetLevelLockInMode(menu->GetListMode());
    if (!mode) {
        engine::Log::Error("UIManager: the mode menu has no modes; no level is loaded");
        return;
    }
    GameManager* game = GameManager::Instance();
    game->currentMode = mode->modeType;
    game->LoadCurrentLevel();
    AudioManager::Instance()->PlayMusic(mode->musicMode, 1.f, true);
    if (auto* inGame = ShowScreen<ScreenInGame>()) {
        inGame->SetActiveTapHint(true);
        inGame->ShowReviewImage();
    }
}

ScreenBase* UIManager::ShowScreen(const std::string& name) {
    ScreenBase* screen = GetScreen(name);
    if (!screen) {
        engine::Log::Error("Invalid screen " + name);
        return nullptr;
    }
    screen->OnShow();
    return screen;
}

ScreenBase* UIManager::HideScreen(const std::string& name) {
    ScreenBase* screen = GetScreen(name);
    if (screen) screen->OnHide();
    return screen;
}

ScreenBase* UIManager::GetScreen(const std::string& name) const {
    auto it = dicScreens.find(name);
    // Null stands for both an unknown name and a screen that has since been destroyed.
    return it == dicScreens.end() ? nullptr : it->second.Get();
}

PopupBase* UIManager::ShowPopup(const std::string& name) {
    PopupBase* popup = GetPopup(name);
    if (popup) popup->OnShow();
    return popup;
}

PopupBase* UIManager::HidePopup(const std::string& name) {
    PopupBase* popup = GetPopup(name);
    if (popup) popup->OnHide();
    return popup;
}

PopupBase* UIManager::GetPopup(const std::string& name) const {
    auto it = dicPopups.find(name);
    return it == dicPopups.end() ? nullptr : it->second.Get();
}

void UIManager::OnInit() {
    for (auto& ref : arrScreens) {
        // a slot whose screen was destroyed with its scene is left out
        ScreenBase* screen = ref.Get();
        if (!screen) continue;
        const std::string name = screen->GetName();
        // count comes first because operator[] would insert an empty entry. An entry whose screen
        // is gone may be taken over; a living one keeps the name.
        if (dicScreens.count(name) && dicScreens[name].IsValid()) {
            engine::Log::Error("Invalid screen name " + name + " of gameObject " +
                               screen->gameObject()->name());
            continue;
        }
        dicScreens[name] = screen;
    }
    // A second pass, so that a screen's OnInit can already fetch any registered screen. It walks
    // the list and not the map, so a screen refused for its name is initialised too.
    for (auto& ref : arrScreens)
        // a slot whose screen was destroyed with its scene is left out
        if (ScreenBase* screen = ref.Get()) screen->OnInit();
    for (auto& ref : arrPopups) {
        // a slot whose popup was destroyed with its scene is left out
        PopupBase* popup = ref.Get();
        if (!popup) continue;
        const std::string name = popup->GetName();
        if (dicPopups.count(name) && dicPopups[name].IsValid()) continue;
        dicPopups[name] = popup;
    }
    for (auto& ref : arrPopups)
        // a slot whose popup was destroyed with its scene is left out
        if (PopupBase* popup = ref.Get()) popup->OnInit();
}

void UIManager::OnRelease() {
    for (auto& ref : arrScreens)
        // screens destroyed with their scene have nothing to release
        if (ScreenBase* screen = ref.Get()) screen->OnRelease();
}

void UIManager::OnHideUI() {
    for (auto& ref : UIHide)
        // objects to hide may have been destroyed with their scene
        if (engine::GameObject* go = ref.Get()) go->SetActive(isHide);
    // isHide starts false, so the first call switches the objects off, the second switches them
    // on, and so on.
    isHide = !isHide;
}

std::optional<ModeContent> UIManager::GetLevelLockInMode(
    const std::vector<ModeContent>& listMode) const {
    if (listMode.empty()) return std::nullopt;
    const DataLevel* progress = DataManager::Instance()->GetData<DataLevel>();
    LevelController* levels = LevelController::Instance();
    for (const ModeContent& mode : listMode) {
        const int index = progress ? progress->GetLevel(mode.modeType) : 1;
        // Of 10 levels, an index of 9 picks this mode (9 < 10), while 10 moves on to the next one.
        if (index < levels->GetCount(mode.modeType)) return mode;
    }
    return listMode.front();
}

std::pair<engine::Vec3, engine::Vec3> UIManager::GetMinMaxPositionPaint() const {
    engine::Vec3 min{}, max{};
    if (auto* t = engine::ExpectAlive(minPos, "UIManager.minPos")) min = t->position();
    if (auto* t = engine::ExpectAlive(maxPos, "UIManager.maxPos")) max = t->position();
    return {min, max};
}

void UIManager::Update() {
    if (engine::Input::BackPressed()) DispatchBack();
}

bool UIManager::DispatchBack() {
    for (auto it = arrPopups.rbegin(); it != arrPopups.rend(); ++it) {
        PopupBase* popup = it->Get();
        engine::CanvasGroup* group = popup ? popup->CanvasGroup() : nullptr;
        // Popups have no showing flag, so an alpha above 0 marks one as shown; one still fading
        // out counts too.
        if (!group || group->alpha <= 0 || !popup->gameObject()->activeInHierarchy()) continue;
        if (popup->OnBack()) return true;
    }
    // Two passes from the end of the list, shown screens first: with A, B and C listed and only A
    // shown, they are asked in the order A, C, B.
    for (bool shown : {true, false})
        for (auto it = arrScreens.rbegin(); it != arrScreens.rend(); ++it) {
            ScreenBase* screen = it->Get();
            if (screen && screen->isShowing == shown && screen->OnBack()) return true;
        }
    return false;
}

}  // namespace game
