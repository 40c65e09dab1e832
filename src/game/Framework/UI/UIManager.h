#pragma once
// UIManager: knows every screen and popup of the home scene and shows, hides or fetches them
// by class. At start it registers each under its class name (GetName()), initialises them
// all (which hides them) and opens the first screen: the in-game screen on the current level
// of the first mode that still has levels to play, or — with IsFirstTimeLoadGame false — the
// level selection without loading a level.
//
// Showing never hides anything else and hiding never destroys anything; there is no screen
// history, each screen hands over to the next itself. Asking for a class that was never
// registered returns nullptr; only ShowScreen logs it ("Invalid screen " + name). The name
// overloads do the same for a class given by name (a screen whose class is not linked in
// yet is simply not registered).
//
// Lifetime: a component of the home scene (per-type singleton); the screens and popups it
// lists are held as weak handles. Main thread only.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TypeName.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/UI/PopupBase.h"
#include "game/Framework/UI/ScreenBase.h"
#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"

namespace game {

class UIManager : public MonoSingleton<UIManager> {
  public:
    std::vector<engine::Ref<ScreenBase>> arrScreens;
    std::map<std::string, engine::Ref<ScreenBase>> dicScreens;
    std::vector<engine::Ref<PopupBase>> arrPopups;
    std::map<std::string, engine::Ref<PopupBase>> dicPopups;
    engine::Ref<engine::RectTransform> rectTransform;
    // Corners of the area in which painting may happen.
    engine::Ref<engine::RectTransform> minPos, maxPos;
    std::array<engine::Vec3, 4> cornors{};
    // Objects that OnHideUI switches off and on.
    std::vector<engine::Ref<engine::GameObject>> UIHide;
    bool isHide = false;
    // Chooses the first screen; the scene may store false to open on the level selection.
    bool IsFirstTimeLoadGame = true;

    void Start() override;
    // The back key (Escape on a desktop): offered to the shown popups, then the shown screens,
    // topmost first, then to the hidden screens; the first OnBack that answers true ends it.
    void Update() override;
    bool DispatchBack();

    template <class T>
    T* ShowScreen() {
        return dynamic_cast<T*>(ShowScreen(engine::TypeName<T>()));
    }
    template <class T>
    T* HideScreen() {
        return dynamic_cast<T*>(HideScreen(engine::TypeName<T>()));
    }
    template <class T>
    T* GetScreen() const {
        return dynamic_cast<T*>(GetScreen(engine::TypeName<T>()));
    }
    template <class T>
    T* ShowPopup() {
        return dynamic_cast<T*>(ShowPopup(engine::TypeName<T>()));
    }
    template <class T>
    T* HidePopup() {
        return dynamic_cast<T*>(HidePopup(engine::TypeName<T>()));
    }
    template <class T>
    T* GetPopup() const {
        return dynamic_cast<T*>(GetPopup(engine::TypeName<T>()));
    }

    ScreenBase* ShowScreen(const std::string& name);
    ScreenBase* HideScreen(const std::string& name);
    ScreenBase* GetScreen(const std::string& name) const;
    PopupBase* ShowPopup(const std::string& name);
    PopupBase* HidePopup(const std::string& name);
    PopupBase* GetPopup(const std::string& name) const;

    // Registration and initialisation of every screen and popup (hides them all).
    void OnInit();
    void OnRelease();
    void OnHideUI();
    // The first mode of `listMode` whose progress (indexLevel) is below its level count; the
    // first mode when all have reached it; nullopt for an empty list.
    std::optional<ModeContent> GetLevelLockInMode(const std::vector<ModeContent>& listMode) const;
    // World positions of minPos and maxPos (the origin for a missing marker).
    std::pair<engine::Vec3, engine::Vec3> GetMinMaxPositionPaint() const;

  private:
    bool started_ = false;
};

}  // namespace game
