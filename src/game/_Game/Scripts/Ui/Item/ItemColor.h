#pragma once
// ItemColor: one colour button of the palette. A tap plays the choose-colour sound, passes
// through the ad manager's interstitial request at the placement "select", and only when that
// request continues hands the button's colour (exactly as shown on `imgColor`) to `action`
// and closes the palette. A button destroyed before the ad closes still closes the palette.
//
// Lifetime: built by PopupColor for every showing (not pooled) and destroyed by the next one.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

namespace game {

class ItemColor : public engine::Component {
  public:
    engine::Ref<engine::UIImage> imgColor;
    engine::Ref<engine::Button> btnColor;
    std::function<void(engine::Color)> action;
    int index = 0;

    void OnBtnColorHandle();
    void SetItemColor(engine::Color item);
    void SetAction(std::function<void(engine::Color)> callback) { action = std::move(callback); }
    // Stores the index and makes the button's object active.
    void SetIndex(int i);
    // Grow-and-settle and shrink-away animations, for bindings of the button's template.
    void OnShow();
    void OnHide();
    void Refesh() {}

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Subscription listener_;
};

}  // namespace game
