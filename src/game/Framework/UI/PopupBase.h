#pragma once
// Base of every popup registered with the UI manager. Like a screen it lives for the whole
// run and is shown and hidden through its canvas group only; unlike a screen it keeps no
// showing flag. Hooks: OnInit once (hides), then OnShow/OnHide pairs.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace game {

class PopupBase : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // For subclasses that animate themselves; the base never touches it.
    engine::Ref<engine::Component> uiAnimator;

    engine::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }

    virtual void OnInit();
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnRelease() {}
    virtual bool OnBack() { return false; }
    // The concrete class's name ("PopupSetting"): the key the UI manager registers it under.
    virtual std::string GetName();
};

}  // namespace game
