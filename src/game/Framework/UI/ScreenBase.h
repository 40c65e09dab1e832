#pragma once
// Base of every full screen. A screen lives for the whole run on an object of the home scene;
// it is never destroyed by the UI, only shown and hidden through its root canvas group
// (alpha 1 and touch blocking on, or alpha 0 and touches passing through). The object stays
// active while hidden, so a hidden screen keeps its Update (the in-game screen relies on it
// for the back key).
//
// Hooks, in their order over a screen's life: OnInit once (hides), then any number of
// OnShow/OnHide pairs. OnRelease and OnBack are hooks nothing in the game uses.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace game {

class ItemNativeAds;

class ScreenBase : public engine::Component {
  public:
    // The screen's root group; OnShow/OnHide switch its alpha and its touch blocking.
    engine::Ref<engine::CanvasGroup> cvGroup;
    // For subclasses that animate themselves; the base never touches it.
    engine::Ref<engine::Component> uiAnimator;
    // Native ad entries the screen placed in its lists (hidden while popups are up).
    std::vector<engine::Ref<ItemNativeAds>> nativeAds;
    // True between OnShow and OnHide; screens ignore notifications while it is false.
    bool isShowing = false;

    virtual void OnInit();
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnRelease() {}
    virtual bool OnBack() { return false; }
    // The concrete class's name ("ScreenInGame"): the key the UI manager registers it under.
    virtual std::string GetName();
};

}  // namespace game
